/*
 * Shows a new dog skin or wearable on a popup, with a title, a name and a dog model on a stage.
 * ShowSkin and ShowCosmetic write the words first and then hand over to BuildModel, which places,
 * paints and dresses the dog; the player's choices are only read. Open screens share s_open,
 * newest last: Awake adds to it, OnDestroy takes out, and LateUpdate uses its last entry to decide
 * whose camera draws.
 */
#include "game/menus/UnlockScreen.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/config/AssetNames.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/presentation/Popup.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {
// Null when the model has no part of that name; callers then skip the piece that would go there.
engine::GameObject* FindAnchor(engine::Transform& p_root, std::string_view p_name) {
    if (engine::Transform* t = p_root.FindDeep(p_name)) return &t->gameObject();
    return nullptr;
}
void Hang(const std::string& p_template, engine::GameObject& p_anchor) {
    engine::GameObject& obj = p_anchor.world().Instantiate(p_template, {}, {}, &p_anchor.transform());
    obj.transform().SetLocalPosition({});
    obj.transform().SetLocalRotation({});
}
}  // namespace

void UnlockScreen::Awake() {
    Popup::Register(gameObject(), true);
    s_open.emplace_back(this);
}

// Granting everything at once stacks a screen per item: only the one on top is seen, so only its
// camera draws.
void UnlockScreen::LateUpdate() {
    // Dead entries go first, so back() is a living screen. Once the top one is gone, the screen
    // below finds itself last and turns its camera on again.
    std::erase_if(s_open, [](const engine::Ref<UnlockScreen>& p_ref) { return !p_ref.Get(); });
    const bool top = !s_open.empty() && s_open.back().Get() == this;
    if (engine::Camera* camera = m_camera.Get(); camera && camera->Enabled() != top) camera->SetEnabled(top);
}

void UnlockScreen::OnDestroy() {
    std::erase_if(s_open, [this](const engine::Ref<UnlockScreen>& p_ref) {
        return !p_ref.Get() || p_ref.Get() == this;
    });
}

std::string UnlockScreen::CosmeticName(const CosmeticSetting& p_cosmetic, bool p_isHat) {
    return LanguageManager::GetStringForKey(p_isHat ? keys::kRewardHatNamed : keys::kRewardGlassesNamed,
                                            std::to_string(p_cosmetic.m_id));
}

// A p_hat or p_glasses of 0 means none, and a p_coat of 0 means the skin's own texture. Each call
// adds a dog and removes none, so show one item per screen.
void UnlockScreen::BuildModel(const SkinSetting& p_skin, int p_hat, int p_glasses, int p_coat) {
    engine::GameObject* stage = m_stage.Get();
    if (!stage) return;
    engine::World& world = stage->world();
    const std::string model = AssetNames::DogModelName(p_skin.m_modelId);
    if (!world.FindTemplate(model)) return;  // no art in this run (headless)
    engine::GameObject& dog = world.Instantiate(model, {}, {}, &stage->transform());
    // Instantiate places in world space; the model sits on the turntable itself.
    dog.transform().SetLocalPosition({});
    dog.transform().SetLocalRotation({});
    // Every dog at one size on the pedestal, so a big one fits and a small one reads.
    const float s = 1.35f;
    dog.transform().SetLocalScale({s, s, s});
    // Collected before the glasses and hat are hung, so the coat is painted on the dog's own
    // meshes and not on what it wears.
    std::vector<engine::MeshRenderer*> renderers;
    dog.GetComponentsInChildren(renderers);
    const std::string coat = AssetNames::CoatTextureName(p_coat != 0 ? p_coat : p_skin.m_textureId);
    for (engine::MeshRenderer* r : renderers) r->m_material.SetMainTexture(coat);
    const GameData& data = Game::Data();
    if (engine::GameObject* anchor = FindAnchor(dog.transform(), "ROOT_GLASSES"); anchor && p_glasses > 0)
        if (const CosmeticSetting* g = data.CosmeticAt(false, p_glasses)) Hang(g->m_model, *anchor);
    if (engine::GameObject* anchor = FindAnchor(dog.transform(), "ROOT_HAT"); anchor && p_hat > 0)
        if (const CosmeticSetting* h = data.CosmeticAt(true, p_hat)) Hang(h->m_model, *anchor);
    // The ear shows only on a dog without a hat.
    if (engine::GameObject* ear = FindAnchor(dog.transform(), "dog_ear")) ear->SetActive(p_hat == 0);
}

void UnlockScreen::ShowSkin(const SkinSetting& p_skin) {
    _shownId = p_skin.m_id;
    if (engine::UILabel* title = m_title.Get())
        title->m_text = LanguageManager::GetStringForKey(keys::kRewardSkin);
    if (engine::UILabel* name = m_name.Get()) name->m_text = Game::User().Name(p_skin);
    BuildModel(p_skin, 0, 0, 0);
}

void UnlockScreen::ShowCosmetic(const CosmeticSetting& p_cosmetic, bool p_isHat) {
    _shownId = p_cosmetic.m_id;
    if (engine::UILabel* title = m_title.Get())
        title->m_text = LanguageManager::GetStringForKey(p_isHat ? keys::kRewardHat : keys::kRewardGlasses);
    if (engine::UILabel* name = m_name.Get()) name->m_text = CosmeticName(p_cosmetic, p_isHat);
    UserData& user = Game::User();
    const SkinSetting* skin = user.SkinSelected();
    // With no skin selected the popup keeps its title and name but has no model.
    if (!skin) return;
    // The player's own dog as dressed, with the new piece on instead of the one it wears.
    int hat = user.HatSelected(*skin), glasses = user.GlassesSelected(*skin);
    (p_isHat ? hat : glasses) = p_cosmetic.m_id;
    // Wearing hat 2 and glasses 5, a new pair 3 gives hat 2 and glasses 3. These are local values,
    // so what the player wears stays as it was.
    BuildModel(*skin, hat, glasses, user.StrippingSelected(*skin));
}

// The entry in s_open stays until the object is destroyed, so this screen counts as the top one up
// to then.
void UnlockScreen::Close() {
    Popup::ClosePopup(&gameObject(), true);
}

}  // namespace Tarvo
