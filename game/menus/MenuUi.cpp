#include "game/menus/MenuUi.h"

#include <algorithm>
#include <cmath>

#include "game/hud/HudFitLabel.h"
#include "game/localisation/Localize.h"
#include "game/presentation/UiArt.h"
#include "game/presentation/ViewBehaviours.h"

// Button descriptions name only what differs from the defaults in ButtonDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo::MenuUi {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
bool LaidOut(const engine::GameObject& p_parent) {
    return p_parent.GetComponent<engine::UILayout>() != nullptr;
}

// Shrinks no further than this share of its size before it wraps: a button's words stay big.
constexpr float kLabelFloor = 0.6f;

// The box of a laid-out pill (a button, a ribbon): at least its authored size, as wide as its
// content asks, the content centred above the lip and clear of the round ends.
UILayout& PillBox(GameObject& p_go, Vec2 p_size, bool p_round, LayoutFlow p_flow) {
    auto& box = p_go.AddComponent<UILayout>();
    box.m_size = {kFit, p_size.y};
    box.m_minSize = p_size;
    box.m_flow = p_flow;
    box.m_justify = LayoutAlign::Center;
    box.m_spacing = p_flow == LayoutFlow::Row ? p_size.y * 0.1f : p_size.y * 0.03f;
    box.m_padding = {24, 0, 24, p_size.y * 0.08f};
    box.m_roundEnds = p_round;
    return box;
}

void LaidLabel(GameObject& p_go, float p_fontSize) {
    p_go.AddComponent<UILayout>().m_minFontSize = std::max(28.0f, p_fontSize * kLabelFloor);
}

// A rect over its parent's box (p_go's own, or a new one) grown by p_grow and moved by p_shift.
engine::UIRect& Over(GameObject& p_go, Vec2 p_grow = {}, Vec2 p_shift = {}) {
    auto* existing = p_go.GetComponent<engine::UIRect>();
    auto& rect = existing ? *existing : p_go.AddComponent<engine::UIRect>();
    rect.m_pivot = {0.5f, 0.5f};
    rect.m_anchorMin = {0, 0};
    rect.m_anchorMax = {1, 1};
    rect.m_anchoredPosition = p_shift;
    rect.m_sizeDelta = p_grow;
    return rect;
}

// A pill of exactly its size: the icon and label in a row clear of the round ends, above the lip.
engine::UIButton& FixedButton(GameObject& p_parent, const ButtonDesc& p_desc) {
    const float h = p_desc.size.y;
    UILayout& box = Box(p_parent, p_desc.name,
                        {.size = p_desc.size,
                         .padding = {h * 0.16f, 0, h * 0.16f, h * 0.08f},
                         .flow = LayoutFlow::Row,
                         .spacing = h * 0.1f,
                         .justify = LayoutAlign::Center,
                         .roundEnds = true});
    GameObject& root = box.gameObject();
    const float radius = p_desc.radius >= 0 ? p_desc.radius : std::min(p_desc.size.x, p_desc.size.y) * 0.5f;
    GameObject& shadow = Node("Shadow", root);
    Over(shadow, {8, 8}, {0, 10});
    Image(shadow, BoxArt(p_desc.size, radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", root);
    Over(face);
    auto& faceImage = Image(face, BoxArt(p_desc.size, radius, true), p_desc.color);
    GameObject& focus = Node("Focus", root);
    Over(focus, {36, 36});
    const Vec2 ring = p_desc.size + Vec2{36, 36};
    Image(focus,
          Art() ? UiArt::Ring(static_cast<int>(ring.x / 2), static_cast<int>(ring.y / 2),
                              static_cast<int>(radius / 2 + 9), 5)
                : "",
          Color::White());
    focus.SetActive(false);
    if (!p_desc.icon.empty()) {
        UILayout& icon = Box(root, "Icon", {h * 0.5f, h * 0.5f});
        Image(icon.gameObject(), IconArt(p_desc.icon), p_desc.ink);
    }
    if (!p_desc.label.empty() || !p_desc.labelKey.empty()) {
        engine::UILabel& label = LaidText(root, "Label", p_desc.label, p_desc.fontSize, p_desc.ink, 28);
        if (!p_desc.labelKey.empty()) Localize::Attach(label, p_desc.labelKey);
    }
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    return button;
}

// A popup window's first row: a ribbon of exactly its size.
engine::UILabel& FixedRibbon(GameObject& p_parent, const RibbonDesc& p_desc) {
    const Vec2 size = p_desc.size;
    UILayout& box =
        Box(p_parent, p_desc.name, {.size = size, .padding = {20, 0, 20, size.y * 0.08f}, .roundEnds = true});
    Image(box.gameObject(), BoxArt(size, size.y / 2, true), kCalm);
    engine::UILabel& title = Line(box.gameObject(), p_desc.titleName, p_desc.fontSize, Color::White());
    title.m_text = p_desc.text;
    return title;
}

// A header's ribbon: as wide as its title between a minimum and a maximum.
engine::UILabel& BetweenRibbon(GameObject& p_parent, const RibbonDesc& p_desc) {
    const float h = p_desc.size.y;
    UILayout& box = Box(p_parent, p_desc.name,
                        {.size = {kFit, h},
                         .minSize = {560, 0},
                         .maxSize = {760, 0},
                         .padding = {40, h * 0.08f, 40, h * 0.16f},
                         .roundEnds = true});
    Image(box.gameObject(), BoxArt({700, h}, h * 0.5f, true), kCalm);
    return LaidText(box.gameObject(), p_desc.titleName, p_desc.text, p_desc.fontSize, Color::White(), 40);
}
}  // namespace

engine::UIButton& Button(GameObject& p_parent, const ButtonDesc& p_desc) {
    if (p_desc.fixed) return FixedButton(p_parent, p_desc);
    GameObject& root = Node(p_desc.name, p_parent);
    Place(root, p_desc.anchor, {0.5f, 0.5f}, p_desc.position, p_desc.size);
    const float radius = p_desc.radius >= 0 ? p_desc.radius : std::min(p_desc.size.x, p_desc.size.y) * 0.5f;
    // A soft shadow under the pill sits it on the world.
    const bool laid = LaidOut(p_parent);
    if (laid)
        PillBox(root, p_desc.size, radius * 2 >= std::min(p_desc.size.x, p_desc.size.y) - 1,
                p_desc.iconAbove ? LayoutFlow::Column : LayoutFlow::Row);
    // The shadow and the focus ring follow the button's rect, whatever size it is laid out at.
    GameObject& shadow = Node("Shadow", root);
    Fill(shadow, -4).m_anchoredPosition = {0, 10};
    Image(shadow, BoxArt(p_desc.size, radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", root);
    Fill(face);
    auto& faceImage = Image(face, BoxArt(p_desc.size, radius, true), p_desc.color);

    GameObject& focus = Node("Focus", root);
    Fill(focus, -18);
    const Vec2 ringSize = p_desc.size + Vec2{36, 36};
    Image(focus,
          Art() ? UiArt::Ring(static_cast<int>(ringSize.x / 2), static_cast<int>(ringSize.y / 2),
                              static_cast<int>(radius / 2 + 9), 5)
                : "",
          Color::White());
    focus.SetActive(false);

    // Content sits above the lip: the lip is the bottom 8 % of the face.
    const float lift = -p_desc.size.y * 0.04f;
    const bool hasIcon = !p_desc.icon.empty();
    const bool hasLabel = !p_desc.label.empty() || !p_desc.labelKey.empty();
    const float iconSize = p_desc.iconAbove ? p_desc.size.y * 0.42f : p_desc.size.y * 0.5f;
    if (hasIcon) {
        GameObject& icon = Node("Icon", root);
        Vec2 at{0, lift};
        if (p_desc.iconAbove && hasLabel)
            at = {0, lift - p_desc.size.y * 0.16f};
        else if (hasLabel)
            at = {-p_desc.size.x * 0.5f + iconSize * 0.5f + p_desc.size.y * 0.28f, lift};
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {iconSize, iconSize});
        Image(icon, IconArt(p_desc.icon), p_desc.ink);
        if (laid) icon.AddComponent<UILayout>().m_size = {iconSize, iconSize};
    }
    if (hasLabel) {
        GameObject& label = Node("Label", root);
        if (p_desc.iconAbove && hasIcon) {
            Place(label, {0.5f, 1}, {0.5f, 1}, {0, -p_desc.size.y * 0.12f},
                  {p_desc.size.x - 20, p_desc.fontSize * 1.3f});
        } else {
            float left = hasIcon ? iconSize + p_desc.size.y * 0.3f : 24;
            Place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {(left - 24) * 0.5f, lift},
                  {p_desc.size.x - left - 24, p_desc.size.y * 0.8f});
        }
        auto& text = Text(label, p_desc.label, p_desc.fontSize, p_desc.ink);
        text.m_wrap = false;
        if (!p_desc.labelKey.empty()) Localize::Attach(text, p_desc.labelKey);
        // A long label (or a long language) shrinks to its box instead of running off the button.
        if (laid) {
            LaidLabel(label, p_desc.fontSize);
        } else if (Art()) {
            auto& fit = label.AddComponent<HudFitLabel>();
            fit.m_label = &text;
            fit.m_width = label.GetComponent<engine::UIRect>()->m_sizeDelta.x;
        }
    }
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    return button;
}

engine::UILabel* ButtonLabel(engine::UIButton& p_button) {
    engine::Transform* label = p_button.gameObject().transform().FindDeep("Label");
    return label ? label->gameObject().GetComponent<engine::UILabel>() : nullptr;
}

engine::UIButton& CornerButton(GameObject& p_parent, const std::string& p_name, Vec2 p_anchor,
                               Vec2 p_position, const std::string& p_icon, Color p_color, Color p_ink) {
    return Button(p_parent, {.name = p_name,
                             .anchor = p_anchor,
                             .position = p_position,
                             .size = {150, 150},
                             .color = p_color,
                             .ink = p_ink,
                             .icon = p_icon});
}

engine::UILabel& Ribbon(GameObject& p_parent, const RibbonDesc& p_desc) {
    if (p_desc.fit == RibbonFit::Fixed) return FixedRibbon(p_parent, p_desc);
    if (p_desc.fit == RibbonFit::Between) return BetweenRibbon(p_parent, p_desc);
    GameObject& ribbon = Node(p_desc.name, p_parent);
    Place(ribbon, {0.5f, 0}, {0.5f, 0.5f}, p_desc.position, p_desc.size);
    Image(ribbon, BoxArt(p_desc.size, p_desc.size.y / 2, true), kCalm);
    GameObject& title = Node(p_desc.titleName, ribbon);
    Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, p_desc.titleLift}, p_desc.size - p_desc.titleInset);
    auto& label = Text(title, p_desc.text, p_desc.fontSize, Color::White());
    label.m_wrap = false;
    if (const UILayout* parent = p_parent.GetComponent<UILayout>()) {
        UILayout& box = PillBox(ribbon, p_desc.size, true, LayoutFlow::Row);
        box.m_padding.left = box.m_padding.right = p_desc.titleInset.x / 2;
        // On a panel it hangs from the top edge; in a stack it is one more row.
        if (parent->m_flow == LayoutFlow::Free) {
            box.m_anchor = {0.5f, 0};
            box.m_offset = {0, -p_desc.size.y / 2};
        }
        LaidLabel(title, p_desc.fontSize);
    }
    return label;
}

namespace {
// A popup's own canvas over everything and the dimmed backdrop that takes every touch.
void PopupBackdrop(GameObject& p_root) {
    auto& canvas = p_root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 20;
    GameObject& backdrop = Node("Backdrop", p_root);
    Fill(backdrop);
    Image(backdrop, "", Color{0.05f, 0.1f, 0.18f, 0.28f});
    backdrop.AddComponent<RaycastClaim>();
}

// The panel's face and its soft shadow, over the panel's rect; the art is drawn for p_artSize.
void PanelFace(GameObject& p_panel, Vec2 p_artSize) {
    GameObject& shadow = Node("PanelShadow", p_panel);
    Fill(shadow, -6).m_anchoredPosition = {0, 16};
    Image(shadow, BoxArt(p_artSize, 64, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("PanelFace", p_panel);
    Fill(face);
    Image(face, BoxArt(p_artSize, 64, false), kPanel);
}

// Grow in from 80 % with a small overshoot while fading in.
void GrowIn(GameObject& p_panel, engine::UIRect& p_rect) {
    auto& group = p_panel.AddComponent<engine::UIGroup>();
    auto& tweener = p_panel.AddComponent<engine::Tweener>();
    engine::Ref<engine::UIRect> rectRef = &p_rect;
    engine::Ref<engine::UIGroup> groupRef = &group;
    tweener.Play(0, {0.8f, 1.0f, 0.25f, engine::Ease::OutBack}, [rectRef](float v) {
        if (auto* r = rectRef.Get()) r->m_scale = v;
    });
    tweener.Play(1, {0.0f, 1.0f, 0.2f, engine::Ease::OutQuad}, [groupRef](float v) {
        if (auto* g = groupRef.Get()) g->m_alpha = v;
    });
}
}  // namespace

GameObject& PopupRoot(GameObject& p_root, Vec2 p_panelSize, bool p_panel) {
    PopupBackdrop(p_root);
    GameObject& panel = Node("Panel", p_root);
    auto& rect = Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_panelSize);
    if (p_panel) PanelFace(panel, p_panelSize);
    GrowIn(panel, rect);
    return panel;
}

GameObject& Panel(GameObject& p_parent, const std::string& p_name, const BoxDesc& p_box, Color p_color,
                  float p_radius) {
    GameObject& panel = Box(p_parent, p_name, p_box).gameObject();
    // The art is drawn for the panel's largest size; the layout only ever makes it smaller.
    const Vec2 art{std::max(p_box.size.x, p_box.maxSize.x), std::max(p_box.size.y, p_box.maxSize.y)};
    const Vec2 artSize{art.x > 0 ? art.x : 640, art.y > 0 ? art.y : 160};
    GameObject& shadow = Node("Shadow", panel);
    Over(shadow, {10, 10}, {0, 12});
    Image(shadow, BoxArt(artSize, p_radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", panel);
    Over(face);
    Image(face, BoxArt(artSize, p_radius, false), p_color);
    return panel;
}

HeaderParts Header(GameObject& p_parent, const std::string& p_title) {
    constexpr float kCorner = 150;
    GameObject& row =
        Box(p_parent, "Header",
            {.size = {kFill, kFit}, .flow = LayoutFlow::Row, .spacing = 24, .justify = LayoutAlign::Between})
            .gameObject();
    engine::UIButton& back = Button(row, {.name = "BackButton",
                                          .size = {kCorner, kCorner},
                                          .color = kPanel,
                                          .ink = kPanelInk,
                                          .icon = "close",
                                          .fixed = true});
    engine::UILabel& title =
        Ribbon(row, {.size = {700, 150}, .text = p_title, .fontSize = 76, .fit = RibbonFit::Between});
    Box(row, "Balance", {kCorner, kCorner});
    return {back, title};
}

GameObject& NamedRow(GameObject& p_parent, const char* p_key, float p_fontSize) {
    UILayout& row = Stack(p_parent, "Row", LayoutFlow::Row, 30, {kFill, kFit});
    row.m_minSize = {0, 130};
    BoxText(row.gameObject(), "Title", p_key, p_fontSize, kPanelInk, {kFill, kFit}, engine::TextAlign::Left,
            p_fontSize * 2 / 3);
    return row.gameObject();
}

GameObject& LaidPopup(GameObject& p_root, float p_width, GameObject** p_panel) {
    PopupBackdrop(p_root);
    // Room above the panel for the ribbon hung from its top edge.
    UILayout& frame = LaidScreen(p_root, "PopupFrame");
    frame.m_padding = {24, 100, 24, 24};
    UILayout& panel = Box(frame.gameObject(), "Panel", {p_width, kFit});
    panel.m_fitScale = true;
    PanelFace(panel.gameObject(), {p_width, 1400});
    GrowIn(panel.gameObject(), *panel.gameObject().GetComponent<engine::UIRect>());
    UILayout& body = Stack(panel.gameObject(), "Body", LayoutFlow::Column, 28, {kFill, kFit});
    body.m_padding = {50, 110, 50, 60};
    if (p_panel) *p_panel = &panel.gameObject();
    return body.gameObject();
}

namespace {
constexpr float kWindowRadius = 64;

// A window is as tall as its rows: its face and shadow are drawn again for the size it was laid
// out at, so the round corners stay round.
class PanelArt final : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_panel;
    engine::Ref<engine::UIImage> m_face, m_shadow;

protected:
    void LateUpdate() override {
        const engine::UIRect* panel = m_panel.Get();
        if (!panel || !Art()) return;
        const Vec2 size{std::round(panel->m_sizeDelta.x), std::round(panel->m_sizeDelta.y)};
        if (size.x == _drawn.x && size.y == _drawn.y) return;
        _drawn = size;
        if (engine::UIImage* face = m_face.Get()) face->m_texture = BoxArt(size, kWindowRadius, false);
        if (engine::UIImage* shadow = m_shadow.Get()) shadow->m_texture = BoxArt(size, kWindowRadius, false);
    }

private:
    Vec2 _drawn;
};
}  // namespace

GameObject& Window(GameObject& p_root, const WindowDesc& p_desc) {
    GameObject& panel = PopupRoot(p_root, {p_desc.width, p_desc.width}, false);
    p_root.GetComponent<engine::UICanvas>()->m_sortOrder = p_desc.sortOrder;
    // The safe area less a margin that keeps the panel's shadow on the screen, in front of the
    // backdrop.
    GameObject& frame = Node("PanelFrame", p_root);
    frame.AddComponent<engine::UILayoutRoot>();
    UILayout& area = Lay(frame, {.size = {kFill, kFill}, .padding = engine::LayoutEdges::All(32)});
    area.m_frame = engine::LayoutFrame::SafeArea;
    panel.transform().SetParent(&frame.transform(), false);
    Lay(panel, {.size = {p_desc.width, kFit},
                .padding = p_desc.padding,
                .flow = LayoutFlow::Column,
                .spacing = p_desc.spacing,
                .fitScale = true});
    if (!p_desc.panel) return panel;
    GameObject& shadow = Node("PanelShadow", panel);
    Over(shadow, {12, 12}, {0, 16});
    auto& shadowImage = Image(shadow, "", Color{0, 0, 0, 0.25f});
    GameObject& face = Node("PanelFace", panel);
    Over(face);
    auto& faceImage = Image(face, "", kPanel);
    auto& art = panel.AddComponent<PanelArt>();
    art.m_panel = panel.GetComponent<engine::UIRect>();
    art.m_face = &faceImage;
    art.m_shadow = &shadowImage;
    return panel;
}

GameObject& PanelPopup(GameObject& p_root, const BoxDesc& p_panel) {
    PopupBackdrop(p_root);
    // A margin all round, so the panel's shadow stays on the screen when the panel is shrunk to fit.
    UILayout& area =
        Box(p_root, "PopupArea", {.size = {kFill, kFill}, .padding = engine::LayoutEdges::All(28)});
    area.m_frame = engine::LayoutFrame::SafeArea;
    area.gameObject().AddComponent<engine::UILayoutRoot>();
    BoxDesc box = p_panel;
    box.fitScale = true;
    GameObject& panel = Box(area.gameObject(), "Panel", box).gameObject();
    GameObject& shadow = Node("PanelShadow", panel);
    Over(shadow, {12, 12}, {0, 16});
    Image(shadow, BoxArt({920, 1380}, 64, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("PanelFace", panel);
    Over(face);
    Image(face, BoxArt({920, 1380}, 64, false), kPanel);
    // Grow in from 80 % with a small overshoot while fading in; the layout leaves the scale alone.
    GrowIn(panel, *panel.GetComponent<engine::UIRect>());
    return panel;
}

}  // namespace Tarvo::MenuUi
