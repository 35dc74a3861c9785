// Popups laid out by the layout layer instead of by positions: a window is a column of rows (a
// title, body text, a switch row, buttons) inside a panel of a fixed width that is as tall as its
// rows, centred in the safe area and laid out smaller when the screen is too short for it (a
// phone held sideways). The pieces keep the look of MenuUi: the same panel, pills and type.
//
//     GameObject& panel = PopupLayout::Window(root, {.name = "Card"});
//     PopupLayout::Line(panel, "Body", 44).m_text = "…";
//     PopupLayout::Button(panel, {.name = "Ok", .labelKey = keys::kButtonOk});
#pragma once

#include <string>

#include "engine/ui/Layout.h"
#include "game/menus/MenuUi.h"

namespace Tarvo::PopupLayout {

struct WindowDesc {
    float width = 960;   // the panel, layout units (reference pixels on a phone)
    float spacing = 36;  // between rows
    engine::LayoutEdges padding{60, 60, 60, 64};
    int sortOrder = 20;  // the window's canvas among the others
    bool panel = true;   // false: the rows stand on the backdrop with no panel behind them
};
// p_root gets the canvas, the dimmed backdrop and the panel growing in (MenuUi::PopupRoot); the
// panel, returned, is the column the rows go in.
engine::GameObject& Window(engine::GameObject& p_root, const WindowDesc& p_desc);

// A box with a UILayout (fixed size per axis above 0, UILayout::kFit or kFill); p_go gets a UIRect
// if it has none.
engine::UILayout& Box(engine::GameObject& p_go, engine::Vec2 p_size = {});
// A group of rows (p_flow Column) or a row of boxes (Row) across its parent.
engine::UILayout& Group(engine::GameObject& p_go, engine::LayoutFlow p_flow, float p_spacing);

// A text across its parent: as tall as its lines, shrinking by whole words to p_minSize
// (reference pixels; 0: the layout's floor) before it wraps, or wrapping first for body text.
engine::UILabel& Line(engine::GameObject& p_parent, const std::string& p_name, float p_size,
                      engine::Color p_color = MenuUi::kPanelInk,
                      engine::TextAlign p_align = engine::TextAlign::Center, bool p_body = false);
// Line() showing a language key's text, written again when the language changes.
engine::UILabel& KeyLine(engine::GameObject& p_parent, const std::string& p_name, const char* p_key,
                         float p_size, engine::TextAlign p_align = engine::TextAlign::Center,
                         bool p_body = false);

// A window's title in white on a calm ribbon of p_size with its lip, as the first row.
engine::UILabel& Ribbon(engine::GameObject& p_parent, const std::string& p_text, engine::Vec2 p_size,
                        float p_fontSize);

// MenuUi::Button as a box of p_desc.size: its icon and label in a row that keeps clear of the
// round ends and above the lip, the label shrinking by whole words and then wrapping. p_desc's
// anchor and position are not used.
engine::UIButton& Button(engine::GameObject& p_parent, const MenuUi::ButtonDesc& p_desc);

}  // namespace Tarvo::PopupLayout
