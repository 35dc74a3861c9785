// Building blocks of the menus and popups, in one look: rounded panels, pill buttons with a lip,
// labels with a soft shadow, icons; all laid out on the 1080 x 1920 reference screen. Textures are
// drawn only when the scene is watched (SetArt); headless runs build the same tree without them.
#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/math/Color.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/Palette.h"

namespace Tarvo::MenuUi {

// The palette (game/presentation/Palette.h), under the names the screens use.
inline constexpr engine::Color kAccent = Palette::kAccent;
inline constexpr engine::Color kAccentInk = Palette::kAccentInk;
inline constexpr engine::Color kCalm = Palette::kCalm;
inline constexpr engine::Color kCalmInk = Palette::kCalmInk;
inline constexpr engine::Color kPanel = Palette::kPanel;
inline constexpr engine::Color kPanelInk = Palette::kPanelInk;
inline constexpr engine::Color kPanelSoft = Palette::kPanelSoft;
inline constexpr engine::Color kAlert = Palette::kAlert;

void SetArt(bool p_draw);
[[nodiscard]] bool Art();

engine::GameObject& Node(const std::string& p_name, engine::GameObject& p_parent);
// One anchor point (fraction of the parent), pivot, offset and size, reference pixels.
engine::UIRect& Place(engine::GameObject& p_go, engine::Vec2 p_anchor, engine::Vec2 p_pivot,
                      engine::Vec2 p_position, engine::Vec2 p_size);
engine::UIRect& Fill(engine::GameObject& p_go, float p_inset = 0);
engine::UIImage& Image(engine::GameObject& p_go, const std::string& p_texture, engine::Color p_color);
engine::UILabel& Text(engine::GameObject& p_go, const std::string& p_text, float p_size,
                      engine::Color p_color, engine::TextAlign p_align = engine::TextAlign::Center);
// The text for a language key in the current language.
[[nodiscard]] std::string Localized(const char* p_key);
// Text() showing a key's text ("[X]" filled with p_value when given), written again whenever the
// player picks another language.
engine::UILabel& KeyText(engine::GameObject& p_go, const char* p_key, float p_size, engine::Color p_color,
                         engine::TextAlign p_align = engine::TextAlign::Center,
                         const std::string& p_value = {});

// A rounded box texture for a rect of p_size reference pixels (drawn at half size).
std::string BoxArt(engine::Vec2 p_size, float p_radius, bool p_lip);
std::string IconArt(const std::string& p_icon);

struct ButtonDesc {
    std::string name;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{520, 170};
    engine::Color color = kAccent;
    engine::Color ink = kAccentInk;
    std::string label;
    std::string labelKey;  // a text key instead of label: the label follows language changes
    float fontSize = 64;
    std::string icon;        // UiArt icon name; empty for none
    bool iconAbove = false;  // icon over the label (square buttons) instead of before it
    float radius = -1;       // corner radius; below 0: half the height (a pill)
};
// A pill button: face with its lip, focus ring, icon and label. Under a laid-out box (see below)
// it is laid out too: anchor and position are not used, size is its smallest size and its label
// keeps clear of the round ends, shrinking or growing the button as its text asks.
engine::UIButton& Button(engine::GameObject& p_parent, const ButtonDesc& p_desc);
// A button's label; null for an icon-only button.
[[nodiscard]] engine::UILabel* ButtonLabel(engine::UIButton& p_button);
// A square icon button for a screen's corner (settings, privacy, back, home): calm unless told.
engine::UIButton& CornerButton(engine::GameObject& p_parent, const std::string& p_name, engine::Vec2 p_anchor,
                               engine::Vec2 p_position, const std::string& p_icon,
                               engine::Color p_color = kCalm, engine::Color p_ink = kCalmInk);

// A screen's or a panel's title: one line of white on a calm ribbon with its lip, hung from the
// parent's top edge.
struct RibbonDesc {
    std::string name = "Ribbon";
    std::string titleName = "Title";
    engine::Vec2 position;            // the ribbon's centre from the parent's top centre
    engine::Vec2 size{700, 150};      // the ribbon; its corners are round to half its height
    engine::Vec2 titleInset{40, 40};  // the title's box is the ribbon's less this
    float titleLift = -6;             // the title sits above the lip
    std::string text;
    float fontSize = 76;
};
engine::UILabel& Ribbon(engine::GameObject& p_parent, const RibbonDesc& p_desc);

// A popup's root: its own canvas over everything, a dimmed backdrop that takes every touch, and a
// centred panel that grows in with a small overshoot. Returns the panel.
engine::GameObject& PopupRoot(engine::GameObject& p_root, engine::Vec2 p_panelSize, bool p_panel = true);

// --- Laid-out screens (engine/ui/Layout.h) -----------------------------------------------------
// A screen is a tree of boxes described by their order, size and alignment, never a position; the
// layout places them on every screen size and language. Sizes are 1080 x 1920 reference pixels,
// UILayout::kFit (as big as the content) or UILayout::kFill (the room the parent leaves).
using engine::LayoutAlign;
using engine::LayoutFlow;
using engine::UILayout;
inline constexpr float kFit = UILayout::kFit;
inline constexpr float kFill = UILayout::kFill;

// A node with a rect and a layout box.
UILayout& Box(engine::GameObject& p_parent, const std::string& p_name, engine::Vec2 p_size = {kFit, kFit});
// A box stacking its laid-out children one after another.
UILayout& Stack(engine::GameObject& p_parent, const std::string& p_name, LayoutFlow p_flow, float p_spacing,
                engine::Vec2 p_size = {kFit, kFit});
// A text box following a language key: shrinks to fit (to p_minSize, 0: UI.md's floor), then wraps.
engine::UILabel& BoxText(engine::GameObject& p_parent, const std::string& p_name, const char* p_key,
                         float p_size, engine::Color p_color, engine::Vec2 p_box = {kFit, kFit},
                         engine::TextAlign p_align = engine::TextAlign::Center, float p_minSize = 0);
// A row of a list of settings: the name (a key's text) on the left, taking what the control
// leaves it; add the control (a switch, a button) to the returned row, on the right.
engine::GameObject& NamedRow(engine::GameObject& p_parent, const char* p_key, float p_fontSize = 54);
// The top box of a laid-out screen, over the safe area; p_parent must span the screen. Its
// children are anchored to it (m_anchor) unless it is given a flow.
UILayout& LaidScreen(engine::GameObject& p_parent, const std::string& p_name);
// PopupRoot for a laid-out popup: a panel p_width wide and as tall as its content, centred in the
// safe area and shrunk as a whole where it would not fit. Returns the panel's body, a Column under
// the panel's ribbon (Ribbon(panel, ...) hangs it from the panel's top edge): `p_panel` is set
// to the panel.
engine::GameObject& LaidPopup(engine::GameObject& p_root, float p_width,
                              engine::GameObject** p_panel = nullptr);

}  // namespace Tarvo::MenuUi
