#include "game/collection/CollectionScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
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
#include "game/menus/MenuNavigation.h"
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

MenuNavigation* Menu() {
    return MenuNavigation::Instance();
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
    Ribbon(p_screen, {.position = {60, 112}, .size = {640, 150}, .text = Localized(p_title)});
    engine::UIButton& back =
        CornerButton(p_screen, "BackButton", {0, 0}, {112, 112}, "close", kPanel, kPanelInk);
    back.m_cancel = true;
    back.m_onClick = std::move(p_back);
}

// Play straight from the collection or the dress-up: the layer goes and the match starts.
engine::UIButton& PlayButton(GameObject& p_screen, const char* p_name, float p_lift, Vec2 p_size,
                             float p_fontSize) {
    engine::UIButton& play = Button(p_screen, {.name = p_name,
                                               .anchor = {0.5f, 1},
                                               .position = {0, -p_lift},
                                               .size = p_size,
                                               .label = Localized(keys::kMenuPlay),
                                               .fontSize = p_fontSize,
                                               .icon = "play"});
    play.m_onClick = [] {
        if (MenuNavigation* m = Menu()) {
            m->HideCustomize();
            m->Play();
        }
    };
    return play;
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

// A carousel card: the cell, and in it the visual (what shrinks off the centre) with its shadow
// and face; the content goes on the visual.
struct CellFrame {
    GameObject& cell;
    GameObject& visual;
    engine::UIRect& visualRect;
    engine::UIImage& face;
};
CellFrame Cell(GameObject& p_holder, const char* p_name, Vec2 p_card, float p_radius, float p_shadowDrop,
               float p_shadowGrow) {
    GameObject& go = Node(p_name, p_holder);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_card);
    GameObject& visual = Node("Visual", go);
    auto& visualRect = Place(visual, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_card);
    GameObject& shadow = Node("Shadow", visual);
    Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, p_shadowDrop}, p_card + Vec2{p_shadowGrow, p_shadowGrow});
    Image(shadow, BoxArt(p_card, p_radius, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("Face", visual);
    Fill(face);
    auto& faceImage = Image(face, BoxArt(p_card, p_radius, false), kPanel);
    return {go, visual, visualRect, faceImage};
}

// Shrinks the card's visual, down to p_shrink, as it moves a page off the carousel's centre.
void ShrinkOffCentre(const CellFrame& p_frame, float p_page, float p_shrink) {
    auto& cell = p_frame.cell.AddComponent<CollectionCell>();
    cell.m_cellWidth = p_page;
    cell.m_maxScaleDown = p_shrink;
    cell.m_root = &p_frame.visualRect;
}

// The padlock badge in a card's top-right corner, p_in from both edges.
GameObject& LockBadge(GameObject& p_visual, float p_in, float p_size, float p_inset) {
    GameObject& lock = Node("Lock", p_visual);
    Place(lock, {1, 0}, {0.5f, 0.5f}, {-p_in, p_in}, {p_size, p_size});
    Image(lock, IconArt("dot"), kPanelInk);
    GameObject& lockIcon = Node("LockIcon", lock);
    Fill(lockIcon, p_inset);
    Image(lockIcon, IconArt("lock"), kWhite);
    return lock;
}

GameObject& SkinCell(GameObject& p_holder) {
    const CellFrame frame = Cell(p_holder, "SkinCell", kSkinCard, 56, 14, 10);
    // A disc of the dog's own colour behind it.
    GameObject& tint = Node("Tint", frame.visual);
    Place(tint, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {400, 400});
    auto& tintImage = Image(tint, IconArt("dot"), Color{1, 1, 1, 0.55f});
    GameObject& view = Node("Preview", frame.visual);
    Place(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {440, 440});
    auto& viewImage = Image(view, "", kWhite);
    GameObject& lock = LockBadge(frame.visual, 70, 110, 22);

    ShrinkOffCentre(frame, kSkinPage, kSkinShrink);
    auto& display = frame.cell.AddComponent<SkinSettingDisplay>();
    display.m_background = &tintImage;
    display.m_view = Art() ? &viewImage : nullptr;
    display.m_displayUnknownState = true;
    display.m_lock = &lock;
    if (!Art()) view.SetActive(false);
    return frame.cell;
}

// The dog's name on a plate under the carousel, and under it why a dog is locked.
engine::UILabel& NamePlate(GameObject& p_screen) {
    GameObject& plate = Card(p_screen, "NamePlate", {0.5f, 0}, {0, 1090}, {640, 120}, kPanel, 60);
    GameObject& name = Node("DogName", plate);
    Fill(name, 16);
    auto& label = Text(name, "", 64, kPanelInk);
    label.m_wrap = false;
    return label;
}

engine::UILabel& LockedReason(GameObject& p_screen) {
    GameObject& reason = Node("LockedReason", p_screen);
    Place(reason, {0.5f, 0}, {0.5f, 0.5f}, {0, 1200}, {900, 80});
    auto& label = Text(reason, "", 44, kWhite);
    label.m_shadowColor = {0, 0, 0, 0.6f};
    return label;
}

// Owned: dress up and coat over the play button.
struct OwnedActions {
    engine::UIButton& customize;
    engine::UIButton& coat;
    engine::UIButton& play;
};
OwnedActions OwnedButtons(GameObject& p_screen) {
    ButtonDesc side{.name = "DressUpButton",
                    .anchor = {0.5f, 1},
                    .position = {-185, -560},
                    .size = {340, 170},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .label = Localized(keys::kMenuCustomize),
                    .fontSize = 56,
                    .icon = "shirt"};
    engine::UIButton& dress = Button(p_screen, side);
    dress.m_onClick = [] {
        if (MenuNavigation* m = Menu()) m->ShowCustomize();
    };
    side.name = "CoatButton";
    side.position = {185, -560};
    side.label = Localized(keys::kCollectionCoat);
    side.icon = "grid";
    engine::UIButton& coat = Button(p_screen, side);
    return {dress, coat, PlayButton(p_screen, "CollectionPlayButton", 300, {700, 230}, 100)};
}

// Locked by a gift or a day: a padlock plate where the main action would be.
GameObject& LockedPlate(GameObject& p_screen) {
    GameObject& locked = Card(p_screen, "LockedPlate", {0.5f, 1}, {0, -300}, {700, 200}, kPanelSoft, 100);
    GameObject& lockIcon = Node("LockIcon", locked);
    Place(lockIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {120, 120});
    Image(lockIcon, IconArt("lock"), kPanelInk);
    return locked;
}

// Locked behind a video: the offer, and a word when no video is ready.
struct VideoOffer {
    GameObject& offer;
    engine::UIButton& watch;
    GameObject& noVideo;
};
VideoOffer WatchAdOffer(GameObject& p_screen) {
    GameObject& offer = Node("WatchAdOffer", p_screen);
    Fill(offer);
    engine::UIButton& watch = Button(offer, {.name = "WatchAdButton",
                                             .anchor = {0.5f, 1},
                                             .position = {0, -300},
                                             .size = {760, 230},
                                             .label = Localized(keys::kButtonWatchAd),
                                             .fontSize = 76,
                                             .icon = "play"});
    GameObject& noVideo = Node("NoVideo", offer);
    Place(noVideo, {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {900, 100});
    Text(noVideo, Localized(keys::kAdUnavailable), 40, kWhite).m_shadowColor = {0, 0, 0, 0.6f};
    return {offer, watch, noVideo};
}

void BuildCollection(GameObject& p_layer, MenuLayers& p_layers) {
    GameObject& screen = Node("CollectionScreen", p_layer);
    Fill(screen);
    GameObject& band = Node("Band", screen);
    Place(band, {0.5f, 0}, {0.5f, 0}, {0, 200}, {1080, 1040});
    auto& bandImage = Image(band, "", Color{1, 1, 1, 0.35f});
    Header(screen, keys::kCollectionTitle, [] {
        if (MenuNavigation* m = Menu()) m->HideCustomize();
    });
    engine::UIRect* content = nullptr;
    engine::UIPageView& pages = Carousel(screen, "SkinCarousel", 220, 800, kSkinPage, kSkinCard, content);
    pages.GetComponent<engine::UIButton>()->m_defaultFocus = true;
    engine::UILabel& name = NamePlate(screen);
    engine::UILabel& reason = LockedReason(screen);
    const OwnedActions owned = OwnedButtons(screen);
    GameObject& locked = LockedPlate(screen);
    const VideoOffer video = WatchAdOffer(screen);

    auto& collection = screen.AddComponent<Collection>();
    collection.m_templateCell = [](GameObject& p_holder) -> GameObject& { return SkinCell(p_holder); };
    collection.m_templateCellHolder = [](GameObject& p_content) -> GameObject& {
        return Holder(p_content, kSkinPage, 800);
    };
    collection.m_root = content;
    collection.m_pageView = &pages;
    collection.m_name = &name;
    collection.m_lockedText = &reason;
    collection.m_playButton = &owned.play.gameObject();
    collection.m_customizeButton = &owned.customize.gameObject();
    collection.m_coatButton = &owned.coat.gameObject();
    collection.m_locked = &locked;
    collection.m_lockedWatchAd = &video.offer;
    collection.m_watchButton = &video.watch;
    collection.m_noVideo = &video.noVideo;
    collection.m_background = &bandImage;
    engine::Ref<Collection> self = &collection;
    owned.coat.m_onClick = [self] {
        if (Collection* c = self.Get()) c->CycleStripping();
    };
    video.watch.m_onClick = [self] {
        if (Collection* c = self.Get()) c->UnlockWatchAd();
    };
    p_layers.m_collection = &screen;
}

// --- dress-up ---

GameObject& ItemCell(GameObject& p_holder) {
    const CellFrame frame = Cell(p_holder, "ItemCell", kItemCard, 44, 10, 8);
    GameObject& icon = Node("Icon", frame.visual);
    Fill(icon, 16);
    auto& iconImage = Image(icon, "", kWhite);
    GameObject& lock = LockBadge(frame.visual, 34, 76, 16);

    ShrinkOffCentre(frame, kItemPage, kItemShrink);
    auto& display = frame.cell.AddComponent<CosmeticSettingDisplay>();
    display.m_icon = &iconImage;
    display.m_background = &frame.face;
    display.m_displayUnknownState = true;
    display.m_lock = &lock;
    display.m_noneInk = kPanelInk;
    return frame.cell;
}

// Draws every hat and pair of glasses once into its icon texture ("icon_hat_03"...): a stage per
// item far from the arena with a camera that renders for two frames and goes. A lost GL context
// takes the icons with it; each is staged again (while the screen is shown) when the renderer says
// so.
class CosmeticIconStudio final : public engine::Component {
protected:
    void Start() override {
        const GameData& data = Game::Data();
        for (const CosmeticSetting& hat : data.m_hats) Watch(hat, true);
        for (const CosmeticSetting& glasses : data.m_glasses) Watch(glasses, false);
        StageAgain();
    }
    void LateUpdate() override {
        if (_stages.empty()) {
            StageAgain();  // icons a new context lost
            return;
        }
        if (++_frames < 2) return;
        for (auto& ref : _stages)
            if (GameObject* go = ref.Get()) engine::Destroy(*go);
        _stages.clear();
    }
    void OnDestroy() override {
        for (const Item& item : _items) engine::Resources::Instance().RemoveTargetRemaker(item.target);
    }

private:
    struct Item {
        std::string model;
        bool isHat;
        std::string target;
        bool due = true;  // to be drawn (again)
    };

    void Watch(const CosmeticSetting& p_item, bool p_isHat) {
        if (!gameObject().world().FindTemplate(p_item.m_model)) return;
        std::string target =
            p_isHat ? AssetNames::HatIconName(p_item.m_id) : AssetNames::GlassesIconName(p_item.m_id);
        engine::Ref<CosmeticIconStudio> self = this;
        const size_t index = _items.size();
        engine::Resources::Instance().SetTargetRemaker(target, [self, index] {
            if (CosmeticIconStudio* studio = self.Get()) studio->_items[index].due = true;
        });
        _items.push_back({p_item.m_model, p_isHat, std::move(target)});
    }

    void StageAgain() {
        for (Item& item : _items) {
            if (!item.due) continue;
            item.due = false;
            Stage(item);
        }
        _frames = 0;
    }

    void Stage(const Item& p_item) {
        engine::World& world = gameObject().world();
        GameObject& root = GameObject::Create("IconStage");
        root.transform().SetPosition({-3000.0f - 30.0f * static_cast<float>(_stages.size()), 0, 3000});
        GameObject& model = world.Instantiate(p_item.model, {}, {}, &root.transform());
        model.transform().SetLocalPosition({});
        model.transform().SetLocalRotation(engine::Quat::Yaw(p_item.isHat ? 200 : 180));
        GameObject& eye = GameObject::Create("IconCamera");
        eye.transform().SetParent(&root.transform(), false);
        eye.transform().SetLocalPosition(p_item.isHat ? engine::Vec3{0, 0.55f, -1.25f}
                                                      : engine::Vec3{0, 0.05f, -0.95f});
        eye.transform().SetLocalRotation(engine::Quat::Euler(p_item.isHat ? 22.0f : 2.0f, 0, 0));
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.m_fieldOfView = 30;
        camera.m_near = 0.05f;
        camera.m_far = 6;
        camera.m_depth = 11;
        camera.m_clearColor = Color{0, 0, 0, 0};
        camera.m_targetTexture = p_item.target;
        camera.m_targetWidth = camera.m_targetHeight = 192;
        // Cells far down the carousel (the locked items, listed last) come into view long
        // after this camera has gone.
        camera.m_keepTarget = true;
        _stages.emplace_back(&root);
    }

    std::vector<Item> _items;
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

// The dog, big, on a card; the display that shows it.
SkinSettingDisplay& PreviewCard(GameObject& p_screen) {
    GameObject& stage = Card(p_screen, "PreviewCard", {0.5f, 0}, {0, 520}, {640, 560}, kPanel, 60);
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
    return display;
}

// The dog's name under its preview, typed in place; focused, it shows a ring.
void NameField(GameObject& p_screen) {
    GameObject& nameField = Card(p_screen, "NameField", {0.5f, 0}, {0, 880}, {600, 120}, kPanel, 60);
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
}

// A cosmetic carousel with its caption just above it.
engine::UIPageView& ItemCarousel(GameObject& p_screen, const char* p_caption, const std::string& p_name,
                                 float p_y, engine::UIRect*& p_content) {
    CarouselCaption(p_screen, p_caption, p_y - 30);
    return Carousel(p_screen, p_name, p_y, 260, kItemPage, kItemCard, p_content);
}

void BuildDressUp(GameObject& p_layer, MenuLayers& p_layers) {
    GameObject& screen = Node("DressUpScreen", p_layer);
    Fill(screen);
    Header(screen, keys::kMenuCustomize, [] {
        if (MenuNavigation* m = Menu()) m->BackFromCustomize();
    });
    SkinSettingDisplay& display = PreviewCard(screen);
    NameField(screen);
    engine::UIRect* hatsContent = nullptr;
    engine::UIPageView& hats = ItemCarousel(screen, keys::kCustomizeHats, "HatCarousel", 1020, hatsContent);
    engine::UIRect* glassesContent = nullptr;
    engine::UIPageView& glasses =
        ItemCarousel(screen, keys::kCustomizeGlasses, "GlassesCarousel", 1340, glassesContent);
    hats.GetComponent<engine::UIButton>()->m_defaultFocus = true;
    // The coat button sits on the preview it changes.
    engine::UIButton& coat = Button(display.gameObject(), {.name = "DressCoatButton",
                                                           .anchor = {1, 1},
                                                           .position = {-120, -70},
                                                           .size = {230, 110},
                                                           .color = kCalm,
                                                           .ink = kCalmInk,
                                                           .label = Localized(keys::kCollectionCoat),
                                                           .fontSize = 48});
    PlayButton(screen, "DressPlayButton", 190, {620, 200}, 88);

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
    p_layers.m_dressUp = &screen;
}

}  // namespace

void BuildCustomizeLayer(GameObject& p_canvas, MenuLayers& p_layers) {
    GameObject& layer = Node("Customize", p_canvas);
    Fill(layer);
    GameObject& dim = Node("Dim", layer);
    Fill(dim);
    Image(dim, "", kDim);
    GameObject& safe = Node("CustomizeSafeArea", layer);
    Fill(safe);
    safe.AddComponent<SafeArea>();
    BuildCollection(safe, p_layers);
    BuildDressUp(safe, p_layers);
    p_layers.m_customize = &layer;
    p_layers.m_collection->SetActive(false);
    p_layers.m_dressUp->SetActive(false);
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
    const MenuNavigation* menu = MenuNavigation::Instance();
    return menu && menu->HomeReady() && AdSystem::IsReadyAdVideo() && VideoSkinToUnlock() != 0;
}

void VideoPilot::SetAutoPilot(bool p_on) {
    std::vector<MenuAutoPilot*> pilots;
    gameObject().world().FindComponents<MenuAutoPilot>(pilots);
    for (MenuAutoPilot* p : pilots) p->SetEnabled(p_on);
}

void VideoPilot::Update() {
    MenuNavigation* menu = MenuNavigation::Instance();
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
            engine::GameObject* screen = menu->CollectionScreen();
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
