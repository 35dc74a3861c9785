/*
 * Builds popup windows from layout nodes and MenuUi pieces. Window makes a safe-area frame with
 * the panel column inside it and returns the panel, under which a caller adds rows with Line,
 * KeyLine, Ribbon and Button. Those get their layout through Box, so the panel's final height
 * comes from its rows. PanelArt then checks the panel each frame and redraws its face and shadow
 * when the laid-out size has changed.
 */
#include "game/menus/PopupLayout.h"

#include <cmath>

#include "game/hud/HudFitLabel.h"
#include "game/localisation/Localize.h"

namespace Tarvo::PopupLayout {
namespace {

using engine::GameObject;
using engine::LayoutFlow;
using engine::UILayout;
using engine::Vec2;

constexpr float kPanelRadius = 64;

// A rect over its parent moved by p_offset and grown by p_grow (reference pixels).
void Over(GameObject& p_go, Vec2 p_offset, float p_grow) {
    // Button passes in parts that MenuUi has already made and that may carry a rect, while Window
    // passes new nodes. Looking first keeps it to one UIRect per object.
    auto* existing = p_go.GetComponent<engine::UIRect>();
    auto& rect = existing ? *existing : p_go.AddComponent<engine::UIRect>();
    rect.m_pivot = {0.5f, 0.5f};
    // The anchors span the parent, so the rect follows its size and the size delta is added on
    // top. With the pivot in the centre, a grow of 12 is 6 on each side.
    rect.m_anchorMin = {0, 0};
    rect.m_anchorMax = {1, 1};
    rect.m_anchoredPosition = p_offset;
    rect.m_sizeDelta = {p_grow, p_grow};
}

// The panel is as tall as its rows: its face and shadow are drawn again for the size it was laid
// out at, so the round corners stay round.
class PanelArt final : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_panel;
    engine::Ref<engine::UIImage> m_face, m_shadow;

protected:
    void LateUpdate() override {
        const engine::UIRect* panel = m_panel.Get();
        // The size is not recorded while there is no art, so the drawing is tried again next
        // frame.
        if (!panel || !MenuUi::Art()) return;
        // Rounding keeps a tiny shift from causing a redraw: 639.6 and 640.3 both count as 640.
        const Vec2 size{std::round(panel->m_sizeDelta.x), std::round(panel->m_sizeDelta.y)};
        if (size.x == _drawn.x && size.y == _drawn.y) return;
        _drawn = size;
        if (engine::UIImage* face = m_face.Get()) face->m_texture = MenuUi::BoxArt(size, kPanelRadius, false);
        if (engine::UIImage* shadow = m_shadow.Get())
            shadow->m_texture = MenuUi::BoxArt(size, kPanelRadius, false);
    }

private:
    Vec2 _drawn;
};

}  // namespace

UILayout& Box(GameObject& p_go, Vec2 p_size) {
    if (!p_go.GetComponent<engine::UIRect>()) p_go.AddComponent<engine::UIRect>();
    // Call Box once per object: the rect is looked up first, but the layout is added without
    // looking.
    auto& box = p_go.AddComponent<UILayout>();
    box.m_size = p_size;
    return box;
}

UILayout& Group(GameObject& p_go, LayoutFlow p_flow, float p_spacing) {
    UILayout& box = Box(p_go, {UILayout::kFill, UILayout::kFit});
    box.m_flow = p_flow;
    box.m_spacing = p_spacing;
    return box;
}

GameObject& Window(GameObject& p_root, const WindowDesc& p_desc) {
    // The height given here is only a starting value; kFit on the column below replaces it with
    // the height of the rows.
    GameObject& panel = MenuUi::PopupRoot(p_root, {p_desc.width, p_desc.width}, false);
    p_root.GetComponent<engine::UICanvas>()->m_sortOrder = p_desc.sortOrder;
    // The safe area less a margin that keeps the panel's shadow on the screen, in front of the
    // backdrop.
    GameObject& frame = MenuUi::Node("PanelFrame", p_root);
    frame.AddComponent<engine::UILayoutRoot>();
    UILayout& area = Box(frame, {UILayout::kFill, UILayout::kFill});
    area.m_frame = engine::LayoutFrame::SafeArea;
    area.m_padding = engine::LayoutEdges::All(32);
    panel.transform().SetParent(&frame.transform(), false);
    UILayout& column = Box(panel, {p_desc.width, UILayout::kFit});
    column.m_fitScale = true;
    column.m_flow = LayoutFlow::Column;
    column.m_spacing = p_desc.spacing;
    column.m_padding = p_desc.padding;
    if (!p_desc.panel) return panel;
    // The shadow is made before the face, and both before the caller's rows, so the siblings stand
    // in that order. Neither gets a UILayout: they follow the panel through their anchors.
    GameObject& shadow = MenuUi::Node("PanelShadow", panel);
    Over(shadow, {0, 16}, 12);
    auto& shadowImage = MenuUi::Image(shadow, "", engine::Color{0, 0, 0, 0.25f});
    GameObject& face = MenuUi::Node("PanelFace", panel);
    Over(face, {0, 0}, 0);
    auto& faceImage = MenuUi::Image(face, "", MenuUi::kPanel);
    auto& art = panel.AddComponent<PanelArt>();
    art.m_panel = panel.GetComponent<engine::UIRect>();
    art.m_face = &faceImage;
    art.m_shadow = &shadowImage;
    return panel;
}

// The caller supplies the words: Ribbon writes m_text itself, KeyLine attaches a localisation key.
engine::UILabel& Line(GameObject& p_parent, const std::string& p_name, float p_size, engine::Color p_color,
                      engine::TextAlign p_align, bool p_body) {
    GameObject& go = MenuUi::Node(p_name, p_parent);
    UILayout& box = Box(go, {UILayout::kFill, UILayout::kFit});
    box.m_wrapFirst = p_body;
    return MenuUi::Text(go, "", p_size, p_color, p_align);
}

engine::UILabel& KeyLine(GameObject& p_parent, const std::string& p_name, const char* p_key, float p_size,
                         engine::TextAlign p_align, bool p_body) {
    engine::UILabel& label = Line(p_parent, p_name, p_size, MenuUi::kPanelInk, p_align, p_body);
    Localize::Attach(label, p_key);
    return label;
}

engine::UILabel& Ribbon(GameObject& p_parent, const std::string& p_text, Vec2 p_size, float p_fontSize) {
    GameObject& ribbon = MenuUi::Node("Ribbon", p_parent);
    UILayout& box = Box(ribbon, p_size);
    // For a ribbon 100 high, 8 are kept free below the title, and the radius of 50 makes the ends
    // half circles.
    box.m_padding = {20, 0, 20, p_size.y * 0.08f};
    box.m_roundEnds = true;
    MenuUi::Image(ribbon, MenuUi::BoxArt(p_size, p_size.y / 2, true), MenuUi::kCalm);
    engine::UILabel& title = Line(ribbon, "Title", p_fontSize, engine::Color::White());
    title.m_text = p_text;
    // The caller gets the title label, not the ribbon node around it.
    return title;
}

engine::UIButton& Button(GameObject& p_parent, const MenuUi::ButtonDesc& p_desc) {
    engine::UIButton& button = MenuUi::Button(p_parent, p_desc);
    GameObject& go = button.gameObject();
    // The shadow and the focus ring follow the size the button is laid out at.
    if (engine::Transform* shadow = go.transform().FindDeep("Shadow")) Over(shadow->gameObject(), {0, 10}, 8);
    // As with the other parts, a button without this one is simply left as it is.
    if (engine::Transform* focus = go.transform().FindDeep("Focus")) Over(focus->gameObject(), {0, 0}, 36);
    UILayout& box = Box(go, p_desc.size);
    box.m_flow = LayoutFlow::Row;
    box.m_justify = engine::LayoutAlign::Center;
    // Everything scales with the height: a button 120 high gets gaps of 14.4, a bottom padding of
    // 9.6 and an icon 60 wide.
    box.m_spacing = p_desc.size.y * 0.12f;
    // The content sits above the lip, the bottom 8 % of the face, and clear of the round ends.
    box.m_padding = {24, 0, 24, p_desc.size.y * 0.08f};
    // A negative radius in the description means fully round ends.
    box.m_roundEnds = p_desc.radius < 0;
    if (engine::Transform* icon = go.transform().FindDeep("Icon")) {
        const float side = p_desc.size.y * 0.5f;
        Box(icon->gameObject(), {side, side});
    }
    if (engine::Transform* label = go.transform().FindDeep("Label")) {
        // The layout fits the label now, not the label's own shrinking.
        if (auto* fit = label->gameObject().GetComponent<HudFitLabel>()) fit->SetEnabled(false);
        // The smallest size the layout may shrink the text to: 46 gives 27.6, rounded to 28.
        Box(label->gameObject()).m_minFontSize = std::round(p_desc.fontSize * 0.6f);
    }
    return button;
}

}  // namespace Tarvo::PopupLayout
