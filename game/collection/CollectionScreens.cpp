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
#include "game/collection/PageDots.h"
#include "game/collection/Previews.h"
#include "game/config/AssetNames.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/presentation/Popup.h"
#include "game/presentation/UiArt.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"

// Descriptions name only what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LayoutFlow;
using engine::UILayout;
using engine::Vec2;
using namespace MenuUi;

const Color kWhite = Color::White();
const Color kDim{0.05f, 0.1f, 0.18f, 0.35f};
constexpr float kFit = UILayout::kFit, kFill = UILayout::kFill;
constexpr engine::LayoutEdges kScreenPadding{24, 16, 24, 32};

// The dog carousel: one page every kSkinPage reference pixels, cards a little narrower,
// neighbours peeking in; the pages are drawn at kSkinView's height and scaled with the viewport.
constexpr float kSkinPage = 500;
constexpr Vec2 kSkinCard{460, 620};
constexpr Vec2 kSkinView{1080, 660};
constexpr float kSkinShrink = 0.72f;
constexpr int kMostDots = 9;
// The cosmetic carousels.
constexpr float kItemPage = 250;
constexpr Vec2 kItemCard{220, 220};
constexpr Vec2 kItemView{1000, 240};
constexpr float kItemShrink = 0.7f;

MenuNavigation* Menu() {
    return MenuNavigation::Instance();
}

// Keeps a carousel's pages, built at its design height, at the height the layout gave the
// viewport, and fades out a card as it leaves the viewport's sides (drawing is not clipped): a
// side that reaches the screen's edge lets the cards run off the screen as they always have.
class CarouselFit final : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_pages;
    engine::Ref<engine::UIRect> m_content;
    float m_height = 1;  // the viewport's design height, layout units
    // A carousel on a panel keeps its cards inside the panel's rounded edges wherever it stands.
    bool m_fadeAtScreenEdge = false;

    // How much of a card from p_x0 to p_x1 shows between p_left and p_right: 1 inside, 0 once a
    // quarter of it is out.
    [[nodiscard]] static float Visible(float p_x0, float p_x1, float p_left, float p_right) {
        const float w = std::max(p_x1 - p_x0, 1.0f);
        const float out = std::max(0.0f, p_left - p_x0) + std::max(0.0f, p_x1 - p_right);
        return std::clamp(1 - out / (0.25f * w), 0.0f, 1.0f);
    }

protected:
    void LateUpdate() override {
        const auto* view = GetComponent<engine::UIRect>();
        if (engine::UIRect* pages = m_pages.Get(); pages && view && m_height > 0)
            pages->m_scale = view->m_sizeDelta.y / m_height;
        engine::UIRect* content = m_content.Get();
        if (!view || !content) return;
        const engine::UIRectPx r = view->ScreenRect();
        int w = 0, h = 0;
        if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) events->ScreenSize(w, h);
        const float screen = static_cast<float>(w), near = 0.06f * screen;
        const bool runOff = !m_fadeAtScreenEdge;
        const float left = runOff && r.x < near ? -1e9f : r.x;
        const float right = runOff && r.x + r.width > screen - near ? 1e9f : r.x + r.width;
        for (engine::Transform* holder : content->transform().Children()) {
            if (holder->Children().empty()) continue;
            const auto* card = holder->Children().front()->gameObject().GetComponent<engine::UIRect>();
            if (!card) continue;
            auto* group = holder->gameObject().GetComponent<engine::UIGroup>();
            if (!group) group = &holder->gameObject().AddComponent<engine::UIGroup>();
            const engine::UIRectPx c = card->ScreenRect();
            group->m_alpha = Visible(c.x, c.x + c.width, left, right);
        }
    }
};

// The dogs' band: where its box reaches near both sides of the screen (upright), it runs on to the
// screen's edges, square, so the cards peeking in at the sides stay on it; elsewhere (sideways)
// it is a rounded panel over its own box.
class BandAcross final : public engine::Component {
public:
    std::string m_rounded;  // the panel's art

protected:
    void LateUpdate() override {
        auto* band = GetComponent<engine::UIRect>();
        const engine::Transform* parent = transform().Parent();
        const auto* box = parent ? parent->gameObject().GetComponent<engine::UIRect>() : nullptr;
        auto* image = GetComponent<engine::UIImage>();
        int w = 0, h = 0;
        if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) events->ScreenSize(w, h);
        if (!band || !box || !image || w <= 0 || box->m_sizeDelta.x <= 0) return;
        const engine::UIRectPx r = box->ScreenRect();
        const float screen = static_cast<float>(w), near = 0.06f * screen;
        const bool across = r.x < near && r.x + r.width > screen - near;
        const float perUnit = r.width / box->m_sizeDelta.x;  // screen pixels per unit of the band
        band->m_sizeDelta.x = across ? (screen - r.width) / perUnit : 0;
        band->m_anchoredPosition.x = across ? (screen / 2 - (r.x + r.width / 2)) / perUnit : 0;
        image->m_texture = across ? "" : m_rounded;
    }
};

// Play straight from the collection or the dress-up: the layer goes and the match starts.
engine::UIButton& PlayButton(GameObject& p_parent, const char* p_name, Vec2 p_size, float p_fontSize) {
    engine::UIButton& play = Button(p_parent, {.name = p_name,
                                               .size = p_size,
                                               .label = Localized(keys::kMenuPlay),
                                               .fontSize = p_fontSize,
                                               .icon = "play",
                                               .fixed = true});
    play.m_onClick = [] {
        if (MenuNavigation* m = Menu()) {
            m->HideCustomize();
            m->Play();
        }
    };
    return play;
}

// A carousel's viewport: takes drags, taps on side pages and, focused, left and right.
engine::UIPageView& Carousel(GameObject& p_parent, const std::string& p_name, Vec2 p_view, float p_page,
                             Vec2 p_card, engine::UIRect*& p_content) {
    GameObject& view = Box(p_parent, p_name, {.size = p_view}).gameObject();
    GameObject& scaler = Node("Pages", view);
    auto& fit = view.AddComponent<CarouselFit>();
    fit.m_pages = &Fill(scaler);
    fit.m_height = p_view.y;
    GameObject& content = Node("Content", scaler);
    p_content = &Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, p_view.y});
    fit.m_content = p_content;
    // The focus ring sits around the centred card.
    GameObject& focus = Node("Focus", scaler);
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
    // Numbered, so that every page's widgets have names of their own.
    const std::string name = "Page" + std::to_string(p_content.transform().Children().size());
    GameObject& holder = Node(name.c_str(), p_content);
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

// Under the carousel, on a pill of their own: where it is, as dots and as "3 / 12".
void PageDotsPlate(GameObject& p_parent, engine::UIPageView& p_view) {
    GameObject& plate =
        Panel(p_parent, "PageDots", {.padding = {36, 10, 36, 10}, .flow = LayoutFlow::Row, .spacing = 14},
              kPanel, 40);
    auto& dots = plate.AddComponent<PageDots>();
    dots.m_view = &p_view;
    dots.m_filled = IconArt("dot");
    dots.m_ring = Art() ? UiArt::Ring(16, 16, 16, 4) : "";
    for (int i = 0; i < kMostDots; ++i) {
        GameObject& dot = Box(plate, "Dot" + std::to_string(i), {.size = {32, 32}}).gameObject();
        dots.m_dots.emplace_back(&Image(dot, dots.m_ring, kPanelInk));
    }
    Box(plate, "Gap", {.size = {8, 8}});
    dots.m_count = &LaidText(plate, "PageCount", "", 40, kPanelInk, 32);
}

// The dogs on a band of the centred dog's colour, with where the carousel is under them.
struct SkinShow {
    engine::UIPageView& pages;
    engine::UIRect* content;
    engine::UIImage& band;
};
SkinShow SkinCarousel(GameObject& p_body) {
    GameObject& show =
        Box(p_body, "Show", {.padding = {0, 16, 0, 16}, .flow = LayoutFlow::Column, .spacing = 12})
            .gameObject();
    GameObject& band = Node("Band", show);
    Fill(band);
    // Nearly opaque and rounded: a panel of its own where it does not span the screen (sideways).
    auto& bandImage = Image(band, BoxArt({1080, 780}, 64, false), Color{1, 1, 1, 0.85f});
    band.AddComponent<BandAcross>().m_rounded = bandImage.m_texture;
    engine::UIRect* content = nullptr;
    engine::UIPageView& pages = Carousel(show, "SkinCarousel", kSkinView, kSkinPage, kSkinCard, content);
    pages.GetComponent<engine::UIButton>()->m_defaultFocus = true;
    PageDotsPlate(show, pages);
    return {pages, content, bandImage};
}

// The dog's name on a plate, and under it, on the same plate, why a dog is locked.
struct NameParts {
    engine::UILabel& name;
    engine::UILabel& reason;
};
NameParts NamePlate(GameObject& p_parent) {
    GameObject& plate = Panel(p_parent, "NamePlate",
                              {.minSize = {640, 120},
                               .maxSize = {900, 0},
                               .padding = {40, 16, 40, 16},
                               .flow = LayoutFlow::Column,
                               .spacing = 4,
                               .justify = engine::LayoutAlign::Center},
                              kPanel, 60);
    engine::UILabel& name = LaidText(plate, "DogName", "", 64, kPanelInk, 40);
    engine::UILabel& reason = LaidText(plate, "LockedReason", "", 40, kPanelInk, 30);
    return {name, reason};
}

// Owned: dress up and coat side by side.
struct OwnedActions {
    engine::UIButton& customize;
    engine::UIButton& coat;
};
OwnedActions OwnedButtons(GameObject& p_parent) {
    GameObject& row = Box(p_parent, "OwnedRow", {.flow = LayoutFlow::Row, .spacing = 30}).gameObject();
    ButtonDesc side{.name = "DressUpButton",
                    .size = {420, 170},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .label = Localized(keys::kMenuCustomize),
                    .fontSize = 56,
                    .icon = "shirt",
                    .fixed = true};
    engine::UIButton& dress = Button(row, side);
    dress.m_onClick = [] {
        if (MenuNavigation* m = Menu()) m->ShowCustomize();
    };
    side.name = "CoatButton";
    side.label = Localized(keys::kCollectionCoat);
    side.icon = "coat";
    return {dress, Button(row, side)};
}

// The main action's place at the bottom: play an owned dog, a padlock plate for a dog locked by a
// gift or a day, or the offer of a video.
struct MainActions {
    engine::UIButton& play;
    GameObject& locked;
    GameObject& offer;
    engine::UIButton& watch;
    GameObject& noVideo;
};
MainActions CollectionMain(GameObject& p_screen) {
    GameObject& main = Box(p_screen, "MainAction", {.size = {kFill, kFit}}).gameObject();
    engine::UIButton& play = PlayButton(main, "CollectionPlayButton", {700, 230}, 100);
    GameObject& locked = Panel(main, "LockedPlate", {.size = {700, 200}}, kPanelSoft, 100);
    Image(Box(locked, "LockIcon", {.size = {120, 120}}).gameObject(), IconArt("lock"), kPanelInk);
    GameObject& offer = Box(main, "WatchAdOffer", {.flow = LayoutFlow::Column, .spacing = 24}).gameObject();
    GameObject& noVideo =
        Panel(offer, "NoVideo", {.maxSize = {900, 0}, .padding = {40, 14, 40, 14}}, kPanel, 40);
    LaidText(noVideo, "NoVideoText", Localized(keys::kAdUnavailable), 40, kPanelInk, 30);
    engine::UIButton& watch = Button(offer, {.name = "WatchAdButton",
                                             .size = {760, 230},
                                             .label = Localized(keys::kButtonWatchAd),
                                             .fontSize = 76,
                                             .icon = "play",
                                             .fixed = true});
    return {play, locked, offer, watch, noVideo};
}

void WireCollection(Collection& p_collection, const SkinShow& p_show, const NameParts& p_name,
                    const OwnedActions& p_owned, const MainActions& p_main) {
    p_collection.m_templateCell = [](GameObject& p_holder) -> GameObject& { return SkinCell(p_holder); };
    p_collection.m_templateCellHolder = [](GameObject& p_content) -> GameObject& {
        return Holder(p_content, kSkinPage, kSkinView.y);
    };
    p_collection.m_root = p_show.content;
    p_collection.m_pageView = &p_show.pages;
    p_collection.m_background = &p_show.band;
    p_collection.m_name = &p_name.name;
    p_collection.m_lockedText = &p_name.reason;
    p_collection.m_customizeButton = &p_owned.customize.gameObject();
    p_collection.m_coatButton = &p_owned.coat.gameObject();
    p_collection.m_playButton = &p_main.play.gameObject();
    p_collection.m_locked = &p_main.locked;
    p_collection.m_lockedWatchAd = &p_main.offer;
    p_collection.m_watchButton = &p_main.watch;
    p_collection.m_noVideo = &p_main.noVideo;
    engine::Ref<Collection> self = &p_collection;
    p_owned.coat.m_onClick = [self] {
        if (Collection* c = self.Get()) c->CycleStripping();
    };
    p_main.watch.m_onClick = [self] {
        if (Collection* c = self.Get()) c->UnlockWatchAd();
    };
}

// The body between the header and the main action: the dogs over their name and buttons, or
// beside them on a wide screen.
GameObject& Body(GameObject& p_screen) {
    GameObject& body = FittedBody(p_screen, "Body", {.flow = LayoutFlow::Column, .spacing = 30}).gameObject();
    body.AddComponent<FlowByAspect>().m_root = p_screen.GetComponent<engine::UILayoutRoot>();
    return body;
}

void BuildCollection(GameObject& p_layer, MenuLayers& p_layers) {
    GameObject& screen = LaidScreen(p_layer, "CollectionScreen", 24, kScreenPadding).gameObject();
    const HeaderParts header = Header(screen, Localized(keys::kCollectionTitle));
    header.back.m_cancel = true;
    header.back.m_onClick = [] {
        if (MenuNavigation* m = Menu()) m->HideCustomize();
    };
    GameObject& body = Body(screen);
    const SkinShow show = SkinCarousel(body);
    GameObject& side = Box(body, "Details", {.flow = LayoutFlow::Column, .spacing = 30}).gameObject();
    const NameParts name = NamePlate(side);
    const OwnedActions owned = OwnedButtons(side);
    const MainActions main = CollectionMain(screen);
    WireCollection(screen.AddComponent<Collection>(), show, name, owned, main);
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

// A cosmetic carousel on a panel under its caption.
engine::UIPageView& ItemCarousel(GameObject& p_parent, engine::UILayoutRoot* p_root, const char* p_caption,
                                 const std::string& p_name, engine::UIRect*& p_content) {
    GameObject& panel =
        Panel(p_parent, p_name + "Panel",
              {.size = {kFill, kFit}, .padding = {24, 14, 24, 6}, .flow = LayoutFlow::Column, .spacing = 12},
              kPanel, 48);
    // Beside the carousel on a wide screen, where height is what runs short.
    panel.AddComponent<FlowByAspect>().m_root = p_root;
    LaidText(panel, p_name + "Caption", Localized(p_caption), 48, kPanelInk, 32);
    engine::UIPageView& pages = Carousel(panel, p_name, kItemView, kItemPage, kItemCard, p_content);
    pages.GetComponent<CarouselFit>()->m_fadeAtScreenEdge = true;
    return pages;
}

// The dog, big, on a card, with the coat button in its corner; the display that shows it.
SkinSettingDisplay& PreviewCard(GameObject& p_parent, engine::UIButton*& p_coat) {
    GameObject& stage = Panel(p_parent, "PreviewCard",
                              {.size = {640, 560}, .padding = engine::LayoutEdges::All(20)}, kPanel, 60);
    auto& tintImage =
        Image(Box(stage, "Tint", {.size = {440, 440}}).gameObject(), IconArt("dot"), Color{1, 1, 1, 0.55f});
    GameObject& preview = Box(stage, "Preview", {.size = {520, 520}}).gameObject();
    auto& previewImage = Image(preview, "", kWhite);
    auto& display = stage.AddComponent<SkinSettingDisplay>();
    display.m_background = &tintImage;
    display.m_view = Art() ? &previewImage : nullptr;
    display.m_textureSize = 512;
    if (!Art()) preview.SetActive(false);
    // The coat button sits on the preview it changes.
    p_coat = &Button(stage, {.name = "DressCoatButton",
                             .size = {250, 140},
                             .color = kCalm,
                             .ink = kCalmInk,
                             .label = Localized(keys::kCollectionCoat),
                             .fontSize = 48,
                             .icon = "coat",
                             .fixed = true});
    p_coat->GetComponent<UILayout>()->m_anchor = {1, 1};
    return display;
}

// The dog's name, typed in place, beside its caption on one plate; focused, the field shows a ring.
void NameRow(GameObject& p_parent) {
    GameObject& row =
        Panel(p_parent, "NameRow", {.padding = {36, 12, 12, 12}, .flow = LayoutFlow::Row, .spacing = 20},
              kPanel, 60);
    LaidText(row, "NameCaption", Localized(keys::kCustomizeName), 44, kPanelInk, 30);
    GameObject& nameField =
        Panel(row, "NameField", {.size = {560, 130}, .padding = {20, 0, 20, 0}}, kPanelSoft, 55);
    engine::UILabel& nameLabel = LaidText(nameField, "NameText", "", 60, kPanelInk, 36);
    engine::UILabel& placeholder =
        LaidText(nameField, "Placeholder", "", 56, Color{0.36f, 0.31f, 0.28f, 1}, 36);
    GameObject& focus = Node("Focus", nameField);
    Fill(focus, -18);
    Image(focus, Art() ? UiArt::Ring(298, 83, 42, 5) : "", kWhite);
    focus.SetActive(false);
    auto& fieldButton = nameField.AddComponent<engine::UIButton>();
    fieldButton.m_focusMark = &focus;
    fieldButton.m_pressedScale = 1;
    auto& field = nameField.AddComponent<engine::UITextField>();
    field.m_label = &nameLabel;
    field.m_placeholder = &placeholder;
    field.m_maxUnits = EditName::kMaxUnits;
    nameField.AddComponent<EditName>().m_inputField = &field;
}

void WireDressUp(CustomizeController& p_controller, engine::UIPageView& p_hats, engine::UIRect* p_hatsContent,
                 engine::UIPageView& p_glasses, engine::UIRect* p_glassesContent,
                 SkinSettingDisplay& p_display, engine::UIButton& p_coat) {
    p_controller.m_templateCell = [](GameObject& p_holder) -> GameObject& { return ItemCell(p_holder); };
    p_controller.m_templateCellHolder = [](GameObject& p_content) -> GameObject& {
        return Holder(p_content, kItemPage, kItemView.y);
    };
    p_controller.m_rootHats = p_hatsContent;
    p_controller.m_rootGlasses = p_glassesContent;
    p_controller.m_pageViewHats = &p_hats;
    p_controller.m_pageViewGlasses = &p_glasses;
    p_controller.m_skinSettingDisplay = &p_display;
    p_controller.m_coatButton = &p_coat.gameObject();
    engine::Ref<CustomizeController> self = &p_controller;
    p_coat.m_onClick = [self] {
        if (CustomizeController* c = self.Get()) c->CycleStripping();
    };
}

void BuildDressUp(GameObject& p_layer, MenuLayers& p_layers) {
    GameObject& screen = LaidScreen(p_layer, "DressUpScreen", 24, kScreenPadding).gameObject();
    const HeaderParts header = Header(screen, Localized(keys::kMenuCustomize));
    header.back.m_cancel = true;
    header.back.m_onClick = [] {
        if (MenuNavigation* m = Menu()) m->BackFromCustomize();
    };
    GameObject& body = Body(screen);
    engine::UILayoutRoot* root = screen.GetComponent<engine::UILayoutRoot>();
    engine::UIButton* coat = nullptr;
    SkinSettingDisplay& display = PreviewCard(body, coat);
    GameObject& controls = Box(body, "Controls", {.flow = LayoutFlow::Column, .spacing = 24}).gameObject();
    NameRow(controls);
    engine::UIRect *hatsContent = nullptr, *glassesContent = nullptr;
    engine::UIPageView& hats = ItemCarousel(controls, root, keys::kCustomizeHats, "HatCarousel", hatsContent);
    engine::UIPageView& glasses =
        ItemCarousel(controls, root, keys::kCustomizeGlasses, "GlassesCarousel", glassesContent);
    hats.GetComponent<engine::UIButton>()->m_defaultFocus = true;
    PlayButton(screen, "DressPlayButton", {620, 200}, 88);
    WireDressUp(screen.AddComponent<CustomizeController>(), hats, hatsContent, glasses, glassesContent,
                display, *coat);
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
    BuildCollection(layer, p_layers);
    BuildDressUp(layer, p_layers);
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
