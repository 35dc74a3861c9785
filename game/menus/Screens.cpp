#include "game/menus/Screens.h"

#include "engine/anim/Animator.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "game/core/Events.h"
#include "game/hud/Hint.h"
#include "game/hud/HudArt.h"
#include "game/hud/HudFitLabel.h"
#include "game/hud/HudPulse.h"
#include "game/hud/KeepOffTag.h"
#include "game/hud/TutorialHints.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/GiftController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/MenuUi.h"
#include "game/menus/MenuViews.h"
#include "game/menus/RankingScreen.h"
#include "game/menus/ResetData.h"
#include "game/menus/ReviewController.h"
#include "game/menus/SettingsScreen.h"
#include "game/menus/UnlockScreen.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SafeArea.h"
#include "game/presentation/UiArt.h"
#include "game/presentation/ViewBehaviours.h"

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
const Color kBarBack = Color::FromHex(0xE6D6BC);
const Color kXp = Color::FromHex(0x35C4F0);

// The game's name is the same in every language.
constexpr const char* kGameName = "Snoutfield";

// Pulses p_wrap while the returned animator's "Blink" is set.
engine::Animator& Blink(engine::UIRect& p_wrap) {
    auto& animator = p_wrap.gameObject().AddComponent<engine::Animator>();
    auto& blink = p_wrap.gameObject().AddComponent<ButtonBlink>();
    blink.m_animator = &animator;
    blink.m_rect = &p_wrap;
    return animator;
}

// Three dots lighting up in turn: something is on its way.
void WaitingDots(GameObject& p_parent) {
    for (int i = 0; i < 3; ++i) {
        GameObject& dot = Node("Dot" + std::to_string(i), p_parent);
        Place(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {-80.0f + 80.0f * static_cast<float>(i), 0}, {46, 46});
        Image(dot, IconArt("dot"), kWhite);
    }
    p_parent.AddComponent<Spinner>();
}

// The level star with its number, and the XP bar with its text, wired to a RankDisplay.
RankDisplay& BuildRank(GameObject& p_parent, Vec2 p_at, float p_barWidth, bool p_animated) {
    GameObject& root = Node("Rank", p_parent);
    Place(root, {0, 0}, {0, 0}, p_at, {p_barWidth + 170, 150});
    GameObject& star = Node("Star", root);
    Place(star, {0, 0.5f}, {0, 0.5f}, {0, 0}, {150, 150});
    Image(star, IconArt("star"), kWhite);
    GameObject& rank = Node("RankNumber", star);
    Place(rank, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {140, 80});
    auto& rankLabel = Text(rank, "1", 60, kAccentInk);

    GameObject& bar = Node("Bar", root);
    Place(bar, {0, 0.5f}, {0, 0.5f}, {165, 8}, {p_barWidth, 64});
    Image(bar, BoxArt({p_barWidth, 64}, 32, false), kBarBack);
    GameObject& fill = Node("Fill", bar);
    auto& fillRect = fill.AddComponent<engine::UIRect>();
    fillRect.Stretch(6);
    fillRect.m_anchorMax = {0, 1};
    fillRect.m_sizeDelta = {0, -12};
    fillRect.m_anchoredPosition = {0, 0};
    fillRect.m_pivot = {0, 0.5f};
    fillRect.m_anchoredPosition = {6, 0};
    Image(fill, BoxArt({p_barWidth, 52}, 26, false), kXp);
    auto& slider = bar.AddComponent<engine::UIProgressBar>();
    slider.m_fill = &fillRect;
    GameObject& icon = Node("Bolt", bar);
    Place(icon, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    Image(icon, IconArt("bolt"), kWhite);
    GameObject& progress = Node("Progress", bar);
    Fill(progress);
    auto& progressLabel = Text(progress, "", 40, kPanelInk);
    progressLabel.m_wrap = false;

    auto& display = root.AddComponent<RankDisplay>();
    display.m_rank = &rankLabel;
    display.m_progress = &progressLabel;
    display.m_slider = &slider;
    display.m_progressIcon = &icon;
    if (p_animated) display.m_animator = &root.AddComponent<engine::Animator>();
    return display;
}

// --- the menu canvas ---------------------------------------------------------------------------

// A box of a fixed size holding a panel with a soft shadow dropped a little below it; the shadow
// is its own node, behind the panel. Returns the panel.
GameObject& RaisedPanel(GameObject& p_parent, const std::string& p_shadowName, const std::string& p_name,
                        Vec2 p_size) {
    GameObject& slot = Box(p_parent, p_name + "Slot", p_size).gameObject();
    GameObject& shadow = Node(p_shadowName, slot);
    Fill(shadow).m_anchoredPosition = {4, 10};
    Image(shadow, BoxArt(p_size, p_size.y / 2, false), Color{0.1f, 0.15f, 0.25f, 0.28f});
    GameObject& panel = Node(p_name, slot);
    Fill(panel);
    Image(panel, BoxArt(p_size, p_size.y / 2, false), kPanel);
    return panel;
}

// Top left: level and XP, then the currency.
void HomeHeader(GameObject& p_bar) {
    UILayout& header = Stack(p_bar, "Header", LayoutFlow::Column, 20);
    header.m_align = LayoutAlign::Start;
    GameObject& rankBack = RaisedPanel(header.gameObject(), "RankShadow", "RankBack", {540, 170});
    BuildRank(rankBack, {10, 10}, 340, false);
    GameObject& money = RaisedPanel(header.gameObject(), "CurrencyShadow", "Currency", {320, 110});
    GameObject& coin = Node("Coin", money);
    Place(coin, {0, 0.5f}, {0, 0.5f}, {12, 0}, {86, 86});
    Image(coin, IconArt("coin"), kWhite);
    GameObject& amount = Node("Amount", money);
    Place(amount, {0, 0.5f}, {0, 0.5f}, {110, 0}, {190, 90});
    auto& amountLabel = Text(amount, "0", 56, kPanelInk, TextAlign::Left);
    amountLabel.m_wrap = false;
    money.AddComponent<CurrencyDisplay>().m_text = &amountLabel;
}

// Top right, small: privacy and settings.
void HomeCorner(GameObject& p_bar) {
    GameObject& corner = Stack(p_bar, "Corner", LayoutFlow::Row, 20).gameObject();
    // The privacy windows outlive the scene: they take the event and reopen their settings page.
    CornerButton(corner, "PrivacyButton", {}, {}, "shield").m_onClick = [] {
        NotificationSystem::Publish(DataPrivacyEvent{});
    };
    CornerButton(corner, "SettingsButton", {}, {}, "gear").m_onClick = [] {
        Popup::Display(kSettingsScreen, true);
    };
}

// The collection and customisation over the play button; customisation carries the alert dot
// for something new to wear, which it returns.
GameObject& HomeSideButtons(GameObject& p_column) {
    GameObject& row = Stack(p_column, "SideButtons", LayoutFlow::Row, 50).gameObject();
    ButtonDesc side{.name = "CollectionButton",
                    .size = {320, 250},
                    .color = kCalm,
                    .ink = kCalmInk,
                    .labelKey = keys::kMenuDogs,
                    .fontSize = 56,
                    .icon = "grid",
                    .iconAbove = true,
                    .radius = 64};
    Button(row, side).m_onClick = [] {
        if (MenuNavigation* m = MenuNavigation::Instance()) m->ShowCollection();
    };
    side.name = "CustomizeButton";
    side.labelKey = keys::kMenuCustomize;
    side.icon = "shirt";
    engine::UIButton& customize = Button(row, side);
    customize.m_onClick = [] {
        if (MenuNavigation* m = MenuNavigation::Instance()) m->ShowCustomize();
    };
    // A badge over the button's top-right corner, whatever size the button is laid out at.
    GameObject& alert = Node("Alert", customize.gameObject());
    Place(alert, {1, 0}, {0.5f, 0.5f}, {-22, 22}, {76, 76});
    Image(alert, IconArt("dot"), kAlert);
    GameObject& bang = Node("AlertMark", alert);
    Fill(bang);
    Text(bang, "!", 56, kWhite);
    return alert;
}

// The bottom third: the play button, pulsing. The wrap is what pulses (Blink): a button sets its
// own rect's scale as it is pressed.
void HomePlay(GameObject& p_column) {
    UILayout& wrap = Box(p_column, "PlayWrap");
    engine::UIButton& play = Button(wrap.gameObject(), {.name = "PlayButton",
                                                        .size = {700, 240},
                                                        .labelKey = keys::kMenuPlay,
                                                        .fontSize = 104,
                                                        .icon = "play"});
    play.m_defaultFocus = true;
    play.m_onClick = [] {
        if (MenuNavigation* m = MenuNavigation::Instance()) m->Play();
    };
    Blink(*wrap.gameObject().GetComponent<engine::UIRect>()).SetBool("Blink", true);
}

// Top to bottom: the bar (level and money left, small buttons right), the title on its ribbon,
// the arena showing through, then the thumb's third: dogs and dress-up over play.
GameObject& BuildHome(GameObject& p_canvas, MenuLayers& p_layers) {
    GameObject& home = Node("Home", p_canvas);
    Fill(home);
    GameObject& menu = Node("HomeMenu", home);
    Fill(menu);
    UILayout& column = LaidScreen(menu, "HomeLayout");
    column.m_flow = LayoutFlow::Column;
    column.m_spacing = 36;
    column.m_padding = {32, 40, 32, 110};
    column.m_fitScale = true;
    UILayout& bar = Stack(column.gameObject(), "TopBar", LayoutFlow::Row, 24, {kFill, kFit});
    bar.m_justify = LayoutAlign::Between;
    bar.m_align = LayoutAlign::Start;
    HomeHeader(bar.gameObject());
    HomeCorner(bar.gameObject());
    Ribbon(column.gameObject(), {.name = "TitleBanner",
                                 .size = {820, 190},
                                 .titleInset = {80, 40},
                                 .text = kGameName,
                                 .fontSize = 112});
    Box(column.gameObject(), "Arena", {kFit, kFill});
    GameObject& alert = HomeSideButtons(column.gameObject());
    HomePlay(column.gameObject());
    // Hidden unless the scene asks for it; in the room the column leaves, inside the safe area.
    GameObject& safe = Node("HomeSafeArea", menu);
    Fill(safe);
    safe.AddComponent<SafeArea>();
    BuildAdminPanel(safe, column.gameObject());

    p_layers.m_home = &home;
    p_layers.m_menu = &menu;
    p_layers.m_alert = &alert;
    return home;
}

void BuildVersus(GameObject& p_canvas, MenuLayers& p_layers) {
    GameObject& versus = Node("Versus", p_canvas);
    Fill(versus);
    GameObject& band = Node("VersusBand", versus);
    Place(band, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {1080, 980});
    // Opaque: the world's name tags must not show through the cards.
    Image(band, "", Color{0.08f, 0.16f, 0.26f, 1});
    GameObject& title = Node("VersusTitle", versus);
    Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -470}, {1000, 130});
    Text(title, Localized(keys::kVersusTitle), 96, kWhite);
    auto& display = versus.AddComponent<VersusDisplay>();
    // The user's card big in the middle, the rivals in a row below the "VS".
    const Vec2 at[5] = {{0, -200}, {-390, 230}, {-130, 230}, {130, 230}, {390, 230}};
    for (int i = 0; i < 5; ++i) {
        GameObject& card = Node("VersusCard" + std::to_string(i), versus);
        const float size = i == 0 ? 260.0f : 200.0f;
        Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, at[i], {size, size + 80});
        GameObject& icon = Node("Icon", card);
        Place(icon, {0.5f, 0}, {0.5f, 0}, {0, 0}, {size, size});
        auto& image = Image(icon, Art() ? kHudDisc : "", kWhite);
        GameObject& name = Node("Name", card);
        Place(name, {0.5f, 1}, {0.5f, 1}, {0, 0}, {size + 40, 70});
        auto& label = Text(name, "", i == 0 ? 56.0f : 44.0f, kWhite);
        label.m_wrap = false;
        display.m_cards.emplace_back(&card);
        display.m_icons.emplace_back(&image);
        display.m_names.emplace_back(&label);
    }
    GameObject& vs = Node("VersusMark", versus);
    Place(vs, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, 130});
    // One word on one line: a Japanese or Chinese mark would otherwise break between characters.
    Text(vs, Localized(keys::kVersusMark), 100, kAccent).m_wrap = false;
    p_layers.m_versus = &versus;
}

void BuildStart(GameObject& p_canvas, MenuLayers& p_layers) {
    GameObject& start = Node("Start", p_canvas);
    Fill(start);
    GameObject& call = Node("StartCall", start);
    auto& rect = Place(call, {0.5f, 0.42f}, {0.5f, 0.5f}, {0, 0}, {680, 180});
    // On a dark pill with a light rim, as the HUD's signs: white alone vanishes on snow.
    GameObject& rim = Node("StartRim", call);
    Fill(rim, -6);
    Image(rim, Art() ? kHudPill : "", Palette::kHudRimLight);
    GameObject& pill = Node("StartPill", call);
    Fill(pill);
    Image(pill, Art() ? kHudPill : "", Palette::kHudInk);
    GameObject& text = Node("StartText", call);
    Fill(text);
    auto& label = Text(text, Localized(keys::kHudReady), 120, Palette::kHudText);
    label.m_wrap = false;
    label.m_shadowColor = {0, 0, 0, 0.55f};
    // A long language's call shrinks to the pill instead of running off it (measured only where the
    // screen is watched, as the buttons' labels are).
    if (Art()) {
        auto& fit = text.AddComponent<HudFitLabel>();
        fit.m_label = &label;
        fit.m_width = 620;
    }
    auto& countdown = start.AddComponent<StartCountdown>();
    countdown.m_label = &label;
    countdown.m_rect = &rect;
    start.AddComponent<KeepOffTag>().m_sign = &rect;
    p_layers.m_start = &start;
}

// Three dots lighting up in turn, low on the screen, while the match loads (two seconds).
void BuildLoading(GameObject& p_canvas) {
    GameObject& holder = Node("LoadingHolder", p_canvas);
    Fill(holder);
    GameObject& loading = Node("Loading", holder);
    Place(loading, {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {240, 70});
    WaitingDots(loading);
    auto& layer = holder.AddComponent<StateLayer>();
    layer.m_layer = &loading;
    loading.SetActive(false);
}

void BuildTutorial(GameObject& p_canvas, MenuLayers& p_layers) {
    GameObject& tuto = Node("Tutorial", p_canvas);
    Fill(tuto);
    GameObject& panel = Node("TutorialPanel", tuto);
    Place(panel, {0.5f, 1}, {0.5f, 0.5f}, {0, -260}, {940, 190});
    Image(panel, BoxArt({940, 190}, 95, false), kPanel);
    GameObject& text = Node("TutorialText", panel);
    Fill(text, 24);
    auto& hints = panel.AddComponent<TutorialHints>();
    hints.m_label = &Text(text, Localized(keys::kTutorialMove), 48, kPanelInk);
    // Each new hint pops the panel a little, so a change of text is noticed.
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.AddState("Idle");
    animator.AddState(TutorialHints::kPopState);
    animator.AddTransition({TutorialHints::kPopState, "Idle", {}, 0.45f});
    hints.m_animator = &animator;
    auto& pop = panel.AddComponent<HudPulse>();
    pop.m_animator = &animator;
    pop.m_state = TutorialHints::kPopState;
    pop.m_rect = panel.GetComponent<engine::UIRect>();
    pop.m_rectScale = 1.08f;

    GameObject& hint = Node("Hint", tuto);
    Place(hint, {0.5f, 1}, {0.5f, 0.5f}, {0, -560}, {200, 200});
    auto& group = hint.AddComponent<engine::UIGroup>();
    GameObject& hand = Node("Hand", hint);
    auto& handRect = Place(hand, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170});
    Image(hand, IconArt("hand"), kWhite);
    auto& behaviour = hint.AddComponent<Hint>();
    behaviour.m_hand = &handRect;
    behaviour.m_group = &group;
    behaviour.m_animator = &hint.AddComponent<engine::Animator>();
    p_layers.m_tuto = &tuto;
}

// --- popups ------------------------------------------------------------------------------------

GameObject& BuildComingSoon() {
    GameObject& root = GameObject::Create(kComingSoon);
    GameObject& panel = PopupRoot(root, {860, 720});
    GameObject& title = Node("Title", panel);
    Place(title, {0.5f, 0}, {0.5f, 0}, {0, 60}, {780, 120});
    Text(title, Localized(keys::kComingSoonTitle), 88, kPanelInk);
    GameObject& body = Node("Body", panel);
    Place(body, {0.5f, 0}, {0.5f, 0}, {0, 210}, {740, 220});
    Text(body, Localized(keys::kComingSoonBody), 46, kPanelInk);
    engine::UIButton& ok = Button(panel, {.name = "OkButton",
                                          .anchor = {0.5f, 1},
                                          .position = {0, -130},
                                          .size = {440, 170},
                                          .label = Localized(keys::kButtonOk),
                                          .fontSize = 72});
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    engine::Ref<GameObject> self = &root;
    ok.m_onClick = [self] { Popup::ClosePopup(self.Get(), true); };
    return root;
}

// A laid-out box holding a text that the game writes at run time (a name, a score).
engine::UILabel& RuntimeText(GameObject& p_parent, const std::string& p_name, float p_size, Color p_color,
                             Vec2 p_box = {kFit, kFit}, TextAlign p_align = TextAlign::Center,
                             const std::string& p_text = "") {
    UILayout& box = Box(p_parent, p_name, p_box);
    box.m_minFontSize = p_size * 2 / 3;
    return Text(box.gameObject(), p_text, p_size, p_color, p_align);
}

// A picture drawn by its own rects (an icon, a widget of fixed parts) in a box of its size.
GameObject& Picture(GameObject& p_parent, const std::string& p_name, Vec2 p_size) {
    return Box(p_parent, p_name, p_size).gameObject();
}

// One row of the final ranking, for the dog in place `p_i` (from 0): medal, icon, name and score.
RankingList::Row RankRow(GameObject& p_rows, int p_i) {
    UILayout& row = Stack(p_rows, "RankRow" + std::to_string(p_i), LayoutFlow::Row, 18, {kFill, 116});
    row.m_padding = {14, 0, 30, 0};
    GameObject& go = row.gameObject();
    auto& back = Image(go, BoxArt({840, 116}, 58, false), kPanelSoft);
    const Color medals[5] = {Color::FromHex(0xFFC83D), Color::FromHex(0xC9D3DD), Color::FromHex(0xE0995E),
                             Color::FromHex(0xB9A78E), Color::FromHex(0xB9A78E)};
    GameObject& place = Picture(go, "Place", {88, 88});
    Image(place, IconArt("dot"), medals[p_i]);
    GameObject& placeText = Node("PlaceText", place);
    Fill(placeText);
    Text(placeText, std::to_string(p_i + 1), 52, kPanelInk).m_wrap = false;
    auto& icon = Image(Picture(go, "Icon", {100, 100}), Art() ? kHudDisc : "", kWhite);
    auto& name = RuntimeText(go, "Name", 52, kPanelInk, {kFill, kFit}, TextAlign::Left);
    auto& score = RuntimeText(go, "Score", 60, kPanelInk, {kFit, kFit}, TextAlign::Right, "0");
    return {&go, &back, &icon, &name, &score};
}

// Under the ranking: the level's title, then the rank bar with the points just gained beside it.
void LevelSummary(GameObject& p_body, GameOverRanking& p_ranking) {
    p_ranking.m_title = &RuntimeText(p_body, "LevelTitle", 76, kPanelInk, {kFill, kFit});
    UILayout& line = Stack(p_body, "LevelLine", LayoutFlow::Row, 24, {kFill, kFit});
    line.m_justify = LayoutAlign::Between;
    p_ranking.m_rankDisplay = &BuildRank(Picture(line.gameObject(), "RankSlot", {690, 150}), {}, 520, true);
    p_ranking.m_textGained =
        &RuntimeText(line.gameObject(), "Gained", 52, Palette::kGainInk, {kFit, kFit}, TextAlign::Right);
}

// The holder of a screen's main action. The holder is what pulses (Blink): a button sets its own
// rect's scale as it is pressed.
engine::UIRect& MainActionWrap(GameObject& p_parent, const char* p_name) {
    return *Box(p_parent, p_name).gameObject().GetComponent<engine::UIRect>();
}

// The main action, which collects the match's reward; its wrap blinks to draw the eye.
void CollectButton(GameObject& p_body, GameOverRanking& p_ranking) {
    engine::UIRect& wrap = MainActionWrap(p_body, "CollectWrap");
    engine::UIButton& collect = Button(wrap.gameObject(), {.name = "CollectButton",
                                                           .size = {660, 200},
                                                           .label = Localized(keys::kButtonCollect),
                                                           .fontSize = 76,
                                                           .icon = "bolt"});
    collect.m_defaultFocus = true;
    engine::Ref<GameOverRanking> screen = &p_ranking;
    collect.m_onClick = [screen] {
        if (GameOverRanking* r = screen.Get()) r->Collect(true);
    };
    p_ranking.m_animatorCollectDouble = &Blink(wrap);
    p_ranking.m_buttonCollectDouble = &wrap.gameObject();
    p_ranking.m_textCollectDouble = ButtonLabel(collect);
}

// Only in a run that keeps replays: under the main action, the match just finished once more.
void WatchAgainButton(GameObject& p_body) {
    engine::UIButton& again = Button(p_body, {.name = "WatchAgainButton",
                                              .size = {460, 120},
                                              .color = kCalm,
                                              .ink = kCalmInk,
                                              .label = Localized(keys::kReplayWatch),
                                              .fontSize = 52});
    again.m_onClick = [] {
        if (GameOverRanking::s_watchAgain) GameOverRanking::s_watchAgain();
    };
}

// Top to bottom on one panel: the title on its ribbon, a row per dog, the level, collect.
GameObject& BuildGameOver() {
    GameObject& root = GameObject::Create("GameOver");
    GameObject* panel = nullptr;
    GameObject& body = LaidPopup(root, 960, &panel);
    auto& ranking = root.AddComponent<GameOverRanking>();
    Ribbon(
        *panel,
        {.titleName = "Header", .size = {640, 150}, .text = Localized(keys::kResultsTitle), .fontSize = 80});
    GameObject& rows = Stack(body, "Rows", LayoutFlow::Column, 16, {kFill, kFit}).gameObject();
    auto& list = panel->AddComponent<RankingList>();
    for (int i = 0; i < 5; ++i) list.m_rows.push_back(RankRow(rows, i));
    LevelSummary(body, ranking);
    CollectButton(body, ranking);
    if (GameOverRanking::s_watchAgain) WatchAgainButton(body);
    return root;
}

// Festive stripes drift across the backdrop behind the box.
void GiftStripes(GameObject& p_root) {
    GameObject& stripes = Node("Stripes", p_root);
    Fill(stripes);
    auto& pattern = Image(stripes, UiArt::Icon("stripes"), kWhite);
    pattern.m_uvRect = {0, 0, 1080.0f / 128, 1920.0f / 128};
    auto& drift = stripes.AddComponent<AnimateMaterial>();
    drift.m_image = &pattern;
    drift.m_speed = 0.15f;
}

// The picture's parts around its centre, reference pixels: the rays behind, the box, its lid.
struct GiftPart {
    const char* name;
    const char* icon;
    Vec2 at, size;
};
constexpr GiftPart kGiftParts[] = {{"Rays", "rays", {0, -60}, {1000, 1000}},
                                   {"Box", "gift", {0, 20}, {460, 460}},
                                   {"Lid", "gift_lid", {0, -170}, {500, 500}}};
constexpr Vec2 kGiftPicture{1000, 1000};

// The box on its rays with its lid, as big as the room between the title and the buttons allows,
// and the animator whose "Claim" opens it.
engine::Animator& GiftBox(GameObject& p_column) {
    UILayout& room = Box(p_column, "GiftRoom", {kFill, kFill});
    GameObject& picture = Node("GiftPicture", room.gameObject());
    auto& pictureRect = Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kGiftPicture);
    engine::UIRect* parts[3];
    for (int i = 0; i < 3; ++i) {
        const GiftPart& p = kGiftParts[i];
        GameObject& part = Node(p.name, picture);
        parts[i] = &Place(part, {0.5f, 0.5f}, {0.5f, 0.5f}, p.at, p.size);
        Image(part, IconArt(p.icon), kWhite);
    }
    GameObject& box = parts[1]->gameObject();
    auto& animator = box.AddComponent<engine::Animator>();
    animator.AddState("Idle");
    animator.AddState("Open");
    animator.AddTransition({"Idle", "Open", {{engine::Animator::Condition::Kind::Trigger, "Claim", 0}}, 0});
    auto& view = room.gameObject().AddComponent<GiftBoxView>();
    view.m_animator = &animator;
    view.m_rays = parts[0];
    view.m_box = parts[1];
    view.m_lid = parts[2];
    view.m_lidGroup = &parts[2]->gameObject().AddComponent<engine::UIGroup>();
    view.m_room = room.gameObject().GetComponent<engine::UIRect>();
    view.m_picture = &pictureRect;
    view.m_pictureSize = kGiftPicture;
    return animator;
}

// The two ways to open it, in one place: a plain open, or, for a found present, a video first.
void GiftOpenButtons(GameObject& p_wrap, GiftController& p_gift) {
    engine::UIButton& claim = Button(
        p_wrap,
        {.name = "ClaimButton", .size = {620, 200}, .label = Localized(keys::kButtonOpen), .fontSize = 84});
    claim.m_defaultFocus = true;
    engine::Ref<GiftController> self = &p_gift;
    claim.m_onClick = [self] {
        if (GiftController* g = self.Get()) g->Claim();
    };
    engine::UIButton& watch = Button(p_wrap, {.name = "WatchButton",
                                              .size = {620, 200},
                                              .label = Localized(keys::kButtonWatchAd),
                                              .fontSize = 68,
                                              .icon = "play"});
    watch.m_defaultFocus = true;
    watch.m_onClick = [self] {
        if (GiftController* g = self.Get()) g->Claim();
    };
    p_gift.m_buttonClaim = &claim.gameObject();
    p_gift.m_iconWatchAd = &watch.gameObject();
}

// Under the buttons, one at a time: no video to watch, or the wait for a reward a network
// reports a moment after its video closed. Their room is kept, so the button does not jump.
void GiftVideoNotes(GameObject& p_column, GiftController& p_gift) {
    UILayout& notes = Box(p_column, "VideoNotes", {kFill, kFit});
    notes.m_minSize = {0, 110};
    GameObject& note = Box(notes.gameObject(), "VideoNote", {kFill, kFit}).gameObject();
    p_gift.m_note = &Text(note, Localized(keys::kAdUnavailable), 44, kWhite);
    note.SetActive(false);
    GameObject& waiting = Picture(notes.gameObject(), "VideoWait", {260, 60});
    WaitingDots(waiting);
    waiting.SetActive(false);
    p_gift.m_waiting = &waiting;
}

// Leave it for later, small, in the top-right corner over the title.
void GiftSkip(GameObject& p_column, GiftController& p_gift) {
    UILayout& corner = Stack(p_column, "GiftCorner", LayoutFlow::Row, 0, {kFill, kFit});
    corner.m_justify = LayoutAlign::End;
    engine::UIButton& skip = Button(corner.gameObject(), {.name = "SkipButton",
                                                          .size = {300, 130},
                                                          .color = kCalm,
                                                          .ink = kCalmInk,
                                                          .label = Localized(keys::kButtonSkip),
                                                          .fontSize = 52});
    skip.m_cancel = true;
    engine::Ref<GiftController> self = &p_gift;
    skip.m_onClick = [self] {
        if (GiftController* g = self.Get()) g->Skip();
    };
    p_gift.m_buttonSkip = &skip.gameObject();
}

// Over the whole screen, top to bottom: skip, the title, the box in all the room left, open.
GameObject& BuildGift() {
    GameObject& root = GameObject::Create("Gift");
    if (Art()) GiftStripes(root);
    GameObject& stage = PopupRoot(root, {1080, 1920}, false);
    stage.GetComponent<engine::UIRect>()->Stretch();
    UILayout& column = LaidScreen(stage, "GiftLayout");
    column.m_flow = LayoutFlow::Column;
    column.m_spacing = 24;
    column.m_padding = {32, 32, 32, 60};
    auto& gift = root.AddComponent<GiftController>();
    GiftSkip(column.gameObject(), gift);
    gift.m_title = &Ribbon(column.gameObject(),
                           {.size = {900, 180}, .titleInset = {80, 50}, .titleLift = -8, .fontSize = 76});
    gift.m_animator = &GiftBox(column.gameObject());
    engine::UIRect& wrap = MainActionWrap(column.gameObject(), "ClaimWrap");
    GiftOpenButtons(wrap.gameObject(), gift);
    GiftVideoNotes(column.gameObject(), gift);
    gift.m_buttonBlink = &Blink(wrap);
    return root;
}

std::shared_ptr<engine::Mesh> PedestalMesh() {
    const std::string name = "ui_pedestal";
    auto& store = engine::Resources::Instance();
    if (auto mesh = store.FindMesh(name)) return mesh;
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder b(*mesh);
    b.Cylinder(engine::Translate({0, -0.6f, 0}), 1.45f, 1.35f, 0.45f, Color::FromHex(0xF4E6CC), 28);
    b.Cylinder(engine::Translate({0, -0.15f, 0}), 1.25f, 1.25f, 0.15f, Color::FromHex(0xFFB627), 28);
    store.AddMesh(name, mesh);
    return mesh;
}

// A small stage far outside the arena: a pedestal, a turntable and a camera drawing it into the
// preview texture of p_slot. Unlock screens open in a row (one per grant) each have their own
// slot, so no screen's camera sees another's dog and none draws into another's picture.
GameObject& BuildPreviewStage(GameObject& p_root, int p_slot) {
    const engine::Vec3 at{1000 + kUnlockStageSpacing * static_cast<float>(p_slot), 0, 1000};
    GameObject& stage = Node("PreviewStage", p_root);
    stage.transform().SetPosition(at);
    GameObject& pedestal = Node("Pedestal", stage);
    auto& renderer = pedestal.AddComponent<engine::MeshRenderer>();
    if (Art()) renderer.m_mesh = PedestalMesh();
    GameObject& turntable = Node("Turntable", stage);
    auto& spin = turntable.AddComponent<AutoRotate>();
    spin.m_axis = {0, 1, 0};
    spin.m_speed = 40;
    turntable.transform().SetLocalRotation(engine::Quat::Yaw(200));
    GameObject& eye = Node("PreviewCamera", stage);
    // Far enough back that the pedestal's near rim and a hat's top both stay in the picture.
    eye.transform().SetLocalPosition({0, 2.0f, -6.5f});
    eye.transform().SetLocalRotation(engine::Quat::Euler(13, 0, 0));
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.m_fieldOfView = 38;
    camera.m_far = 20;
    camera.m_depth = 10;
    camera.m_clearColor = Color::FromHex(0xCDEBFA);
    camera.m_targetTexture = UnlockPreviewTexture(p_slot);
    camera.m_targetWidth = camera.m_targetHeight = 512;
    return turntable;
}

GameObject& BuildUnlock(const char* p_name) {
    static int s_built = 0;
    const int slot = s_built++ % kUnlockSlots;
    GameObject& root = GameObject::Create(p_name);
    GameObject& panel =
        PanelPopup(root, {.padding = {50, 40, 50, 56}, .flow = engine::LayoutFlow::Column, .spacing = 30});
    auto& screen = root.AddComponent<UnlockScreen>();
    engine::UILabel& titleLabel =
        Ribbon(panel, {.size = {700, 160}, .fontSize = 84, .fit = RibbonFit::Between});
    GameObject& frame = Box(panel, "PreviewFrame", {.size = {780, 780}}).gameObject();
    Image(frame, BoxArt({780, 780}, 60, false), Color::FromHex(0xCDEBFA));
    GameObject& preview = Node("Preview", frame);
    Fill(preview, 30);
    Image(preview, UnlockPreviewTexture(slot), kWhite);
    engine::UILabel& nameLabel = LaidText(panel, "Name", "", 64, kPanelInk, 40);
    nameLabel.gameObject().GetComponent<engine::UILayout>()->m_maxSize = {820, 0};
    engine::UIButton& ok = Button(panel, {.name = "GreatButton",
                                          .size = {520, 190},
                                          .label = Localized(keys::kButtonGreat),
                                          .fontSize = 80,
                                          .icon = "check",
                                          .fixed = true});
    ok.m_defaultFocus = true;
    ok.m_cancel = true;
    engine::Ref<UnlockScreen> self = &screen;
    ok.m_onClick = [self] {
        if (UnlockScreen* s = self.Get()) s->Close();
    };
    screen.m_title = &titleLabel;
    screen.m_name = &nameLabel;
    screen.m_stage = &BuildPreviewStage(root, slot);
    screen.m_camera = root.transform().FindDeep("PreviewCamera")->gameObject().GetComponent<engine::Camera>();
    return root;
}

}  // namespace

void BuildMenuLayers(GameObject& p_canvas, MenuLayers& p_layers) {
    BuildVersus(p_canvas, p_layers);
    BuildStart(p_canvas, p_layers);
    BuildTutorial(p_canvas, p_layers);
    BuildLoading(p_canvas);
    BuildHome(p_canvas, p_layers);
}

void RegisterScreenTemplates(engine::World& p_world) {
    p_world.RegisterTemplate({kComingSoon, []() -> GameObject& { return BuildComingSoon(); }});
    RegisterSettingsTemplate(p_world);
    RegisterReviewTemplate(p_world);
    p_world.RegisterTemplate({"GameOver", []() -> GameObject& { return BuildGameOver(); }});
    p_world.RegisterTemplate({"Gift", []() -> GameObject& { return BuildGift(); }});
    p_world.RegisterTemplate({"UnlockSkin", []() -> GameObject& { return BuildUnlock("UnlockSkin"); }});
    p_world.RegisterTemplate(
        {"UnlockCosmetic", []() -> GameObject& { return BuildUnlock("UnlockCosmetic"); }});
}

}  // namespace Tarvo
