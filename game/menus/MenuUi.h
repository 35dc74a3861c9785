// The menus' and popups' look, built from LaidUi's boxes (game/presentation/LaidUi.h): rounded
// panels, pill buttons with a lip, ribbons, popups over a dimmed backdrop. MenuUi holds LaidUi's
// names too, so a screen says `using namespace MenuUi;` and builds with both.
#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/math/Color.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/LaidUi.h"
#include "game/presentation/Palette.h"

namespace Tarvo::MenuUi {

using namespace LaidUi;  // NOLINT(google-build-using-namespace): MenuUi extends LaidUi

// The palette (game/presentation/Palette.h), under the names the screens use.
inline constexpr engine::Color kAccent = Palette::kAccent;
inline constexpr engine::Color kAccentInk = Palette::kAccentInk;
inline constexpr engine::Color kCalm = Palette::kCalm;
inline constexpr engine::Color kCalmInk = Palette::kCalmInk;
inline constexpr engine::Color kPanel = Palette::kPanel;
inline constexpr engine::Color kPanelInk = Palette::kPanelInk;
inline constexpr engine::Color kPanelSoft = Palette::kPanelSoft;
inline constexpr engine::Color kAlert = Palette::kAlert;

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
    // Under a laid-out box: exactly size, its icon and label in a row clear of the round ends
    // (the label shrinking to fit), instead of growing as its text asks.
    bool fixed = false;
};
// A pill button: face with its lip, focus ring, icon and label. Under a laid-out box it is laid
// out too: anchor and position are not used, size is its smallest size (or its size, fixed) and
// its label keeps clear of the round ends, shrinking or growing the button as its text asks.
engine::UIButton& Button(engine::GameObject& p_parent, const ButtonDesc& p_desc);
// A button's label; null for an icon-only button.
[[nodiscard]] engine::UILabel* ButtonLabel(engine::UIButton& p_button);
// A square icon button for a screen's corner (settings, privacy, back, home): calm unless told.
engine::UIButton& CornerButton(engine::GameObject& p_parent, const std::string& p_name, engine::Vec2 p_anchor,
                               engine::Vec2 p_position, const std::string& p_icon,
                               engine::Color p_color = kCalm, engine::Color p_ink = kCalmInk);

// A screen's or a panel's title: one line of white on a calm ribbon with its lip. On a free
// parent it hangs from the parent's top edge; in a stack it is one more row, as fit says.
enum class RibbonFit {
    Grow,     // at least size, as wide as its title asks
    Fixed,    // exactly size, the title shrinking and then wrapping (a popup window's first row)
    Between,  // size.y tall and 560 to 760 wide as the title asks; a long one shrinks
};
struct RibbonDesc {
    std::string name = "Ribbon";
    std::string titleName = "Title";
    engine::Vec2 position;            // the ribbon's centre from the parent's top centre
    engine::Vec2 size{700, 150};      // the ribbon; its corners are round to half its height
    engine::Vec2 titleInset{40, 40};  // the title's box is the ribbon's less this
    float titleLift = -6;             // the title sits above the lip
    std::string text;
    float fontSize = 76;
    RibbonFit fit = RibbonFit::Grow;
};
engine::UILabel& Ribbon(engine::GameObject& p_parent, const RibbonDesc& p_desc);

// A popup's root: its own canvas over everything, a dimmed backdrop that takes every touch, and a
// centred panel that grows in with a small overshoot. Returns the panel.
engine::GameObject& PopupRoot(engine::GameObject& p_root, engine::Vec2 p_panelSize, bool p_panel = true);

// A row of a list of settings: the name (a key's text) on the left, taking what the control
// leaves it; add the control (a switch, a button) to the returned row, on the right.
engine::GameObject& NamedRow(engine::GameObject& p_parent, const char* p_key, float p_fontSize = 54);
// A rounded panel with its soft shadow, laid out as p_box says; its children go on it.
engine::GameObject& Panel(engine::GameObject& p_parent, const std::string& p_name, const BoxDesc& p_box,
                          engine::Color p_color, float p_radius);
// A screen's title on a calm ribbon, between a back button and an equal space, so the title
// stays centred.
struct HeaderParts {
    engine::UIButton& back;
    engine::UILabel& title;
};
HeaderParts Header(engine::GameObject& p_parent, const std::string& p_title);

// --- Laid-out popups: PopupRoot's canvas, backdrop and growing panel, the panel laid out in the
// safe area and shrunk as a whole where it would not fit (a phone held sideways).
// A window: a column of rows (a title, body text, a switch row, buttons) in a panel of a fixed
// width that is as tall as its rows, its art drawn again for the size it is laid out at.
struct WindowDesc {
    float width = 960;   // the panel, layout units (reference pixels on a phone)
    float spacing = 36;  // between rows
    engine::LayoutEdges padding{60, 60, 60, 64};
    int sortOrder = 20;  // the window's canvas among the others
    bool panel = true;   // false: the rows stand on the backdrop with no panel behind them
};
// Returns the panel, the column the rows go in.
engine::GameObject& Window(engine::GameObject& p_root, const WindowDesc& p_desc);
// A panel laid out as p_panel says (its art drawn for the largest panel), in the safe area's
// centre less a margin. Returns the panel.
engine::GameObject& PanelPopup(engine::GameObject& p_root, const BoxDesc& p_panel);
// PopupRoot for a laid-out popup: a panel p_width wide and as tall as its content, centred in the
// safe area and shrunk as a whole where it would not fit. Returns the panel's body, a Column under
// the panel's ribbon (Ribbon(panel, ...) hangs it from the panel's top edge): `p_panel` is set
// to the panel.
engine::GameObject& LaidPopup(engine::GameObject& p_root, float p_width,
                              engine::GameObject** p_panel = nullptr);

}  // namespace Tarvo::MenuUi
