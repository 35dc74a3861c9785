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
#include "game/hud/HudSafeArea.h"
#include "game/hud/KeepOffTag.h"
#include "game/hud/NameTagLayout.h"
#include "game/hud/PauseOverlay.h"
#include "game/hud/SaveNotice.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/TimeDisplay.h"
#include "game/hud/UIPlayer.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/Localize.h"
#include "game/match/GameController.h"
#include "game/presentation/DisableOnPopup.h"
#include "game/presentation/Palette.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/UiArt.h"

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
constexpr float kMargin = 28;                // from the screen's edges
constexpr Vec2 kRowSize{376, 96};            // one score row
constexpr float kRowPitch = 108;             // row to row
constexpr Vec2 kClockSize{240, 120};         // the clock's pill, clear of the board on 9:16
constexpr Vec2 kTagSize{360, 64};            // a name tag, without its crown
constexpr Color kHudInk = Palette::kHudInk;  // dark under white text; the world must not show through
constexpr Color kPulseColor = Color::FromHex(0xFF5A4F);   // the clock's figures for a moment each last second
constexpr Color kFinishColor = Color::FromHex(0xB84A12);  // a deep orange that white reads on
constexpr float kRimWidth = 5;                            // a pill's outline, reference pixels

GameObject& Node(const char* p_name, GameObject& p_parent) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}

// A rect with one anchor point (p_anchor, as a fraction of the parent), a pivot and a size.
UIRect& Place(GameObject& p_go, Vec2 p_anchor, Vec2 p_pivot, Vec2 p_position, Vec2 p_size) {
    auto& rect = p_go.AddComponent<UIRect>();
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

void BuildScoreBoard(GameObject& p_layer, NameTagLayout& p_tags) {
    GameObject& board = Node("ScoreBoard", p_layer);
    Place(board, {0, 0}, {0, 0}, {kMargin, kMargin}, {kRowSize.x, kRowPitch * kScoreRows});
    board.AddComponent<HudSafeArea>().m_top = kMargin;

    for (int i = 0; i < kScoreRows; ++i) {
        GameObject& row = Node(("ScoreRow" + std::to_string(i)).c_str(), board);
        UIRect& rowRect = Place(row, {0, 0}, {0, 0.5f},
                                {0, kRowPitch * static_cast<float>(i) + kRowSize.y * 0.5f}, kRowSize);
        auto& group = row.AddComponent<engine::UIGroup>();
        group.m_alpha = 0;  // nothing to show until the row has a dog
        p_tags.m_keepOut[static_cast<size_t>(i)] = &rowRect;

        UIImage& rimImage = Rim(row);
        GameObject& background = Node("Background", row);
        background.AddComponent<UIRect>().Stretch();
        background.AddComponent<engine::UIGroup>().m_alpha = 1.0f;  // opaque: no ground under the text
        UIImage& backgroundImage = Image(background, kHudPill, ScoreDisplay::kOpponentBackground);

        GameObject& icon = Node("Icon", row);
        Place(icon, {0, 0.5f}, {0, 0.5f}, {4, 0}, {88, 88});
        UIImage& iconImage = Image(icon, kHudDisc, Color::White());

        GameObject& name = Node("Name", row);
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
        display.m_rim = &rimImage;
        display.m_image = &iconImage;
        display.m_name = &nameLabel;
        display.m_score = &scoreLabel;
        display.m_group = &group;
        if (i == 0) {
            // The leader's row pops when a new dog takes the lead.
            engine::Animator& up = PopAnimator(row, ScoreDisplay::kUpState, 0.5f);
            display.m_animator = &up;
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

NameTagLayout& BuildNameTags(GameObject& p_layer) {
    GameObject& tags = Node("NameTags", p_layer);
    tags.AddComponent<UIRect>().Stretch();
    auto& layout = tags.AddComponent<NameTagLayout>();
    for (int i = 0; i < kNameTags; ++i) {
        GameObject& tag = Node(("NameTag" + std::to_string(i)).c_str(), tags);
        // Pivot at the bottom centre: the projected point is just under the name.
        Place(tag, {0, 0}, {0.5f, 1}, {0, 0}, kTagSize);
        // A dark pill under the name: the dog's colour reads on sand, snow and grass alike, and a tag
        // over another one covers it instead of mixing with it.
        UIImage& rimImage = Rim(tag);
        GameObject& plate = Node("Plate", tag);
        plate.AddComponent<UIRect>().Stretch();
        UIImage& plateImage = Image(plate, kHudPill, UIPlayer::kDarkPlate);
        GameObject& name = Node("Name", tag);
        name.AddComponent<UIRect>().Stretch();
        UILabel& nameLabel = Label(name, "", 46, TextAlign::Center, Color::White());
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
        layout.m_tags[static_cast<size_t>(i)] = &player;
    }
    return layout;
}

void BuildClock(GameObject& p_layer, NameTagLayout& p_tags) {
    GameObject& finish = Node("Finish", p_layer);
    Place(finish, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {860, 210});
    Image(finish, kHudPill, kFinishColor);
    GameObject& finishText = Node("FinishText", finish);
    finishText.AddComponent<UIRect>().Stretch();
    LocalizedLabel(finishText, keys::kHudTimeUp, 128, 800, 80, Color::White());
    finish.SetActive(false);

    GameObject& clock = Node("Clock", p_layer);
    // Centred in the width the board leaves, so a narrow phone's board never runs under it.
    UIRect& clockRect =
        Place(clock, {0.5f, 0}, {0.5f, 0}, {(kMargin + kRowSize.x) * 0.5f, kMargin}, kClockSize);
    p_tags.m_keepOut[kScoreRows] = &clockRect;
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

// A pill button of the pause card: face with its lip, the focus ring, a localised label.
engine::UIButton& CardButton(GameObject& p_parent, const char* p_name, const char* p_key, float p_y,
                             Vec2 p_size, Color p_color, Color p_ink) {
    GameObject& root = Node(p_name, p_parent);
    Place(root, {0.5f, 0}, {0.5f, 0.5f}, {0, p_y}, p_size);
    const auto half = [](float v) { return static_cast<int>(v * 0.5f); };
    GameObject& face = Node("Face", root);
    face.AddComponent<UIRect>().Stretch();
    UIImage& faceImage =
        Image(face, UiArt::Box(half(p_size.x), half(p_size.y), half(p_size.y * 0.5f), true).c_str(), p_color);
    GameObject& focus = Node("Focus", root);
    const Vec2 ring = p_size + Vec2{36, 36};
    Place(focus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, ring);
    Image(focus, UiArt::Ring(half(ring.x), half(ring.y), half(ring.y * 0.5f), 5).c_str(), Color::White());
    focus.SetActive(false);
    GameObject& label = Node((std::string(p_name) + "Label").c_str(), root);
    Place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -p_size.y * 0.04f}, {p_size.x - 60, p_size.y * 0.8f});
    UILabel& text = LocalizedLabel(label, p_key, 64, p_size.x - 60, 40, p_ink);
    text.m_shadow = false;
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    return button;
}

// The pause card: a dimmed screen that takes every touch, a panel with the title, Resume (the main
// action, also Enter, Space and Esc) and Home, and the 3-2-1 shown in their place while the match
// counts back in.
void BuildPauseOverlay(GameObject& p_canvas) {
    constexpr Vec2 kPanel{820, 900};
    GameObject& overlay = Node("PauseOverlay", p_canvas);
    overlay.AddComponent<UIRect>().Stretch();
    Image(overlay, "", Color{0, 0, 0, 0.45f});
    overlay.AddComponent<engine::UIRaycastTarget>();
    GameObject& panel = Node("PausePanel", overlay);
    UIRect& panelRect = Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanel);
    // The card sits above or below the player's tag rather than over it.
    auto& keep = overlay.AddComponent<KeepOffTag>();
    keep.m_sign = &panelRect;
    keep.m_heights = {0.5f, 0.72f, 0.3f};
    Image(panel, UiArt::Box(410, 450, 32, false).c_str(), kHudInk);
    GameObject& title = Node("PauseTitle", panel);
    Place(title, {0.5f, 0}, {0.5f, 0.5f}, {0, 130}, {740, 160});
    LocalizedLabel(title, keys::kHudPaused, 110, 740, 64, Color::White());

    GameObject& countdown = Node("PauseCountdown", panel);
    Place(countdown, {0.5f, 0}, {0.5f, 0.5f}, {0, 540}, {400, 400});
    UILabel& count = Label(countdown, "", 300, TextAlign::Center, Color::White());
    countdown.SetActive(false);

    GameObject& buttons = Node("PauseButtons", panel);
    buttons.AddComponent<UIRect>().Stretch();
    engine::UIButton& resume = CardButton(buttons, "PauseResume", keys::kPauseResume, 360, {560, 180},
                                          Palette::kAccent, Palette::kAccentInk);
    resume.m_defaultFocus = true;
    resume.m_cancel = true;
    engine::UIButton& home = CardButton(buttons, "PauseHome", keys::kPauseHome, 590, {460, 150},
                                        Palette::kCalm, Palette::kCalmInk);
    GameObject& leave = Node("PauseLeaveNote", home.gameObject());
    Place(leave, {0.5f, 1}, {0.5f, 0}, {0, 30}, {740, 110});
    LocalizedLabel(leave, keys::kPauseLeave, 40, 740, 32, Color{1, 1, 1, 0.85f});
    overlay.SetActive(false);

    auto& card = p_canvas.AddComponent<PauseOverlay>();
    card.m_overlay = &overlay;
    card.m_buttons = &buttons;
    card.m_home = &home.gameObject();
    card.m_countdown = &count;
    engine::Ref<PauseOverlay> self = &card;
    resume.m_onClick = [self] {
        if (PauseOverlay* c = self.Get()) c->Resume();
    };
    home.m_onClick = [self] {
        if (PauseOverlay* c = self.Get()) c->Home();
    };
}

// Near the bottom, over the joystick's usual spot, on a canvas of its own over every popup: a
// short-lived notice that takes no touches.
void BuildSaveNotice() {
    GameObject& canvasObject = GameObject::Create("SaveNoticeCanvas");
    canvasObject.AddComponent<engine::UICanvas>().m_sortOrder = SaveNotice::kSortOrder;
    GameObject& panel = Node("SaveNotice", canvasObject);
    Place(panel, {0.5f, 1}, {0.5f, 1}, {0, -180}, {1000, 190});
    Image(panel, kHudPill, Color{0.62f, 0.12f, 0.1f, 0.96f});
    GameObject& text = Node("SaveNoticeText", panel);
    StretchBetween(text, 50, 50);
    UILabel& label = Label(text, "", 44, TextAlign::Center, Color::White());
    label.m_wrap = true;
    panel.SetActive(false);
    auto& notice = canvasObject.AddComponent<SaveNotice>();
    notice.m_panel = &panel;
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
    BuildPauseOverlay(pauseCanvas);
    BuildSaveNotice();
    p_world.EndConstruction();
}

}  // namespace Tarvo
