// The one vocabulary every screen is built with, the HUD's as well as the menus': nodes, rects,
// images and texts, and the boxes of the layout layer (engine/ui/Layout.h) that place them by
// rules instead of positions. The menus' look (pills, ribbons, panels, popups) is built from
// these in game/menus/MenuUi.h.
//
// A screen is a tree of boxes described by their order, size and alignment, never a position; the
// layout places them on every screen size and language. Sizes are layout units (1080 x 1920
// reference pixels times the screen's short side over 1080), kFit (as big as the content) or
// kFill (the room the parent leaves). A part that is not laid out (a face, a shadow, a focus
// ring) keeps its rect: stretch it over its box (Fill) and it is drawn whatever size the box gets.
//
//     UILayout& screen = LaidScreen(layer, "Settings", 30, LayoutEdges::All(32));  // a column
//     UILayout& row = Stack(screen.gameObject(), "Row", LayoutFlow::Row, 24, {kFill, kFit});
//     BoxText(row.gameObject(), "Title", keys::kTitle, 96, Palette::kPanelInk, {kFill, kFit});
//     Box(screen.gameObject(), "Gap", {.size = {kFill, 40}});
//
// Textures are drawn only when the scene is watched (SetArt); headless runs build the same tree
// without them.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "game/presentation/Palette.h"

namespace Tarvo::LaidUi {

using engine::LayoutAlign;
using engine::LayoutEdges;
using engine::LayoutFlow;
using engine::UILayout;
inline constexpr float kFit = UILayout::kFit;
inline constexpr float kFill = UILayout::kFill;

// Whether textures are made (a watched scene) or left empty (a headless run).
void SetArt(bool p_draw);
[[nodiscard]] bool Art();

// --- Plain parts -------------------------------------------------------------------------------
engine::GameObject& Node(const std::string& p_name, engine::GameObject& p_parent);
// One anchor point (fraction of the parent), pivot, offset and size, reference pixels.
engine::UIRect& Place(engine::GameObject& p_go, engine::Vec2 p_anchor, engine::Vec2 p_pivot,
                      engine::Vec2 p_position, engine::Vec2 p_size);
// A rect over the whole parent, p_inset in from each edge (out when below 0).
engine::UIRect& Fill(engine::GameObject& p_go, float p_inset = 0);
engine::UIImage& Image(engine::GameObject& p_go, const std::string& p_texture, engine::Color p_color);
// A label as the engine draws it by default: one line, a soft shadow.
engine::UILabel& Label(engine::GameObject& p_go, const std::string& p_text, float p_size,
                       engine::Color p_color, engine::TextAlign p_align = engine::TextAlign::Center);
// Label() in the menus' type: wrapped, and a shadow only under light ink.
engine::UILabel& Text(engine::GameObject& p_go, const std::string& p_text, float p_size,
                      engine::Color p_color, engine::TextAlign p_align = engine::TextAlign::Center);
// The text for a language key in the current language.
[[nodiscard]] std::string Localized(const char* p_key);
// Text() showing a key's text ("[X]" filled with p_value when given), written again whenever the
// player picks another language.
engine::UILabel& KeyText(engine::GameObject& p_go, const char* p_key, float p_size, engine::Color p_color,
                         engine::TextAlign p_align = engine::TextAlign::Center,
                         const std::string& p_value = {});
// Label() following a key the same way.
engine::UILabel& KeyLabel(engine::GameObject& p_go, const char* p_key, float p_size, engine::Color p_color);

// A rounded box texture for a rect of p_size reference pixels (drawn at half size).
std::string BoxArt(engine::Vec2 p_size, float p_radius, bool p_lip);
std::string IconArt(const std::string& p_icon);

// --- Laid-out boxes ----------------------------------------------------------------------------
// The fields of a UILayout a box sets; the rest keep UILayout's defaults.
struct BoxDesc {
    engine::Vec2 size{kFit, kFit};
    engine::Vec2 minSize, maxSize;
    LayoutEdges padding;
    LayoutFlow flow = LayoutFlow::Free;
    float spacing = 0;
    LayoutAlign justify = LayoutAlign::Start;
    LayoutAlign align = LayoutAlign::Center;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset;
    bool fitScale = false;
    bool roundEnds = false;
    float minFontSize = 0;
};
// Gives p_go a rect (when it has none) and a UILayout set from p_box.
UILayout& Lay(engine::GameObject& p_go, const BoxDesc& p_box);
// A new node under p_parent with a rect and a layout box, of p_size or as p_box says.
UILayout& Box(engine::GameObject& p_parent, const std::string& p_name, engine::Vec2 p_size = {kFit, kFit});
UILayout& Box(engine::GameObject& p_parent, const std::string& p_name, const BoxDesc& p_box);
// A box stacking its laid-out children one after another.
UILayout& Stack(engine::GameObject& p_parent, const std::string& p_name, LayoutFlow p_flow, float p_spacing,
                engine::Vec2 p_size = {kFit, kFit});
// A text box following a language key: p_size shrinks to fit (to p_minSize, 0: UI.md's floor) on
// one line, then wraps.
engine::UILabel& BoxText(engine::GameObject& p_parent, const std::string& p_name, const char* p_key,
                         float p_size, engine::Color p_color, engine::Vec2 p_box = {kFit, kFit},
                         engine::TextAlign p_align = engine::TextAlign::Center, float p_minSize = 0);
// One laid text on one line: p_size is its largest size, p_minSize the floor it shrinks to.
engine::UILabel& LaidText(engine::GameObject& p_parent, const std::string& p_name, const std::string& p_text,
                          float p_size, engine::Color p_color, float p_minSize = 0);

// A text across its parent: as tall as its lines, shrinking by whole words to p_minSize (0: the
// layout's floor) before it wraps, or wrapping first for body text (p_body). Line follows a key.
engine::UILabel& Line(engine::GameObject& p_parent, const std::string& p_name, float p_size,
                      engine::Color p_color = Palette::kPanelInk,
                      engine::TextAlign p_align = engine::TextAlign::Center, bool p_body = false);
engine::UILabel& KeyLine(engine::GameObject& p_parent, const std::string& p_name, const char* p_key,
                         float p_size, engine::TextAlign p_align = engine::TextAlign::Center,
                         bool p_body = false);

// The top box of a laid-out screen or layer, over the safe area, laid out again whenever the
// window, the safe area, a text or the set of shown parts changes; p_parent must span the window.
// Free (its children anchored to it) unless it is given a flow; the second form is a column.
UILayout& LaidScreen(engine::GameObject& p_parent, const std::string& p_name);
UILayout& LaidScreen(engine::GameObject& p_parent, const std::string& p_name, float p_spacing,
                     LayoutEdges p_padding);
// A box that takes what its stack leaves and fits its one child into it, shrinking the child's
// whole subtree when it does not fit (a tall body in a landscape window). Returns the child.
UILayout& FittedBody(engine::GameObject& p_parent, const std::string& p_name, const BoxDesc& p_body);

// Stacks its box's children in a Column on a screen taller than wide and in a Row otherwise.
class FlowByAspect final : public engine::Component {
public:
    engine::Ref<engine::UILayoutRoot> m_root;
    // Wide from this width over height up.
    float m_wideFrom = 1;

    [[nodiscard]] static LayoutFlow FlowFor(int p_w, int p_h, float p_wideFrom);

protected:
    void Awake() override { Update(); }
    void Update() override;
};

}  // namespace Tarvo::LaidUi
