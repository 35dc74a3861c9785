#include "game/collection/CollectionScreens.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextField.h"
#include "game/collection/Collection.h"
#include "game/collection/CustomizeController.h"
#include "game/collection/Previews.h"
#include "game/config/AssetNames.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SafeArea.h"
#include "game/presentation/UiArt.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;
using namespace MenuUi;

const Color kWhite = Color::White();
const Color kDim{0.05f, 0.1f, 0.18f, 0.35f};

// The dog carousel: one page every kSkinPage pixels, cards a little narrower, neighbours peeking in.
constexpr float kSkinPage = 500;
constexpr Vec2 kSkinCard{460, 620};
constexpr float kSkinShrink = 0.72f;
// The cosmetic carousels.
constexpr float kItemPage = 250;
constexpr Vec2 kItemCard{220, 220};
constexpr float kItemShrink = 0.7f;

std::string Localized(const char* p_key) {
    return LanguageManager::GetStringForKey(p_key);
}

MenuController* Menu() {
    return MenuController::Instance();
}

// A panel with its soft shadow.
GameObject& Card(GameObject& p_parent, const std::string& p_name, Vec2 p_anchor, Vec2 p_at, Vec2 p_size,
                 Color p_color, float p_radius) {
    GameObject& root = Node(p_name, p_parent);
    Place(root, p_anchor, {0.5f, 0.5f}, p_at, p_size);
    GameObject& shadow = Node("Shadow", root);
    Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, p_size + Vec2{10, 10});
    Image(shadow, BoxArt(p_size, p_radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", root);
    Fill(face);
    Image(face, BoxArt(p_size, p_radius, false), p_color);
    return root;
}

// The title ribbon at the top and the small back button in the top-left corner.
void Header(GameObject& p_screen, const char* p_title, std::function<void()> p_back) {
    GameObject& ribbon = Node("Ribbon", p_screen);
    Place(ribbon, {0.5f, 0}, {0.5f, 0.5f}, {60, 112}, {640, 150});
    Image(ribbon, BoxArt({640, 150}, 75, true), kCalm);
    GameObject& title = Node("Title", ribbon);
    Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -6}, {600, 110});
    Text(title, Localized(p_title), 76, kWhite).m_wrap = false;
    engine::UIButton& back = Button(p_screen, {.name = "BackButton",
                                               .anchor = {0, 0},
                                               .position = {112, 112},
                                               .size = {150, 150},
                                               .color = kPanel,
                                               .ink = kPanelInk,
                                               .icon = "close"});
    back.m_cancel = true;
    back.m_onClick = std::move(p_back);
}

// A carousel's viewport: takes drags, taps on side pages and, focused, left and right.
engine::UIPageView& Carousel(GameObject& p_parent, const std::string& p_name, float p_y, float p_height,
                             float p_page, Vec2 p_card, engine::UIRect*& p_content) {
    GameObject& view = Node(p_name, p_parent);
    Place(view, {0.5f, 0}, {0.5f, 0}, {0, p_y}, {1080, p_height});
    GameObject& content = Node("Content", view);
    p_content = &Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, p_height});
    // The focus ring sits around the centred card.
    GameObject& focus = Node("Focus", view);
    Place(focus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_card + Vec2{40, 40});
    Image(focus,
          Art() ? UiArt::Ring(static_cast<int>((p_card.x + 40) / 2), static_cast<int>((p_card.y + 40) / 2),
                              40, 5)
                : "",
          kWhite);
    focus.SetActive(false);
    auto& button = view.AddComponent<engine::UIButton>();
    button.m_focusMark = &focus;
    button.m_horizontalKeys = true;
    auto& pages = view.AddComponent<engine::UIPageView>();
    pages.m_content = p_content;
    pages.m_pageWidth = p_page;
    engine::Ref<engine::UIPageView> self = &pages;
    pages.m_onTap = [self](int p_pages) {
        if (engine::UIPageView* v = self.Get(); v && p_pages != 0) v->Model().Step(p_pages);
    };
    return pages;
}

GameObject& Holder(GameObject& p_content, float p_page, float p_height) {
    GameObject& holder = Node("Page", p_content);
    Place(holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {p_page, p_height});
    return holder;
}

// --- the collection ---

GameObject& SkinCell(GameObject& p_holder) {
    GameObject& go = Node("SkinCell", p_holder);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSkinCard);
    GameObject& visual = Node("Visual", go);
    auto& visualRect = Place(visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSkinCard);
    GameObject& shadow = Node("Shadow", visual);
    Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, kSkinCard + Vec2{10, 10});
    Image(shadow, BoxArt(kSkinCard, 56, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("Face", visual);
    Fill(face);
    Image(face, BoxArt(kSkinCard, 56, false), kPanel);
    // A disc of the dog's own colour behind it.
    GameObject& tint = Node("Tint", visual);
    Place(tint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {400, 400});
    auto& tintImage = Image(tint, IconArt("dot"), Color{1, 1, 1, 0.55f});
    GameObject& view = Node("Preview", visual);
    Place(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {440, 440});
    auto& viewImage = Image(view, "", kWhite);
    GameObject& lock = Node("Lock", visual);
    Place(lock, {1, 0}, {0.5f, 0.5f}, {-70, 70}, {110, 110});
    Image(lock, IconArt("dot"), kPanelInk);
    GameObject& lockIcon = Node("LockIcon", lock);
    Fill(lockIcon, 22);
    Image(lockIcon, IconArt("lock"), kWhite);

    auto& cell = go.AddComponent<CollectionCell>();
    cell.m_cellWidth = kSkinPage;
    cell.m_maxScaleDown = kSkinShrink;
    cell.m_root = &visualRect;
    auto& display = go.AddComponent<SkinSettingDisplay>();
    display.m_background = &tintImage;
    display.m_view = Art() ? &viewImage : nullptr;
    display.m_displayUnknownState = true;
    display.m_lock = &lock;
    if (!Art()) view.SetActive(false);
    return go;
}

void BuildCollection(GameObject& p_layer, MenuController& p_menu) {
    GameObject& screen = Node("CollectionScreen", p_layer);
    Fill(screen);
    GameObject& band = Node("Band", screen);
    Place(band, {0.5f, 0}, {0.5f, 0}, {0, 200}, {1080, 1040});
    auto& bandImage = Image(band, "", Color{1, 1, 1, 0.35f});
    Header(screen, keys::kCollectionTitle, [] {
        if (MenuController* m = Menu()) m->HideCustomize();
    });

    engine::UIRect* content = nullptr;
    engine::UIPageView& pages = Carousel(screen, "SkinCarousel", 220, 800, kSkinPage, kSkinCard, content);
    pages.GetComponent<engine::UIButton>()->m_defaultFocus = true;

    GameObject& namePlate = Card(screen, "NamePlate", {0.5f, 0}, {0, 1090}, {640, 120}, kPanel, 60);
    GameObject& name = Node("DogName", namePlate);
    Fill(name, 16);
    auto& nameLabel = Text(name, "", 64, kPanelInk);
    nameLabel.m_wrap = false;
    GameObject& reason = Node("LockedReason", screen);
    Place(reason, {0.5f, 0}, {0.5f, 0.5f}, {0, 1200}, {900, 80});
    auto& reasonLabel = Text(reason, "", 44, kWhite);
    reasonLabel.m_shadowColor = {0, 0, 0, 0.6f};

    // Owned: dress up and coat over the play button.
    ButtonDesc side{.name = "DressUpButton",
                    .anchor = {0.5f, 1},
                    .position = {-185, -560},
                    .size = {340, 170},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .label = Localized(keys::kMenuCustomize),
                    .fontSize = 56,
                    .icon = "shirt"};
    engine::UIButton& dress = Button(screen, side);
    dress.m_onClick = [] {
        if (MenuController* m = Menu()) m->ShowCustomize();
    };
    side.name = "CoatButton";
    side.position = {185, -560};
    side.label = Localized(keys::kCollectionCoat);
    side.icon = "grid";
    engine::UIButton& coat = Button(screen, side);
    engine::UIButton& play = Button(screen, {.name = "CollectionPlayButton",
                                             .anchor = {0.5f, 1},
                                             .position = {0, -300},
                                             .size = {700, 230},
                                             .label = Localized(keys::kMenuPlay),
                                             .fontSize = 100,
                                             .icon = "play"});
    play.m_onClick = [] {
        if (MenuController* m = Menu()) {
            m->HideCustomize();
            m->Play();
        }
    };

    // Locked by a gift or a day: a padlock plate where the main action would be.
    GameObject& locked = Card(screen, "LockedPlate", {0.5f, 1}, {0, -300}, {700, 200}, kPanelSoft, 100);
    GameObject& lockIcon = Node("LockIcon", locked);
    Place(lockIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {120, 120});
    Image(lockIcon, IconArt("lock"), kPanelInk);

    // Locked behind a video: the offer, and a word when no video is ready.
    GameObject& watchAd = Node("WatchAdOffer", screen);
    Fill(watchAd);
    engine::UIButton& watch = Button(watchAd, {.name = "WatchAdButton",
                                               .anchor = {0.5f, 1},
                                               .position = {0, -300},
                                               .size = {760, 230},
                                               .label = Localized(keys::kButtonWatchAd),
                                               .fontSize = 76,
                                               .icon = "play"});
    GameObject& noVideo = Node("NoVideo", watchAd);
    Place(noVideo, {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {900, 100});
    Text(noVideo, Localized(keys::kAdUnavailable), 40, kWhite).m_shadowColor = {0, 0, 0, 0.6f};

    auto& collection = screen.AddComponent<Collection>();
    collection.m_templateCell = [](GameObject& p_holder) -> GameObject& { return SkinCell(p_holder); };
    collection.m_templateCellHolder = [](GameObject& p_content) -> GameObject& {
        return Holder(p_content, kSkinPage, 800);
    };
    collection.m_root = content;
    collection.m_pageView = &pages;
    collection.m_name = &nameLabel;
    collection.m_lockedText = &reasonLabel;
    collection.m_playButton = &play.gameObject();
    collection.m_customizeButton = &dress.gameObject();
    collection.m_coatButton = &coat.gameObject();
    collection.m_locked = &locked;
    collection.m_lockedWatchAd = &watchAd;
    collection.m_watchButton = &watch;
    collection.m_noVideo = &noVideo;
    collection.m_background = &bandImage;
    engine::Ref<Collection> self = &collection;
    coat.m_onClick = [self] {
        if (Collection* c = self.Get()) c->CycleStripping();
    };
    watch.m_onClick = [self] {
        if (Collection* c = self.Get()) c->UnlockWatchAd();
    };
    p_menu.m_collection = &screen;
}

// --- dress-up ---

GameObject& ItemCell(GameObject& p_holder) {
    GameObject& go = Node("ItemCell", p_holder);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kItemCard);
    GameObject& visual = Node("Visual", go);
    auto& visualRect = Place(visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kItemCard);
    GameObject& shadow = Node("Shadow", visual);
    Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, kItemCard + Vec2{8, 8});
    Image(shadow, BoxArt(kItemCard, 44, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("Face", visual);
    Fill(face);
    auto& faceImage = Image(face, BoxArt(kItemCard, 44, false), kPanel);
    GameObject& icon = Node("Icon", visual);
    Fill(icon, 16);
    auto& iconImage = Image(icon, "", kWhite);
    GameObject& lock = Node("Lock", visual);
    Place(lock, {1, 0}, {0.5f, 0.5f}, {-34, 34}, {76, 76});
    Image(lock, IconArt("dot"), kPanelInk);
    GameObject& lockIcon = Node("LockIcon", lock);
    Fill(lockIcon, 16);
    Image(lockIcon, IconArt("lock"), kWhite);

    auto& cell = go.AddComponent<CollectionCell>();
    cell.m_cellWidth = kItemPage;
    cell.m_maxScaleDown = kItemShrink;
    cell.m_root = &visualRect;
    auto& display = go.AddComponent<CosmeticSettingDisplay>();
    display.m_icon = &iconImage;
    display.m_background = &faceImage;
    display.m_displayUnknownState = true;
    display.m_lock = &lock;
    display.m_noneInk = kPanelInk;
    return go;
}

// Draws every hat and pair of glasses once into its icon texture ("icon_hat_03"...): a stage per
// item far from the arena with a camera that renders for two frames and goes.
class CosmeticIconStudio final : public engine::Component {
protected:
    void Start() override {
        engine::World& world = gameObject().world();
        const GameData& data = Game::Data();
        int n = 0;
        auto stage = [&](const CosmeticSetting& p_item, bool p_isHat) {
            if (!world.FindTemplate(p_item.m_model)) return;
            GameObject& root = GameObject::Create("IconStage");
            root.transform().SetPosition({-3000.0f - 30.0f * static_cast<float>(n++), 0, 3000});
            GameObject& model = world.Instantiate(p_item.m_model, {}, {}, &root.transform());
            model.transform().SetLocalPosition({});
            model.transform().SetLocalRotation(engine::Quat::Yaw(p_isHat ? 200 : 180));
            GameObject& eye = GameObject::Create("IconCamera");
            eye.transform().SetParent(&root.transform(), false);
            eye.transform().SetLocalPosition(p_isHat ? engine::Vec3{0, 0.55f, -1.25f}
                                                     : engine::Vec3{0, 0.05f, -0.95f});
            eye.transform().SetLocalRotation(engine::Quat::Euler(p_isHat ? 22.0f : 2.0f, 0, 0));
            auto& camera = eye.AddComponent<engine::Camera>();
            camera.m_fieldOfView = 30;
            camera.m_near = 0.05f;
            camera.m_far = 6;
            camera.m_depth = 11;
            camera.m_clearColor = Color{0, 0, 0, 0};
            camera.m_targetTexture =
                p_isHat ? AssetNames::HatIconName(p_item.m_id) : AssetNames::GlassesIconName(p_item.m_id);
            camera.m_targetWidth = camera.m_targetHeight = 192;
            _stages.emplace_back(&root);
        };
        for (const CosmeticSetting& hat : data.m_hats) stage(hat, true);
        for (const CosmeticSetting& glasses : data.m_glasses) stage(glasses, false);
    }
    void LateUpdate() override {
        if (_stages.empty() || ++_frames < 2) return;
        for (auto& ref : _stages)
            if (GameObject* go = ref.Get()) engine::Destroy(*go);
        _stages.clear();
    }

private:
    std::vector<engine::Ref<GameObject>> _stages;
    int _frames = 0;
};

void CarouselCaption(GameObject& p_screen, const char* p_key, float p_y) {
    GameObject& caption = Node("Caption", p_screen);
    Place(caption, {0, 0}, {0, 0.5f}, {60, p_y}, {600, 70});
    auto& label = Text(caption, Localized(p_key), 48, kWhite, TextAlign::Left);
    label.m_wrap = false;
    label.m_shadowColor = {0, 0, 0, 0.6f};
}

void BuildDressUp(GameObject& p_layer, MenuController& p_menu) {
    GameObject& screen = Node("DressUpScreen", p_layer);
    Fill(screen);
    Header(screen, keys::kMenuCustomize, [] {
        if (MenuController* m = Menu()) m->BackFromCustomize();
    });

    // The dog, big, with its name under it.
    GameObject& stage = Card(screen, "PreviewCard", {0.5f, 0}, {0, 520}, {640, 560}, kPanel, 60);
    GameObject& tint = Node("Tint", stage);
    Place(tint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 440});
    auto& tintImage = Image(tint, IconArt("dot"), Color{1, 1, 1, 0.55f});
    GameObject& preview = Node("Preview", stage);
    Place(preview, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {540, 540});
    auto& previewImage = Image(preview, "", kWhite);
    auto& display = stage.AddComponent<SkinSettingDisplay>();
    display.m_background = &tintImage;
    display.m_view = Art() ? &previewImage : nullptr;
    display.m_textureSize = 512;
    if (!Art()) preview.SetActive(false);

    GameObject& nameField = Card(screen, "NameField", {0.5f, 0}, {0, 880}, {600, 120}, kPanel, 60);
    GameObject& nameText = Node("NameText", nameField);
    Fill(nameText, 20);
    auto& nameLabel = Text(nameText, "", 60, kPanelInk);
    nameLabel.m_wrap = false;
    GameObject& placeholder = Node("Placeholder", nameField);
    Fill(placeholder, 20);
    Text(placeholder, "", 56, Color{0.45f, 0.4f, 0.36f, 1}).m_wrap = false;
    GameObject& pencil = Node("NameCaption", nameField);
    Place(pencil, {0, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 70});
    auto& captionLabel = Text(pencil, Localized(keys::kCustomizeName), 40, kWhite, TextAlign::Right);
    captionLabel.m_wrap = false;
    captionLabel.m_shadowColor = {0, 0, 0, 0.6f};
    GameObject& focus = Node("Focus", nameField);
    Place(focus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {636, 156});
    Image(focus, Art() ? UiArt::Ring(318, 78, 39, 5) : "", kWhite);
    focus.SetActive(false);
    auto& fieldButton = nameField.AddComponent<engine::UIButton>();
    fieldButton.m_focusMark = &focus;
    fieldButton.m_pressedScale = 1;
    auto& field = nameField.AddComponent<engine::UITextField>();
    field.m_label = &nameLabel;
    field.m_placeholder = placeholder.GetComponent<engine::UILabel>();
    field.m_maxUnits = EditName::kMaxUnits;
    auto& edit = nameField.AddComponent<EditName>();
    edit.m_inputField = &field;

    CarouselCaption(screen, keys::kCustomizeHats, 990);
    engine::UIRect* hatsContent = nullptr;
    engine::UIPageView& hats = Carousel(screen, "HatCarousel", 1020, 260, kItemPage, kItemCard, hatsContent);
    CarouselCaption(screen, keys::kCustomizeGlasses, 1310);
    engine::UIRect* glassesContent = nullptr;
    engine::UIPageView& glasses =
        Carousel(screen, "GlassesCarousel", 1340, 260, kItemPage, kItemCard, glassesContent);
    hats.GetComponent<engine::UIButton>()->m_defaultFocus = true;

    // The coat button sits on the preview it changes.
    engine::UIButton& coat = Button(stage, {.name = "DressCoatButton",
                                            .anchor = {1, 1},
                                            .position = {-120, -70},
                                            .size = {230, 110},
                                            .color = kCalm,
                                            .ink = kCalmInk,
                                            .label = Localized(keys::kCollectionCoat),
                                            .fontSize = 48});
    engine::UIButton& play = Button(screen, {.name = "DressPlayButton",
                                             .anchor = {0.5f, 1},
                                             .position = {0, -190},
                                             .size = {620, 200},
                                             .label = Localized(keys::kMenuPlay),
                                             .fontSize = 88,
                                             .icon = "play"});
    play.m_onClick = [] {
        if (MenuController* m = Menu()) {
            m->HideCustomize();
            m->Play();
        }
    };

    auto& controller = screen.AddComponent<CustomizeController>();
    controller.m_templateCell = [](GameObject& p_holder) -> GameObject& { return ItemCell(p_holder); };
    controller.m_templateCellHolder = [](GameObject& p_content) -> GameObject& {
        return Holder(p_content, kItemPage, 260);
    };
    controller.m_rootHats = hatsContent;
    controller.m_rootGlasses = glassesContent;
    controller.m_pageViewHats = &hats;
    controller.m_pageViewGlasses = &glasses;
    controller.m_skinSettingDisplay = &display;
    controller.m_coatButton = &coat.gameObject();
    engine::Ref<CustomizeController> self = &controller;
    coat.m_onClick = [self] {
        if (CustomizeController* c = self.Get()) c->CycleStripping();
    };
    if (Art()) screen.AddComponent<CosmeticIconStudio>();
    p_menu.m_dressUp = &screen;
}

}  // namespace

void BuildCustomizeLayer(GameObject& p_canvas, MenuController& p_menu) {
    GameObject& layer = Node("Customize", p_canvas);
    Fill(layer);
    GameObject& dim = Node("Dim", layer);
    Fill(dim);
    Image(dim, "", kDim);
    GameObject& safe = Node("CustomizeSafeArea", layer);
    Fill(safe);
    safe.AddComponent<SafeArea>();
    BuildCollection(safe, p_menu);
    BuildDressUp(safe, p_menu);
    p_menu.m_customize = &layer;
    p_menu.m_collection->SetActive(false);
    p_menu.m_dressUp->SetActive(false);
    layer.SetActive(false);
}

// --- the video pilot ---

namespace {
// The first dog a video unlocks that the player does not own yet; 0 when none.
int VideoSkinToUnlock() {
    for (const SkinSetting& skin : Game::Data().m_skins)
        if (skin.m_unlockMode == UnlockMode::WatchAd && !RewardSystem::HasSkin(skin.m_id)) return skin.m_id;
    return 0;
}
}  // namespace

void VideoPilot::Awake() {
    s_instance = this;
    // With a video to watch, the scene waits at its home screen instead of starting the match.
    if (Game::User().m_gameCount > 0 && AdSystem::IsReadyAdVideo() && VideoSkinToUnlock() != 0)
        Game::m_forceStartGame = false;
}

bool VideoPilot::Busy() {
    VideoPilot* self = Instance();
    if (!self) return false;
    if (self->_step == Step::Done) return false;
    return self->_step != Step::Idle || self->Wanted();
}

bool VideoPilot::Wanted() const {
    const MenuController* menu = MenuController::Instance();
    return menu && menu->HomeReady() && AdSystem::IsReadyAdVideo() && VideoSkinToUnlock() != 0;
}

void VideoPilot::SetAutoPilot(bool p_on) {
    std::vector<MenuAutoPilot*> pilots;
    gameObject().world().FindComponents<MenuAutoPilot>(pilots);
    for (MenuAutoPilot* p : pilots) p->SetEnabled(p_on);
}

void VideoPilot::Update() {
    MenuController* menu = MenuController::Instance();
    if (!menu) return;
    switch (_step) {
        case Step::Idle:
            if (!Wanted()) return;
            _target = VideoSkinToUnlock();
            SetAutoPilot(false);
            menu->ShowCollection();
            _step = Step::Scroll;
            _wait = 0;
            return;
        case Step::Scroll: {
            engine::GameObject* screen = menu->m_collection.Get();
            Collection* collection = screen ? screen->GetComponent<Collection>() : nullptr;
            if (!collection || !collection->Built()) return;
            const auto& skins = collection->Skins();
            const auto it = std::find_if(skins.begin(), skins.end(),
                                         [&](const SkinSetting* s) { return s->m_id == _target; });
            if (it == skins.end()) {
                _step = Step::Back;
                return;
            }
            const int page = static_cast<int>(it - skins.begin());
            if (collection->Index() != page) {
                collection->m_pageView->GoToPage(page);
                return;
            }
            ++_visits;
            collection->UnlockWatchAd();
            _step = Step::Watch;
            return;
        }
        case Step::Watch: {
            // The video's close button once its reward is in, then the unlock screen's main button,
            // each pressed as a player presses it once it has grown in.
            if (AdSystem::Watching() || Popup::count > 0) {
                if (++_wait < 30) return;
                _wait = 0;
                if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) {
                    std::vector<engine::UIButton*> usable;
                    events->UsableButtons(usable);
                    for (auto b = usable.rbegin(); b != usable.rend(); ++b)
                        if ((*b)->m_defaultFocus) {
                            (*b)->Click();
                            break;
                        }
                }
                return;
            }
            _step = RewardSystem::HasSkin(_target) ? Step::Back : Step::Done;
            if (_step == Step::Done) {
                menu->HideCustomize();
                SetAutoPilot(true);
            }
            return;
        }
        case Step::Back:
            menu->HideCustomize();
            SetAutoPilot(true);
            _step = Step::Idle;
            return;
        case Step::Done:
            return;
    }
}

}  // namespace Tarvo
