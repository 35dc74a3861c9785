/*
 * Builds the match HUD's object tree in code: small helpers create a child, give it a rect and
 * attach an image or label, and one Build function per widget group joins them. BuildMatchHud runs
 * these under a single canvas, inside one construction batch. Nothing here updates the HUD
 * afterwards; the attached components do, through the references handed to them at build time.
 * Parents are therefore made before their children, and a widget's rect, labels and animator
 * before the component that points at them.
 */
#include "game/hud/MatchHud.h"

#include <cmath>

#include "engine/device/Device.h"
#include "engine/math/Vec.h"
#include "game/dog/JoystickView.h"
#include "game/hud/HoleLabels.h"
#include "game/hud/HudArt.h"
#include "game/hud/HudFitLabel.h"
#include "game/hud/HudPulse.h"
#include "game/hud/HudSafeArea.h"
#include "game/hud/PauseOverlay.h"
#include "game/hud/SaveNotice.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/TimeDisplay.h"
#include "game/hud/UIPlayer.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/Localize.h"
#include "game/match/GameController.h"
#include "game/presentation/DisableOnPopup.h"
#include "game/presentation/PauseControl.h"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::UIImage;
using engine::UILabel;
using engine::UIRect;
using engine::Vec2;

// Layout, reference pixels (1080 x 1920, y down).
constexpr float kMargin = 28;                        // from the screen's edges
constexpr Vec2 kRowSize{376, 96};                    // one score row
// Leaves 12 px between 96 px rows. The leader's pop reaches about 107.5 px, some 5.8 px past each
// edge, so it stays clear of the row below; check both when changing the scale.
constexpr float kRowPitch = 108;                     // row to row
constexpr Vec2 kClockSize{240, 120};                 // the clock's pill, clear of the board on 9:16
constexpr Vec2 kTagSize{360, 64};                    // a name tag, without its crown
constexpr Color kHudInk{0.1f, 0.08f, 0.06f, 0.88f};  // dark under white text; the world must not show through
constexpr Color kPulseColor = Color::FromHex(0xFF5A4F);
constexpr Color kFinishColor = Color::FromHex(0xFF8A3D);

// Parents the object before it gets components: HudSafeArea and UIPlayer climb the parents in
// Awake to find the canvas.
GameObject& Node(const char* p_name, GameObject& p_parent) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}

// A rect with one anchor point (p_anchor, as a fraction of the parent), a pivot and a size.
UIRect& Place(GameObject& p_go, Vec2 p_anchor, Vec2 p_pivot, Vec2 p_position, Vec2 p_size) {
    auto& rect = p_go.AddComponent<UIRect>();
    // Equal anchors span nothing of the parent, so m_sizeDelta is the full size here; in
    // StretchBetween it is the difference from the parent's size.
    rect.m_anchorMin = rect.m_anchorMax = p_anchor;
    rect.m_pivot = p_pivot;
    rect.m_anchoredPosition = p_position;
    rect.m_sizeDelta = p_size;
    return rect;
}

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

UIImage& Image(GameObject& p_go, const char* p_texture, Color p_color) {
    auto& image = p_go.AddComponent<UIImage>();
    image.m_texture = p_texture;
    image.m_color = p_color;
    return image;
}

UILabel& Label(GameObject& p_go, const char* p_text, float p_size, TextAlign p_align, Color p_color) {
    auto& label = p_go.AddComponent<UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_align = p_align;
    label.m_color = p_color;
    return label;
}

// A label showing one key's text, shrunk to p_width and, below p_minSize, wrapped.
UILabel& LocalizedLabel(GameObject& p_go, const char* p_key, float p_size, float p_width, float p_minSize,
                        Color p_color) {
    // Starts empty because Localize supplies the text for p_key. Its length varies with the
    // language, so p_width has to follow the room the caller's rect gives.
    UILabel& label = Label(p_go, "", p_size, TextAlign::Center, p_color);
    auto& text = p_go.AddComponent<Localize>();
    text.m_text = &label;
    text.m_key = p_key;
    auto& fit = p_go.AddComponent<HudFitLabel>();
    fit.m_label = &label;
    fit.m_width = p_width;
    fit.m_minSize = p_minSize;
    return label;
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

void BuildScoreBoard(GameObject& p_layer) {
    GameObject& board = Node("ScoreBoard", p_layer);
    Place(board, {0, 0}, {0, 0}, {kMargin, kMargin}, {kRowSize.x, kRowPitch * kScoreRows});
    // HudSafeArea overwrites the rect's y with m_top plus the inset, so this value, not the one
    // given to Place, decides the final height. An inset of 60 canvas pixels puts the board at 88.
    board.AddComponent<HudSafeArea>().m_top = kMargin;

    for (int i = 0; i < kScoreRows; ++i) {
        GameObject& row = Node(("ScoreRow" + std::to_string(i)).c_str(), board);
        // The pivot at the left middle lets the pop grow rightwards and evenly up and down. Adding
        // half the height keeps the tops on the pitch: row 1 has its centre at 108 + 48 = 156 and
        // its top at 108.
        UIRect& rowRect = Place(row, {0, 0}, {0, 0.5f},
                                {0, kRowPitch * static_cast<float>(i) + kRowSize.y * 0.5f}, kRowSize);
        auto& group = row.AddComponent<engine::UIGroup>();
        group.m_alpha = 0;  // nothing to show until the row has a dog

        GameObject& background = Node("Background", row);
        background.AddComponent<UIRect>().Stretch();
        background.AddComponent<engine::UIGroup>().m_alpha = 1.0f;  // opaque: no ground under the text
        UIImage& backgroundImage = Image(background, kHudPill, ScoreDisplay::kOpponentBackground);

        GameObject& icon = Node("Icon", row);
        Place(icon, {0, 0.5f}, {0, 0.5f}, {4, 0}, {88, 88});
        UIImage& iconImage = Image(icon, kHudDisc, Color::White());

        GameObject& name = Node("Name", row);
        // Starts 10 px after the icon, which ends at 4 + 88 = 92. The same insets give the fit
        // width below, 376 - 102 - 84 = 190, so change them together.
        StretchBetween(name, 102, 84);
        UILabel& nameLabel = Label(name, "", 42, TextAlign::Left, ScoreDisplay::kOpponentText);
        nameLabel.m_shadow = false;
        auto& fit = name.AddComponent<HudFitLabel>();
        fit.m_label = &nameLabel;
        fit.m_width = kRowSize.x - 102 - 84;

        GameObject& score = Node("Score", row);
        Place(score, {1, 0.5f}, {1, 0.5f}, {-26, 0}, {64, 84});
        UILabel& scoreLabel = Label(score, "", 56, TextAlign::Right, ScoreDisplay::kOpponentText);
        scoreLabel.m_shadow = false;

        auto& display = row.AddComponent<ScoreDisplay>();
        display.m_index = i;
        display.m_background = &backgroundImage;
        display.m_image = &iconImage;
        display.m_name = &nameLabel;
        display.m_score = &scoreLabel;
        display.m_group = &group;
        // ScoreDisplay plays kUpState for index 0 alone; the other rows keep an empty m_animator.
        if (i == 0) {
            // The leader's row pops when a new dog takes the lead.
            engine::Animator& up = PopAnimator(row, ScoreDisplay::kUpState, 0.5f);
            display.m_animator = &up;
            // HudPulse takes the size and font it finds in Start as its resting values. At full
            // motion the peak is about 421 x 108 for the row and 72.8 for the score's font.
            auto& pop = row.AddComponent<HudPulse>();
            pop.m_animator = &up;
            pop.m_state = ScoreDisplay::kUpState;
            pop.m_duration = 0.45f;
            pop.m_rect = &rowRect;
            pop.m_rectScale = 1.12f;
            pop.m_label = &scoreLabel;
            pop.m_labelScale = 1.3f;
        }
    }
}

void BuildNameTags(GameObject& p_layer) {
    GameObject& tags = Node("NameTags", p_layer);
    // Spans the canvas so that a tag's top-left anchor is the canvas corner: UIPlayer writes
    // canvas coordinates straight into the tag's position.
    tags.AddComponent<UIRect>().Stretch();
    for (int i = 0; i < kNameTags; ++i) {
        GameObject& tag = Node(("NameTag" + std::to_string(i)).c_str(), tags);
        // Pivot at the bottom centre: the projected point is just under the name.
        Place(tag, {0, 0}, {0.5f, 1}, {0, 0}, kTagSize);
        // A dark pill under the name: the dog's colour reads on sand, snow and grass alike, and a tag
        // over another one covers it instead of mixing with it.
        GameObject& plate = Node("Plate", tag);
        plate.AddComponent<UIRect>().Stretch();
        UIImage& plateImage = Image(plate, kHudPill, UIPlayer::kDarkPlate);
        GameObject& name = Node("Name", tag);
        name.AddComponent<UIRect>().Stretch();
        UILabel& nameLabel = Label(name, "", 46, TextAlign::Center, Color::White());
        nameLabel.m_shadowColor = {0, 0, 0, 0.9f};
        GameObject& crown = Node("Crown", tag);
        // Stands on the tag's top edge and overlaps it by 6 px, spanning y -46 to 6. UIPlayer
        // hides it in Awake until a find puts its dog first.
        Place(crown, {0.5f, 0}, {0.5f, 1}, {0, 6}, {78, 52});
        UIImage& crownImage = Image(crown, kHudCrown, Color::White());

        auto& player = tag.AddComponent<UIPlayer>();
        // A fixed dog slot, unlike the score row's rank: 0 is the user's dog and i is opponent i -
        // 1. A slot that finds no dog destroys its tag.
        player.m_index = i;
        player.m_name = &nameLabel;
        player.m_plate = &plateImage;
        player.m_iconCrown = &crownImage;
    }
}

void BuildClock(GameObject& p_layer) {
    // A sibling of the clock, not its child: TimeDisplay sits on the clock and must keep running
    // to switch this sign on while it is inactive.
    GameObject& finish = Node("Finish", p_layer);
    Place(finish, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {860, 210});
    Image(finish, kHudPill, kFinishColor);
    GameObject& finishText = Node("FinishText", finish);
    finishText.AddComponent<UIRect>().Stretch();
    LocalizedLabel(finishText, keys::kHudTimeUp, 128, 800, 80, Color::White());
    finish.SetActive(false);

    GameObject& clock = Node("Clock", p_layer);
    // On a 1080 px wide canvas the clock spans x 420 to 660 and the board ends at 404. Even at the
    // 1.08 peak the clock's left edge is 410.4, since the centred pivot splits the growth.
    UIRect& clockRect = Place(clock, {0.5f, 0}, {0.5f, 0}, {0, kMargin}, kClockSize);
    clock.AddComponent<HudSafeArea>().m_top = kMargin;

    GameObject& background = Node("ClockBackground", clock);
    background.AddComponent<UIRect>().Stretch();
    Image(background, kHudPill, kHudInk);

    GameObject& icon = Node("ClockIcon", clock);
    Place(icon, {0, 0.5f}, {0, 0.5f}, {20, 0}, {68, 68});
    Image(icon, kHudClock, Color::White());

    GameObject& time = Node("ClockTime", clock);
    StretchBetween(time, 84, 12);
    UILabel& timeLabel = Label(time, "", 96, TextAlign::Center, Color::White());

    engine::Animator& pulse = PopAnimator(clock, TimeDisplay::kPulseState, 0.4f);
    auto& beat = clock.AddComponent<HudPulse>();
    beat.m_animator = &pulse;
    beat.m_state = TimeDisplay::kPulseState;
    beat.m_duration = 0.35f;
    beat.m_rect = &clockRect;
    beat.m_rectScale = 1.08f;
    beat.m_label = &timeLabel;
    beat.m_labelScale = 1.4f;
    // The text goes from white to kPulseColor at 0.175 s and back. The leader's row leaves this
    // off: HudPulse would blend from the colour read in Start and overwrite the one ScoreDisplay
    // sets for the user or an opponent.
    beat.m_flash = true;
    beat.m_flashColor = kPulseColor;

    auto& display = clock.AddComponent<TimeDisplay>();
    display.m_background = &background;
    display.m_icon = &icon;
    display.m_time = &timeLabel;
    display.m_animation = &pulse;
    display.m_finish = &finish;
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

void BuildPauseOverlay(GameObject& p_canvas) {
    GameObject& overlay = Node("PauseOverlay", p_canvas);
    overlay.AddComponent<UIRect>().Stretch();
    Image(overlay, "", Color{0, 0, 0, 0.45f});
    GameObject& title = Node("PauseTitle", overlay);
    Place(title, {0.5f, 0.45f}, {0.5f, 0.5f}, {0, 0}, {900, 200});
    LocalizedLabel(title, keys::kHudPaused, 150, 900, 96, Color::White());
    GameObject& hint = Node("PauseHint", overlay);
    // Shares the title's anchor and sits 160 px lower. The title's box ends 100 px below that
    // anchor and this one starts at 115, which leaves a 15 px gap.
    Place(hint, {0.5f, 0.45f}, {0.5f, 0.5f}, {0, 160}, {900, 90});
    LocalizedLabel(hint, keys::kHudResumeHint, 56, 900, 40, Color{1, 1, 1, 0.85f});
    overlay.SetActive(false);
    // Goes on the canvas because the overlay starts inactive: its own LateUpdate would not run
    // there to show it.
    p_canvas.AddComponent<PauseOverlay>().m_overlay = &overlay;
}

// Near the bottom, over the joystick's usual spot but under nothing else: a short-lived notice.
void BuildSaveNotice(GameObject& p_canvas) {
    GameObject& panel = Node("SaveNotice", p_canvas);
    // On the reference screen this spans y 1550 to 1740, with 40 px free at either side.
    Place(panel, {0.5f, 1}, {0.5f, 1}, {0, -180}, {1000, 190});
    Image(panel, kHudPill, Color{0.62f, 0.12f, 0.1f, 0.96f});
    GameObject& text = Node("SaveNoticeText", panel);
    StretchBetween(text, 50, 50);
    UILabel& label = Label(text, "", 44, TextAlign::Center, Color::White());
    // The message carries a reason of varying length, so it wraps within the 900 px left between
    // the insets.
    label.m_wrap = true;
    panel.SetActive(false);
    auto& notice = p_canvas.AddComponent<SaveNotice>();
    notice.m_panel = &panel;
    notice.m_text = &label;
}

}  // namespace

void BuildMatchHud(engine::World& p_world) {
    // References are filled in after AddComponent, so waking must wait for the end of the batch:
    // UIPlayer's Awake, for one, hides the crown through m_iconCrown.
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
    BuildNameTags(players);
    BuildScoreBoard(players);

    GameObject& game = Node("HudGame", canvasObject);
    game.AddComponent<UIRect>().Stretch();
    BuildClock(game);

    BuildJoystickView(canvasObject);
    BuildPauseOverlay(canvasObject);
    BuildSaveNotice(canvasObject);
    p_world.EndConstruction();
}

}  // namespace Tarvo
