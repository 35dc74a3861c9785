// The HUD's building blocks: plain nodes for the art inside a pill (placed on the pill, scaled with
// it) and laid-out boxes for where the pills go (engine/ui/Layout.h). Sizes are reference pixels of
// the 1080 x 1920 screen.
#pragma once

#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace Tarvo::HudBoxes {

using engine::UILayout;
inline constexpr float kFit = UILayout::kFit;
inline constexpr float kFill = UILayout::kFill;

engine::GameObject& Node(const char* p_name, engine::GameObject& p_parent);
// A rect with one anchor point (a fraction of the parent), a pivot, an offset and a size.
engine::UIRect& Place(engine::GameObject& p_go, engine::Vec2 p_anchor, engine::Vec2 p_pivot,
                      engine::Vec2 p_position, engine::Vec2 p_size);
engine::UIImage& Image(engine::GameObject& p_go, const char* p_texture, engine::Color p_color);
engine::UILabel& Label(engine::GameObject& p_go, const char* p_text, float p_size, engine::TextAlign p_align,
                       engine::Color p_color);

// A node with a rect and a layout box of p_size (fixed per axis above 0, kFit or kFill).
UILayout& Box(engine::GameObject& p_parent, const char* p_name, engine::Vec2 p_size = {kFit, kFit});
// The top box of a laid-out layer over the safe area; p_parent spans the screen. Free: its
// children are anchored to it.
UILayout& Root(engine::GameObject& p_parent, const char* p_name);
// A laid-out text (across its parent unless p_box says otherwise) showing a language key's text: p_size down
// to p_minSize on one line, then wrapped at word breaks.
engine::UILabel& KeyText(engine::GameObject& p_parent, const char* p_name, const char* p_key, float p_size,
                         float p_minSize, engine::Color p_color, engine::Vec2 p_box = {kFill, kFit});

}  // namespace Tarvo::HudBoxes
