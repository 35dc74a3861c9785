// The pause card, laid out: a column of the title, Resume, Home and the line that says what Home
// does, on a dark panel that is as tall as its rows and shrinks as a whole where the window is too
// short for it.
#include "game/hud/HudArt.h"
#include "game/hud/KeepOffTag.h"
#include "game/hud/PauseOverlay.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/presentation/LaidUi.h"
#include "game/presentation/Palette.h"
#include "game/presentation/UiArt.h"

// Box descriptions name only what differs from the defaults in BoxDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace LaidUi;

int Half(float p_v) {
    return static_cast<int>(p_v * 0.5f);
}

// A pill button of the card: at least p_size, its label clear of the round ends and above the lip;
// the face and the focus ring follow whatever size it is laid out at.
engine::UIButton& CardButton(GameObject& p_parent, const char* p_name, const char* p_key, Vec2 p_size,
                             Color p_color, Color p_ink) {
    UILayout& box = Box(p_parent, p_name, {kFit, p_size.y});
    box.m_minSize = p_size;
    box.m_flow = engine::LayoutFlow::Row;
    box.m_justify = engine::LayoutAlign::Center;
    box.m_padding = {24, 0, 24, p_size.y * 0.08f};
    box.m_roundEnds = true;
    GameObject& root = box.gameObject();
    GameObject& face = Node("Face", root);
    face.AddComponent<engine::UIRect>().Stretch();
    engine::UIImage& faceImage =
        Image(face, UiArt::Box(Half(p_size.x), Half(p_size.y), Half(p_size.y * 0.5f), true).c_str(), p_color);
    GameObject& focus = Node("Focus", root);
    focus.AddComponent<engine::UIRect>().Stretch(-18);
    const Vec2 ring = p_size + Vec2{36, 36};
    Image(focus, UiArt::Ring(Half(ring.x), Half(ring.y), Half(ring.y * 0.5f), 5).c_str(), Color::White());
    focus.SetActive(false);
    const std::string label = std::string(p_name) + "Label";
    KeyLabel(Box(root, label, {.minFontSize = 40}).gameObject(), p_key, 64, p_ink).m_shadow = false;
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    return button;
}

// Resume (the main action, also Enter, Space and Esc) over Home and its line; the tutorial hides
// the group with Home.
GameObject& CardButtons(GameObject& p_panel, PauseOverlay& p_card) {
    UILayout& buttons = Box(p_panel, "PauseButtons", {kFill, kFit});
    buttons.m_flow = engine::LayoutFlow::Column;
    buttons.m_spacing = 32;
    engine::UIButton& resume = CardButton(buttons.gameObject(), "PauseResume", keys::kPauseResume, {560, 170},
                                          Palette::kAccent, Palette::kAccentInk);
    resume.m_defaultFocus = true;
    resume.m_cancel = true;
    UILayout& leave = Box(buttons.gameObject(), "PauseHomeGroup", {kFill, kFit});
    leave.m_flow = engine::LayoutFlow::Column;
    leave.m_spacing = 16;
    engine::UIButton& home = CardButton(leave.gameObject(), "PauseHome", keys::kPauseHome, {460, 140},
                                        Palette::kCalm, Palette::kCalmInk);
    KeyLabel(
        Box(leave.gameObject(), "PauseLeaveNote", {.size = {kFill, kFit}, .minFontSize = 32}).gameObject(),
        keys::kPauseLeave, 40, Color{1, 1, 1, 0.85f});
    engine::Ref<PauseOverlay> self = &p_card;
    resume.m_onClick = [self] {
        if (PauseOverlay* c = self.Get()) c->Resume();
    };
    home.m_onClick = [self] {
        if (PauseOverlay* c = self.Get()) c->Home();
    };
    p_card.m_home = &leave.gameObject();
    return buttons.gameObject();
}

}  // namespace

// A dimmed screen that takes every touch, the card, and the 3-2-1 in the buttons' place while the
// match counts back in.
GameObject& BuildPauseOverlay(GameObject& p_canvas) {
    GameObject& overlay = Node("PauseOverlay", p_canvas);
    overlay.AddComponent<engine::UIRect>().Stretch();
    Image(overlay, "", Color{0, 0, 0, 0.45f});
    overlay.AddComponent<engine::UIRaycastTarget>();
    UILayout& frame = LaidScreen(overlay, "PauseLayout");
    frame.m_padding = engine::LayoutEdges::All(24);
    UILayout& panel = Box(frame.gameObject(), "PausePanel", {820, kFit});
    panel.m_fitScale = true;
    panel.m_flow = engine::LayoutFlow::Column;
    panel.m_spacing = 28;
    panel.m_padding = {50, 44, 50, 50};
    Image(panel.gameObject(), UiArt::Box(410, 450, 32, false).c_str(), Palette::kHudInk);
    KeyLabel(Box(panel.gameObject(), "PauseTitle", {.size = {kFill, kFit}, .minFontSize = 64}).gameObject(),
             keys::kHudPaused, 96, Color::White());
    UILayout& countdown = Box(panel.gameObject(), "PauseCountdown", {kFill, kFit});
    engine::UILabel& count =
        Label(countdown.gameObject(), "", 300, Color::White(), engine::TextAlign::Center);
    countdown.gameObject().SetActive(false);

    auto& card = p_canvas.AddComponent<PauseOverlay>();
    card.m_buttons = &CardButtons(panel.gameObject(), card);
    card.m_overlay = &overlay;
    card.m_countdown = &count;
    // Low, where the thumb is and clear of the board and the clock at the top; above or beside the
    // player's tag rather than over it.
    auto& keep = overlay.AddComponent<KeepOffTag>();
    keep.m_sign = panel.gameObject().GetComponent<engine::UIRect>();
    keep.m_heights = {1, 0.5f, 0};
    keep.m_sides = {1, 0};  // the far side from the board first
    overlay.SetActive(false);
    return panel.gameObject();
}

}  // namespace Tarvo
