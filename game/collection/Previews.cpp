/*
 * Keeps skin, cosmetic, dog house, colour and name views in step with the profile, the catalogue
 * and the match. The two setting displays split their work: SetSetting swaps the model or icon,
 * and UpdateDisplay redoes what depends on ownership and choice, so an event can refresh a view
 * without building its model again. Models are instances of world templates hung under an anchor,
 * and the renderers gathered at that moment are the ones later tints and coats reach. A skin
 * preview also owns a stage and a camera outside its own hierarchy, which it must switch and
 * destroy itself.
 */
#include "game/collection/Previews.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Resources.h"
#include "game/config/AssetNames.h"
#include "game/dog/Player.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/presentation/UiArt.h"
#include "game/presentation/ViewBehaviours.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;

// Each stage sits alone, far out of the arena and out of the others' sight.
int g_stages = 0;

GameObject* Find(GameObject& p_root, std::string_view p_name) {
    engine::Transform* t = p_root.transform().FindDeep(p_name);
    return t ? &t->gameObject() : nullptr;
}

void ClearChildren(GameObject& p_node) {
    const auto& children = p_node.transform().Children();
    // Walks from the last child down, because detaching a child shortens the list and would shift
    // the places after it.
    for (size_t i = children.size(); i-- > 0;) {
        GameObject& child = children[i]->gameObject();
        // Detached before it is destroyed, so the anchor is empty at once, whenever the engine
        // frees the object.
        child.transform().SetParent(nullptr, false);
        engine::Destroy(child);
    }
}

// Returns null and leaves the anchor as it was when the world has no such template; callers take
// that as nothing hung. Position and rotation are zeroed after parenting, so the model sits
// exactly on its anchor, while its scale is left alone.
GameObject* Hang(const std::string& p_template, GameObject& p_anchor) {
    engine::World& world = p_anchor.world();
    if (!world.FindTemplate(p_template)) return nullptr;
    GameObject& obj = world.Instantiate(p_template, {}, {}, &p_anchor.transform());
    obj.transform().SetLocalPosition({});
    obj.transform().SetLocalRotation({});
    std::vector<engine::MeshRenderer*> renderers;
    obj.GetComponentsInChildren(renderers);
    if (!renderers.empty()) renderers.front()->m_receiveShadows = false;
    return &obj;
}

}  // namespace

// --- SkinSettingDisplay ---

void SkinSettingDisplay::Awake() {
    NotificationSystem::Subscribe(this);
}

// Does nothing when a root was supplied or a stage already stands. SetSetting must call it before
// reading m_skinDisplayRoot, which is filled in near the end here.
void SkinSettingDisplay::BuildStage() {
    if (_stage || m_skinDisplayRoot) return;
    // The counter only goes up, so each stage has a texture name of its own and two previews do
    // not draw into one picture.
    const int n = g_stages++;
    _textureName = "skin_preview_" + std::to_string(n);
    GameObject& stage = GameObject::Create("SkinStage" + std::to_string(n));
    // Stage 0 stands at x 3000 and stage 3 at 3180. The 60 units between neighbours are well
    // beyond the camera's far plane of 20, and the remainder keeps x at 6780 or less.
    stage.transform().SetPosition({3000.0f + 60.0f * static_cast<float>(n % 64), 0, 3000});
    GameObject& turntable = GameObject::Create("Turntable");
    turntable.transform().SetParent(&stage.transform(), false);
    turntable.transform().SetLocalRotation(engine::Quat::Yaw(210));
    auto& spin = turntable.AddComponent<AutoRotate>();
    spin.m_axis = {0, 1, 0};
    spin.m_speed = 35;
    GameObject& shadow = GameObject::Create("Shadow");
    shadow.transform().SetParent(&turntable.transform(), false);
    auto& blob = shadow.AddComponent<engine::MeshRenderer>();
    blob.m_castShadow = true;
    blob.m_shadowRadius = 0.05f;  // 0.6 to 1 unit once scaled by the skin's size
    GameObject& eye = GameObject::Create("StageCamera");
    // The camera hangs on the stage and not on the turntable, so it stays still while the dog and
    // its shadow turn.
    eye.transform().SetParent(&stage.transform(), false);
    // Framed for the biggest dog with a horn or a hat on; the small ones read as small.
    eye.transform().SetLocalPosition({0, 1.5f, -6.0f});
    eye.transform().SetLocalRotation(engine::Quat::Euler(6, 0, 0));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.m_fieldOfView = 34;
    camera.m_far = 20;
    camera.m_depth = 10;
    // A clear background: the tinted panel behind the picture shows through.
    camera.m_clearColor = Color{0, 0, 0, 0};
    camera.m_targetTexture = _textureName;
    camera.m_targetWidth = camera.m_targetHeight = m_textureSize;
    // The stage may be built while the preview is hidden; its camera then stays off until OnEnable
    // switches it on.
    camera.SetEnabled(gameObject().ActiveInHierarchy());
    _stage = &stage;
    _camera = &eye;
    m_skinDisplayRoot = &turntable;
    if (!m_shadow) m_shadow = &shadow;
    if (engine::UIImage* view = m_view.Get()) view->m_texture = _textureName;
}

void SkinSettingDisplay::OnEnable() {
    if (GameObject* eye = _camera.Get())
        if (auto* camera = eye->GetComponent<engine::Camera>()) camera->SetEnabled(true);
}

void SkinSettingDisplay::OnDisable() {
    // A hidden preview costs no drawing.
    if (GameObject* eye = _camera.Get())
        if (auto* camera = eye->GetComponent<engine::Camera>()) camera->SetEnabled(false);
}

// The stage is not a child of this object, so it would outlive the preview if it were not
// destroyed here.
void SkinSettingDisplay::OnDestroy() {
    if (GameObject* stage = _stage.Get()) engine::Destroy(*stage);
}

// Drops the old model and all that pointed into it, builds the new one, then lets UpdateDisplay
// dress it. The same pointer returns early, so a change of ownership or of worn items has to go
// through UpdateDisplay instead.
void SkinSettingDisplay::SetSetting(const SkinSetting* p_setting) {
    if (p_setting == _setting) return;
    _setting = p_setting;
    if (GameObject* old = _skinDisplayObject.Get()) {
        old->transform().SetParent(nullptr, false);
        engine::Destroy(*old);
    }
    _skinDisplayObject.Reset();
    _renderers.clear();
    // UpdateCosmetic looks up an anchor only when its reference is empty, so one left set here
    // could still lead into the old dog.
    _rootHat.Reset();
    _rootGlasses.Reset();
    _rootHear.Reset();
    _hat = _glasses = 0;
    _coat.clear();
    if (p_setting) {
        BuildStage();
        GameObject* root = m_skinDisplayRoot.Get();
        const std::string model = AssetNames::DogModelName(p_setting->m_modelId);
        // Without a template of that name the preview has no dog, and UpdateCosmetic stops before
        // it touches the items or the coat.
        if (root && root->world().FindTemplate(model)) {
            GameObject& dog = root->world().Instantiate(model, {}, {}, &root->transform());
            dog.transform().SetLocalPosition({});
            dog.transform().SetLocalRotation({});
            // A skin scale of 0.6 gives 1.16 and a scale of 1 gives 1.4, so size differences show,
            // but less strongly than in the raw scale.
            const float s = 0.8f + 0.6f * p_setting->Scale();
            dog.transform().SetLocalScale({s, s, s});
            std::vector<engine::MeshRenderer*> renderers;
            // Gathered before a hat or glasses are hung, so the coat texture and tint applied
            // through _renderers do not land on those items.
            dog.GetComponentsInChildren(renderers);
            for (engine::MeshRenderer* r : renderers) {
                r->m_receiveShadows = false;
                r->m_castShadow = false;  // the stage's own shadow stands for the whole dog
                _renderers.emplace_back(r);
            }
            _skinDisplayObject = &dog;
            ++_builds;
        }
    }
    UpdateDisplay();
}

void SkinSettingDisplay::UpdateDisplay() {
    const SkinSetting* skin = _setting;
    if (!skin) return;
    if (GameObject* shadow = m_shadow.Get()) {
        // On the stage's own shadow, radius 0.05 times 20 times the scale is the scale itself: a
        // skin of 0.6 gets a factor of 12 and a radius of 0.6.
        const float k = 20.0f * skin->Scale();
        shadow->transform().SetLocalScale({k, k, k});
    }
    if (engine::UIImage* background = m_background.Get()) background->m_color = skin->m_color;
    const bool owned = RewardSystem::HasSkin(skin->m_id);
    if (GameObject* lock = m_lock.Get()) lock->SetActive(!owned);
    Color tint = Color::White();
    // The unknown look is tested first and leaves _revealed false, so a skin gained later still
    // has its black second when NewSkinEvent leads back here. Once set, _revealed stays set, and
    // the reveal plays once per display.
    if (m_displayUnknownState && !owned) {
        tint = Game::Data().m_colorUnknown;
    } else if (m_reveal && !_revealed) {
        _revealed = true;
        tint = Color{0, 0, 0, 1};
        Invoke(1.0f, [this] { Reveal(); });
    }
    SetTint(tint);
    UpdateCosmetic();
}

// Hangs both items afresh from the profile on each call, clearing each anchor first so that they
// do not pile up. A model lacking one of the anchors simply goes without that item.
void SkinSettingDisplay::UpdateCosmetic() {
    const SkinSetting* skin = _setting;
    GameObject* dog = _skinDisplayObject.Get();
    if (!skin || !dog) return;
    if (!_rootGlasses) _rootGlasses = Find(*dog, "ROOT_GLASSES");
    if (!_rootHat) _rootHat = Find(*dog, "ROOT_HAT");
    if (!_rootHear) _rootHear = Find(*dog, "dog_ear");
    UserData& user = Game::User();
    const GameData& data = Game::Data();
    // An id with no catalogue entry (a file from a later version) shows no item.
    if (GameObject* anchor = _rootGlasses.Get()) {
        ClearChildren(*anchor);
        const int g = user.GlassesSelected(*skin);
        const CosmeticSetting* item = g > 0 ? data.CosmeticAt(false, g) : nullptr;
        _glasses = item && Hang(item->m_model, *anchor) ? g : 0;
    }
    if (GameObject* anchor = _rootHat.Get()) {
        ClearChildren(*anchor);
        const int h = user.HatSelected(*skin);
        const CosmeticSetting* item = h > 0 ? data.CosmeticAt(true, h) : nullptr;
        // Holds what was really hung: with no catalogue entry or no template it is 0, and the ear
        // is shown again.
        _hat = item && Hang(item->m_model, *anchor) ? h : 0;
        // A hat hides the ear it would sit through.
        if (GameObject* ear = _rootHear.Get()) ear->SetActive(_hat == 0);
    }
    // A stored 0 means the skin's own coat: with m_textureId 4, a stored 0 paints coat 4 and a
    // stored 7 paints coat 7.
    int t = user.StrippingSelected(*skin);
    if (t == 0) t = skin->m_textureId;
    _coat = AssetNames::CoatTextureName(t);
    for (auto& ref : _renderers)
        if (engine::MeshRenderer* r = ref.Get()) r->m_material.SetMainTexture(_coat);
}

void SkinSettingDisplay::SetTint(Color p_tint) {
    _tint = p_tint;
    for (auto& ref : _renderers)
        if (engine::MeshRenderer* r = ref.Get()) r->m_material.m_color = p_tint;
}

void SkinSettingDisplay::Reveal() {
    SetTint(Color::White());
}

// Goes to UpdateDisplay because SetSetting would return early for the skin already shown.
void SkinSettingDisplay::HandleEvent(const NewSkinEvent& p_event) {
    if (_setting && _setting->m_id == p_event.m_id) UpdateDisplay();
}

void SkinSettingDisplay::HandleEvent(const CustomizeEvent& p_event) {
    if (_setting && _setting->m_id == p_event.m_id) UpdateDisplay();
}

// --- CosmeticSettingDisplay ---

void CosmeticSettingDisplay::Awake() {
    NotificationSystem::Subscribe(this);
}

void CosmeticSettingDisplay::SetSetting(const CosmeticSetting* p_setting, bool p_isHat) {
    // Only a real item already on show is skipped; a null setting is redone on each call, so its
    // icon follows p_isHat.
    if (_shown && p_setting && p_setting == _setting && p_isHat == _isHat) return;
    if (engine::UILabel* title = m_title.Get())
        title->m_text = LanguageManager::GetStringForKey(
            p_setting ? (p_isHat ? keys::kCustomizeHats : keys::kCustomizeGlasses) : keys::kCustomizeNone);
    _setting = p_setting;
    _isHat = p_isHat;
    _shown = true;
    if (engine::UIImage* icon = m_icon.Get()) {
        const GameData& data = Game::Data();
        std::string name;
        if (!p_setting)
            name = p_isHat ? data.m_noHat : data.m_noGlasses;
        else
            name = p_isHat ? AssetNames::HatIconName(p_setting->m_id)
                           : AssetNames::GlassesIconName(p_setting->m_id);
        // The "none" entry falls back on the cross when the atlas has no sprite of its own.
        if (!p_setting && !engine::Resources::Instance().HasTexture(name)) name = UiArt::Icon("close");
        icon->m_texture = name;
    }
    if (GameObject* old = _cosmeticDisplayObject.Get()) {
        old->transform().SetParent(nullptr, false);
        engine::Destroy(*old);
    }
    _cosmeticDisplayObject.Reset();
    _renderers.clear();
    GameObject* root = p_isHat ? m_hatDisplayRoot.Get() : m_glassesDisplayRoot.Get();
    // A cell with either root unset shows just its icon; with both set, the root matching p_isHat
    // takes the model.
    if (p_setting && m_hatDisplayRoot && m_glassesDisplayRoot && root) {
        if (GameObject* model = Hang(p_setting->m_model, *root)) {
            std::vector<engine::MeshRenderer*> renderers;
            model->GetComponentsInChildren(renderers);
            for (engine::MeshRenderer* r : renderers) {
                r->m_receiveShadows = false;
                _renderers.emplace_back(r);
            }
            _cosmeticDisplayObject = model;
        }
    }
    // Comes last, since the tint has to reach the renderers gathered just above.
    UpdateDisplay();
}

void CosmeticSettingDisplay::UpdateDisplay() {
    // None counts as owned, so its cell shows no lock.
    const bool owned = !_setting || RewardSystem::HasCosmetic(_setting->m_id, _isHat);
    if (GameObject* lock = m_lock.Get()) lock->SetActive(!owned);
    if (!_setting) {
        SetTint(Color::White());
    } else if (m_displayUnknownState && !owned) {
        SetTint(Game::Data().m_colorUnknown);
    } else if (m_reveal && !_revealed) {
        // Set before the delayed call, so a further refresh does not schedule a second reveal.
        _revealed = true;
        Invoke(1.0f, [this] { Reveal(); });
        SetTint(Color{0, 0, 0, 1});
    } else {
        SetTint(Color::White());
    }
}

void CosmeticSettingDisplay::SetTint(Color p_tint) {
    _tint = p_tint;
    for (auto& ref : _renderers)
        if (engine::MeshRenderer* r = ref.Get()) r->m_material.m_color = p_tint;
    // The "none" sign keeps its own ink whatever tint is passed in.
    if (engine::UIImage* icon = m_icon.Get()) icon->m_color = _setting ? p_tint : m_noneInk;
}

void CosmeticSettingDisplay::Reveal() {
    SetTint(Color::White());
}

void CosmeticSettingDisplay::HandleEvent(const NewCosmeticEvent& p_event) {
    // Hat and glasses ids overlap: an empty cell or the other kind's item has nothing to redo.
    if (_setting && _setting->m_id == p_event.m_id) UpdateDisplay();
}

// --- DogHouseDisplay ---

void DogHouseDisplay::Start() {
    NotificationSystem::Subscribe(this);
}

// Looks for the skin at each game state event until the player concerned exists, then keeps it; a
// skin set from outside is used as it is. Opponent n is entry n - 1, so with three opponents index
// 3 passes (3 > 2) and index 4 does not.
void DogHouseDisplay::UpdateDisplay() {
    if (!m_skinSetting) {
        if (m_index == 0) {
            if (Player* user = GameController::UserPlayer()) m_skinSetting = user->GetSkinSetting();
        } else if (const auto* opponents = GameController::Opponents();
                   opponents && static_cast<int>(opponents->size()) > m_index - 1) {
            if (Player* p = (*opponents)[static_cast<size_t>(m_index - 1)].Get())
                m_skinSetting = p->GetSkinSetting();
        }
    }
    if (!m_skinSetting) return;
    const std::string texture = AssetNames::DoghouseTextureName(m_skinSetting->m_textureId);
    for (auto& ref : m_meshRenderers)
        if (engine::MeshRenderer* r = ref.Get()) r->m_material.SetMainTexture(texture);
}

void DogHouseDisplay::HandleEvent(const GameStateUpdateEvent&) {
    UpdateDisplay();
}

// --- SkinColorDisplay ---

void SkinColorDisplay::Start() {
    NotificationSystem::Subscribe(this);
    // The event tells of later selections only, so the current one is read once here.
    if (const SkinSetting* skin = Game::User().SkinSelected()) UpdateDisplay(skin->m_color);
}

void SkinColorDisplay::UpdateDisplay(Color p_color) {
    if (engine::UILabel* text = m_text.Get()) text->m_color = p_color;
    if (engine::UIImage* image = m_image.Get()) image->m_color = p_color;
}

void SkinColorDisplay::HandleEvent(const SkinSelectionEvent& p_event) {
    if (p_event.m_setting) UpdateDisplay(p_event.m_setting->m_color);
}

// --- EditName ---

std::string EditName::CleanName(std::string_view p_typed) {
    // Any white space a keyboard can type (an IME's ideographic space, a no-break space) is trimmed,
    // not only ASCII's, so a name of spaces alone falls back on the dog's own.
    return std::string(engine::Utf8::TrimWhiteSpace(engine::CutToUtf16Units(p_typed, kMaxUnits)));
}

void EditName::Awake() {
    if (engine::UITextField* field = m_inputField.Get()) {
        // The callback holds a reference it checks on each call, not a bare this, so a field that
        // outlives this component calls nothing.
        engine::Ref<EditName> self = this;
        field->m_onEndEdit = [self] {
            if (EditName* e = self.Get()) e->NameEditingEnd();
        };
    }
}

void EditName::OnEnable() {
    engine::UITextField* field = m_inputField.Get();
    UserData& user = Game::User();
    const SkinSetting* skin = user.SkinSelected();
    // Filled again each time the view is enabled, so a dog selected in the meantime shows its own
    // name.
    if (field && skin) field->SetText(user.Name(*skin));
}

void EditName::NameEditingEnd() {
    engine::UITextField* field = m_inputField.Get();
    UserData& user = Game::User();
    const SkinSetting* skin = user.SkinSelected();
    if (!field || !skin) return;
    // The cut comes before the trim: three spaces and twelve letters are cut to three spaces and
    // ten letters, and ten letters are stored.
    user.SetName(*skin, CleanName(field->Text()));
    if (engine::UILabel* placeholder = field->m_placeholder.Get()) placeholder->m_text = skin->m_defaultName;
    // An empty name falls back on the skin's own.
    field->SetText(user.Name(*skin));
}

// With a list of ids 5, 2, 9 and a catalogue of 10, a stored 2 gives page 2, while 3 (not listed)
// and 11 (beyond the catalogue) give 0. Testing for less than 1 first keeps a negative id from
// becoming a huge size_t. Entries of p_list must not be null.
int CosmeticPage(const std::vector<const CosmeticSetting*>& p_list, int p_storedId, size_t p_catalogueSize) {
    if (p_storedId < 1 || static_cast<size_t>(p_storedId) > p_catalogueSize) return 0;
    for (size_t i = 0; i < p_list.size(); ++i)
        if (p_list[i]->m_id == p_storedId) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace Tarvo
