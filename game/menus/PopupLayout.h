// The old names of a few popup pieces, kept for the developer panel until it is built with
// MenuUi's and LaidUi's own names; build anything new with those.
#pragma once

#include "game/menus/MenuUi.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
namespace Tarvo::PopupLayout {

inline engine::UILayout& Box(engine::GameObject& p_go, engine::Vec2 p_size = {}) {
    return LaidUi::Lay(p_go, {.size = p_size});
}
inline engine::UILayout& Group(engine::GameObject& p_go, engine::LayoutFlow p_flow, float p_spacing) {
    return LaidUi::Lay(p_go, {.size = {LaidUi::kFill, LaidUi::kFit}, .flow = p_flow, .spacing = p_spacing});
}
using LaidUi::Line;
using MenuUi::Button;

}  // namespace Tarvo::PopupLayout
#pragma GCC diagnostic pop
