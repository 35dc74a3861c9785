#include "game/hud/MatchHud.h"

#include <cmath>

#include "engine/device/Device.h"
#include "engine/math/Vec.h"
#include "engine/ui/Widgets.h"
#include "game/dog/JoystickView.h"
#include "game/hud/HoleLabels.h"
#include "game/hud/HudArt.h"
#include "game/hud/HudFitLabel.h"
#include "game/hud/HudPulse.h"
#include "game/hud/NameTagLayout.h"
#include "game/hud/PauseOverlay.h"
#include "game/hud/SaveNotice.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/TimeDisplay.h"
#include "game/hud/UIPlayer.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/presentation/DisableOnPopup.h"
#include "game/presentation/LaidUi.h"
#include "game/presentation/Palette.h"

// Box descriptions name only what differs from the defaults in BoxDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::UIImage;
using engine::UILabel;
using engine::UIRect;
using engine::Vec2;
using namespace LaidUi;

// Sizes, reference pixels (1080 x 1920, y down).
constexpr float kMargin = 28;                // from the safe area's edges
constexpr Vec2 kRowSize{376, 96};            // one score row
constexpr float kRowGap = 12;                // row to row
constexpr Vec2 kClockSize{240, 120};         // the clock's pill
constexpr Vec2 kTagSize{360, 64};            // a name tag, without its crown
constexpr Color kHudInk = Palette::kHudInk;  // dark under white text; the world must not show through
constexpr Color kPulseColor = Color::FromHex(0xFF5A4F);   // the clock's figures for a moment each last second
constexpr Color kFinishColor = Color::FromHex(0xB84A12);  // a deep orange that white reads on
constexpr float kRimWidth = 5;                            // a pill's outline, reference pixels

// A rect spanning the parent, inset by p_left / p_right reference pixels at the sides.
UIRect& StretchBetween(GameObject& p_go, float p_left, float p_right) {
    auto& rect = p_go.AddComponent<UIRect>();
    rect.Stretch();
    // The shift relies on a centred pivot. For the clock's text, 84 and 12 in a 240 px parent give
    // a width of 144 and a shift of +36, so it spans 84 to 228.
    rect.m_sizeDelta = {-(p_left + p_right), 0};
    rect.m_anchoredPosition = {(p_left - p_right) * 0.5f, 0};
    return rect;
}

// A display plays p_state, HudPulse draws from that state's time, and the transition leads back to
// Idle after p_seconds. Keep p_seconds above the pulse's m_duration, or the bump is cut off before
// it has sunk back: the leader's row has 0.5 against 0.45, the clock 0.4 against 0.35.
engine::Animator& PopAnimator(GameObject& p_go, const char* p_state, float p_seconds) {
    auto& animator = p_go.AddComponent<engine::Animator>();
    animator.AddState("Idle");
    animator.AddState(p_state);
    animator.AddTransition({p_state, "Idle", {}, p_seconds});
    return animator;
}

// An outline under a pill: the pill's own shape a little larger, its colour set by the view.
UIImage& Rim(GameObject& p_parent) {
    GameObject& rim = Node("Rim", p_parent);
    rim.AddComponent<UIRect>().Stretch(-kRimWidth);
    return Image(rim, kHudPill, Palette::kHudRimLight);
}

// A laid-out slot of p_size holding a pill of the same size that a pulse may grow about its
// centre without moving the slot (nor what is laid out after it).
GameObject& Slot(GameObject& p_parent, const char* p_name, Vec2 p_size, UIRect*& p_pill) {
    GameObject& slot = Box(p_parent, p_name, p_size).gameObject();
    GameObject& pill = Node("Pill", slot);
    p_pill = &Place(pill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_size);
    return slot;
}

// The leader's row pops when a new dog takes the lead.
void LeaderPop(GameObject& p_row, ScoreDisplay& p_display, UIRect& p_pill, UILabel& p_score) {
    engine::Animator& up = PopAnimator(p_row, ScoreDisplay::kUpState, 0.5f);
    p_display.m_animator = &up;
    auto& pop = p_row.AddComponent<HudPulse>();
    pop.m_animator = &up;
    pop.m_state = ScoreDisplay::kUpState;
    pop.m_duration = 0.45f;
    pop.m_rect = &p_pill;
    pop.m_rectScale = 1.12f;
    pop.m_label = &p_score;
    pop.m_labelScale = 1.3f;
}

// One row: the dog's disc, its name and its score on an outlined pill, hidden until it has a dog.
void ScoreRow(GameObject& p_board, int p_index, NameTagLayout& p_tags) {
    UIRect* pill = nullptr;
    GameObject& row = Slot(p_board, ("ScoreRow" + std::to_string(p_index)).c_str(), kRowSize, pill);
    auto& group = row.AddComponent<engine::UIGroup>();
    group.m_alpha = 0;  // nothing to show until the row has a dog
    p_tags.m_keepOut[static_cast<size_t>(p_index)] = row.GetComponent<UIRect>();
    GameObject& face = pill->gameObject();
    UIImage& rimImage = Rim(face);
    GameObject& background = Node("Background", face);
    background.AddComponent<UIRect>().Stretch();
    background.AddComponent<engine::UIGroup>().m_alpha = 1.0f;  // opaque: no ground under the text
    UIImage& backgroundImage = Image(background, kHudPill, ScoreDisplay::kOpponentBackground);
    GameObject& icon = Node("Icon", face);
    Place(icon, {0, 0.5f}, {0, 0.5f}, {4, 0}, {88, 88});
    UIImage& iconImage = Image(icon, kHudDisc, Color::White());
    GameObject& name = Node("Name", face);
    StretchBetween(name, 102, 84);
    UILabel& nameLabel = Label(name, "", 42, ScoreDisplay::kOpponentText, TextAlign::Left);
    nameLabel.m_shadow = false;
    auto& fit = name.AddComponent<HudFitLabel>();
    fit.m_label = &nameLabel;
    fit.m_width = kRowSize.x - 102 - 84;
    GameObject& score = Node("Score", face);
    Place(score, {1, 0.5f}, {1, 0.5f}, {-26, 0}, {64, 84});
    UILabel& scoreLabel = Label(score, "", 56, ScoreDisplay::kOpponentText, TextAlign::Right);
    scoreLabel.m_shadow = false;

    auto& display = row.AddComponent<ScoreDisplay>();
    display.m_index = p_index;
    display.m_background = &backgroundImage;
    display.m_rim = &rimImage;
    display.m_image = &iconImage;
    display.m_name = &nameLabel;
    display.m_score = &scoreLabel;
    display.m_group = &group;
    if (p_index == 0) LeaderPop(row, display, *pill, scoreLabel);
}

// Top left of the safe area: the rows, leader first.
void BuildScoreBoard(GameObject& p_layer, NameTagLayout& p_tags) {
    UILayout& root = LaidScreen(p_layer, "BoardLayout");
    root.m_padding = engine::LayoutEdges::All(kMargin);
    UILayout& board = Box(root.gameObject(), "ScoreBoard");
    board.m_anchor = {0, 0};
    board.m_flow = engine::LayoutFlow::Column;
    board.m_spacing = kRowGap;
    for (int i = 0; i < kScoreRows; ++i) ScoreRow(board.gameObject(), i, p_tags);
}

NameTagLayout& BuildNameTags(GameObject& p_layer) {
    GameObject& tags = Node("NameTags", p_layer);
    tags.AddComponent<UIRect>().Stretch();
    auto& layout = tags.AddComponent<NameTagLayout>();
    for (int i = 0; i < kNameTags; ++i) {
        GameObject& tag = Node(("NameTag" + std::to_string(i)).c_str(), tags);
        // Pivot at the bottom centre: the projected point is just under the name.
        Place(tag, {0, 0}, {0.5f, 1}, {0, 0}, kTagSize);
        tag.AddComponent<engine::UIGroup>();  // the layout hides a tag it cannot keep by its dog
        // A dark pill under the name: the dog's colour reads on sand, snow and grass alike, and a tag
        // over another one covers it instead of mixing with it.
        UIImage& rimImage = Rim(tag);
        GameObject& plate = Node("Plate", tag);
        plate.AddComponent<UIRect>().Stretch();
        UIImage& plateImage = Image(plate, kHudPill, UIPlayer::kDarkPlate);
        GameObject& name = Node("Name", tag);
        name.AddComponent<UIRect>().Stretch();
        UILabel& nameLabel = Label(name, "", 46, Color::White(), TextAlign::Center);
        nameLabel.m_shadowColor = {0, 0, 0, 0.9f};
        GameObject& crown = Node("Crown", tag);
        Place(crown, {0.5f, 0}, {0.5f, 1}, {0, 6}, {78, 52});
        UIImage& crownImage = Image(crown, kHudCrown, Color::White());

        auto& player = tag.AddComponent<UIPlayer>();
        player.m_index = i;
        player.m_name = &nameLabel;
        player.m_plate = &plateImage;
        player.m_iconCrown = &crownImage;
        player.m_rim = &rimImage;
        player.m_placedByLayout = true;
        player.m_maxWidth = kTagSize.x;
        layout.m_tags[static_cast<size_t>(i)] = &player;
    }
    return layout;
}

// "Time's up", a third of the way down; shown by the clock's view.
GameObject& Finish(GameObject& p_root) {
    UILayout& finish = Box(p_root, "Finish", {860, kFit});
    finish.m_minSize = {860, 210};
    finish.m_anchor = {0.5f, 0.36f};
    finish.m_flow = engine::LayoutFlow::Column;
    finish.m_justify = engine::LayoutAlign::Center;
    finish.m_padding = {60, 20, 60, 20};
    finish.m_roundEnds = true;
    Image(finish.gameObject(), kHudPill, kFinishColor);
    KeyLabel(Box(finish.gameObject(), "FinishText", {.size = {kFill, kFit}, .minFontSize = 80}).gameObject(),
             keys::kHudTimeUp, 128, Color::White());
    finish.gameObject().SetActive(false);
    return finish.gameObject();
}

// The clock's figures pulse red and grow for a moment each of the last seconds.
engine::Animator& ClockPulse(GameObject& p_clock, UIRect& p_pill, UILabel& p_time) {
    engine::Animator& pulse = PopAnimator(p_clock, TimeDisplay::kPulseState, 0.4f);
    auto& beat = p_clock.AddComponent<HudPulse>();
    beat.m_animator = &pulse;
    beat.m_state = TimeDisplay::kPulseState;
    beat.m_duration = 0.35f;
    beat.m_rect = &p_pill;
    beat.m_rectScale = 1.08f;
    beat.m_label = &p_time;
    beat.m_labelScale = 1.4f;
    beat.m_flash = true;
    beat.m_flashColor = kPulseColor;
    return pulse;
}

// Along the top of the safe area: room for the board, then the clock centred in the width the
// board leaves, so a narrow phone's board never runs under it.
void BuildClock(GameObject& p_layer, NameTagLayout& p_tags) {
    UILayout& root = LaidScreen(p_layer, "ClockLayout");
    root.m_padding = engine::LayoutEdges::All(kMargin);
    UILayout& bar = Box(root.gameObject(), "ClockBar", {kFill, kFit});
    bar.m_anchor = {0.5f, 0};
    bar.m_flow = engine::LayoutFlow::Row;
    bar.m_spacing = kMargin;
    Box(bar.gameObject(), "BoardRoom", {kRowSize.x, kClockSize.y});
    UILayout& room = Box(bar.gameObject(), "ClockRoom", {kFill, kFit});
    room.m_flow = engine::LayoutFlow::Row;
    room.m_justify = engine::LayoutAlign::Center;
    UIRect* pill = nullptr;
    GameObject& clock = Slot(room.gameObject(), "Clock", kClockSize, pill);
    p_tags.m_keepOut[kScoreRows] = clock.GetComponent<UIRect>();

    GameObject& background = Node("ClockBackground", pill->gameObject());
    background.AddComponent<UIRect>().Stretch();
    Image(background, kHudPill, kHudInk);
    GameObject& icon = Node("ClockIcon", pill->gameObject());
    Place(icon, {0, 0.5f}, {0, 0.5f}, {20, 0}, {68, 68});
    Image(icon, kHudClock, Color::White());
    GameObject& time = Node("ClockTime", pill->gameObject());
    StretchBetween(time, 84, 12);
    UILabel& timeLabel = Label(time, "", 96, Color::White(), TextAlign::Center);

    auto& display = clock.AddComponent<TimeDisplay>();
    display.m_background = &background;
    display.m_icon = &icon;
    display.m_time = &timeLabel;
    display.m_animation = &ClockPulse(clock, *pill, timeLabel);
    display.m_finish = &Finish(root.gameObject());
}

void BuildJoystickView(GameObject& p_canvas) {
    GameObject& root = Node("JoystickView", p_canvas);
    root.AddComponent<UIRect>().Stretch();
    GameObject& ring = Node("JoystickRing", root);
    // With a top-left anchor and a centred pivot, the position of the ring or the knob is its
    // centre, measured from the canvas corner.
    UIRect& ringRect = Place(ring, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image(ring, kHudRing, Color{1, 1, 1, 0.55f});
    GameObject& knob = Node("JoystickKnob", root);
    UIRect& knobRect = Place(knob, {0, 0}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    Image(knob, kHudDisc, Color{1, 1, 1, 0.8f});
    // A popup takes the touches: the pad gives way to it.
    root.AddComponent<DisableOnPopup>();
    auto& view = root.AddComponent<JoystickView>();
    view.m_ring = &ringRect;
    view.m_knob = &knobRect;
}

// Low in the safe area, over the joystick's usual spot, on a canvas of its own over every popup: a
// short-lived notice that takes no touches.
void BuildSaveNotice() {
    GameObject& canvasObject = GameObject::Create("SaveNoticeCanvas");
    canvasObject.AddComponent<engine::UICanvas>().m_sortOrder = SaveNotice::kSortOrder;
    UILayout& root = LaidScreen(canvasObject, "SaveNoticeLayout");
    root.m_padding = {40, 40, 40, 180};
    UILayout& panel = Box(root.gameObject(), "SaveNotice", {1000, kFit});
    panel.m_minSize = {0, 190};
    panel.m_anchor = {0.5f, 1};
    panel.m_flow = engine::LayoutFlow::Column;
    panel.m_justify = engine::LayoutAlign::Center;
    panel.m_padding = {50, 24, 50, 24};
    panel.m_roundEnds = true;
    Image(panel.gameObject(), kHudPill, Color{0.62f, 0.12f, 0.1f, 0.96f});
    UILayout& text = Box(panel.gameObject(), "SaveNoticeText", {kFill, kFit});
    text.m_wrapFirst = true;
    UILabel& label = Label(text.gameObject(), "", 44, Color::White(), TextAlign::Center);
    label.m_wrap = true;
    panel.gameObject().SetActive(false);
    auto& notice = canvasObject.AddComponent<SaveNotice>();
    notice.m_panel = &panel.gameObject();
    notice.m_text = &label;
}

}  // namespace

void BuildMatchHud(engine::World& p_world) {
    p_world.BeginConstruction();
    GameObject& canvasObject = GameObject::Create("MatchHud");
    auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 5;  // over the arena's own overlays, under popups

    // Both layers stay active through the build so every view wakes and subscribes with the scene;
    // the menu controller shows and hides them with the match state.
    GameObject& players = Node("HudPlayers", canvasObject);
    players.AddComponent<UIRect>().Stretch();
    GameObject& holeLabels = Node("HoleLabels", players);
    holeLabels.AddComponent<UIRect>().Stretch();
    holeLabels.AddComponent<HoleLabels>();
    NameTagLayout& tags = BuildNameTags(players);
    BuildScoreBoard(players, tags);

    GameObject& game = Node("HudGame", canvasObject);
    game.AddComponent<UIRect>().Stretch();
    BuildClock(game, tags);

    BuildJoystickView(canvasObject);
    // The card on a canvas of its own over the menus, so the tutorial's hints (and any layer the
    // menus keep up during a match) never lie over Resume and take its taps.
    GameObject& pauseCanvas = GameObject::Create("PauseCanvas");
    pauseCanvas.AddComponent<engine::UICanvas>().m_sortOrder = 30;  // over the menus and popups
    tags.m_pauseCard = BuildPauseOverlay(pauseCanvas).GetComponent<UIRect>();
    BuildSaveNotice();
    p_world.EndConstruction();
}

}  // namespace Tarvo
