// Building blocks of the screens laid out by rules (engine/ui/Layout.h) in the look of MenuUi:
// every size here is in layout units (reference pixels times the screen's short side over 1080),
// and a part that is not laid out (a face, a shadow, a focus ring) stretches over its box, so a
// button or a panel is drawn whatever size the layout gives it.
//
//     GameObject& screen = LaidScreen(layer, "CollectionScreen");           // the safe area
//     Lay(screen, {.flow = engine::LayoutFlow::Column, .spacing = 30});
//     LaidButton(screen, {.name = "PlayButton", .size = {700, 230}, .label = ...});
#pragma once

#include <string>

#include "engine/ui/Layout.h"
#include "game/menus/MenuUi.h"

namespace Tarvo::LaidUi {

// The fields of a UILayout a description sets; the rest keep UILayout's defaults.
struct Box {
    engine::Vec2 size{engine::UILayout::kFit, engine::UILayout::kFit};
    engine::Vec2 minSize, maxSize;
    engine::LayoutEdges padding;
    engine::LayoutFlow flow = engine::LayoutFlow::Free;
    float spacing = 0;
    engine::LayoutAlign justify = engine::LayoutAlign::Start;
    engine::LayoutAlign align = engine::LayoutAlign::Center;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset;
    bool fitScale = false;
};
// Gives p_go a rect (when it has none) and a UILayout set from p_box.
engine::UILayout& Lay(engine::GameObject& p_go, const Box& p_box);
// A laid node under p_parent.
engine::GameObject& LaidNode(const std::string& p_name, engine::GameObject& p_parent, const Box& p_box);

// The root of a screen: a column over the whole safe area, laid out again whenever the window, the
// safe area, a text or the set of shown parts changes. p_parent must span the window.
engine::GameObject& LaidScreen(engine::GameObject& p_parent, const std::string& p_name, float p_spacing,
                               engine::LayoutEdges p_padding);
// A box that takes what its stack leaves and fits its one child into it, shrinking the child's
// whole subtree when it does not fit (a tall body in a landscape window). Returns the child.
engine::GameObject& FittedBody(engine::GameObject& p_parent, const std::string& p_name, const Box& p_body);

// A rounded panel with its soft shadow; its children go on it.
engine::GameObject& LaidPanel(engine::GameObject& p_parent, const std::string& p_name, const Box& p_box,
                              engine::Color p_color, float p_radius);
// One laid text: p_size is its largest size, p_minSize the floor it shrinks to before wrapping.
engine::UILabel& LaidText(engine::GameObject& p_parent, const std::string& p_name, const std::string& p_text,
                          float p_size, engine::Color p_color, float p_minSize = 0);
// A pill button of ButtonDesc's look (its size in layout units) whose icon and label are laid out
// in a row clear of its round ends and above its lip; the label shrinks to fit.
engine::UIButton& LaidButton(engine::GameObject& p_parent, const MenuUi::ButtonDesc& p_desc);
// A title in white on a calm pill with its lip, as wide as the title between a minimum and a
// maximum (a long one shrinks).
engine::UILabel& LaidRibbon(engine::GameObject& p_parent, const std::string& p_text, float p_height,
                            float p_fontSize);
// A popup's root as MenuUi::PopupRoot makes it (its own canvas, a backdrop that takes every touch, a
// panel that grows in), the panel laid out as p_panel says in the safe area's centre, smaller when
// it does not fit. Returns the panel.
engine::GameObject& LaidPopupRoot(engine::GameObject& p_root, const Box& p_panel);
// A screen's title on a calm ribbon, between a back button and an equal space, so the title
// stays centred.
struct HeaderParts {
    engine::UIButton& back;
    engine::UILabel& title;
};
HeaderParts LaidHeader(engine::GameObject& p_parent, const std::string& p_title);

// Stacks its box's children in a Column on a screen taller than wide and in a Row otherwise.
class FlowByAspect final : public engine::Component {
public:
    engine::Ref<engine::UILayoutRoot> m_root;
    // Wide from this width over height up.
    float m_wideFrom = 1;

    [[nodiscard]] static engine::LayoutFlow FlowFor(int p_w, int p_h, float p_wideFrom);

protected:
    void Awake() override { Update(); }
    void Update() override;
};

}  // namespace Tarvo::LaidUi
