/*
 * Turns short descriptions into trees of laid-out UI nodes. Lay copies a Box into a UILayout,
 * LaidNode adds the node under it, and the panel, text, button, ribbon, popup and header builders
 * are put together from those two. Shadows, faces and focus rings get no UILayout: Over stretches
 * them across their parent, so they follow whatever size the layout settles on. FlowByAspect works
 * at run time instead, switching a box between row and column as the screen's shape changes.
 */
#include "game/menus/LaidUi.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "game/localisation/Localize.h"
#include "game/presentation/UiArt.h"
#include "game/presentation/ViewBehaviours.h"

// Descriptions name only what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo::LaidUi {

using engine::Color;
using engine::GameObject;
using engine::LayoutFlow;
using engine::UILayout;
using engine::Vec2;
using namespace MenuUi;

namespace {
// Stretched over the parent's box, grown by p_grow and moved by p_shift (reference pixels).
engine::UIRect& Over(GameObject& p_go, Vec2 p_grow = {}, Vec2 p_shift = {}) {
    // With stretched anchors the size delta is added to the parent's size, so a grow of {36, 36}
    // sticks out 18 on each side.
    engine::UIRect& rect = Fill(p_go);
    rect.m_sizeDelta = p_grow;
    rect.m_anchoredPosition = p_shift;
    return rect;
}
}  // namespace

UILayout& Lay(GameObject& p_go, const Box& p_box) {
    if (!p_go.GetComponent<engine::UIRect>()) p_go.AddComponent<engine::UIRect>();
    auto& box = p_go.AddComponent<UILayout>();
    // Each Box field is written, defaults included. The frame, the round ends and the smallest
    // font size have no field in Box, so builders set them on the UILayout afterwards.
    box.m_size = p_box.size;
    box.m_minSize = p_box.minSize;
    box.m_maxSize = p_box.maxSize;
    box.m_padding = p_box.padding;
    box.m_flow = p_box.flow;
    box.m_spacing = p_box.spacing;
    box.m_justify = p_box.justify;
    box.m_align = p_box.align;
    box.m_anchor = p_box.anchor;
    box.m_offset = p_box.offset;
    box.m_fitScale = p_box.fitScale;
    return box;
}

GameObject& LaidNode(const std::string& p_name, GameObject& p_parent, const Box& p_box) {
    GameObject& go = Node(p_name, p_parent);
    Lay(go, p_box);
    return go;
}

GameObject& LaidScreen(GameObject& p_parent, const std::string& p_name, float p_spacing,
                       engine::LayoutEdges p_padding) {
    GameObject& screen = Node(p_name, p_parent);
    UILayout& box = Lay(screen, {.size = {UILayout::kFill, UILayout::kFill},
                                 .padding = p_padding,
                                 .flow = LayoutFlow::Column,
                                 .spacing = p_spacing});
    box.m_frame = engine::LayoutFrame::SafeArea;
    screen.AddComponent<engine::UILayoutRoot>();
    return screen;
}

GameObject& FittedBody(GameObject& p_parent, const std::string& p_name, const Box& p_body) {
    // A fill whose own size is next to nothing: it is as tall as what the others leave, never
    // as tall as its content, so the content is what gives way.
    GameObject& room =
        LaidNode(p_name + "Room", p_parent, {.size = {UILayout::kFill, UILayout::kFill}, .maxSize = {0, 1}});
    // The caller's box is const, so a copy carries the forced fitScale; what p_body says about it
    // is overridden.
    Box body = p_body;
    body.fitScale = true;
    return LaidNode(p_name, room, body);
}

GameObject& LaidPanel(GameObject& p_parent, const std::string& p_name, const Box& p_box, Color p_color,
                      float p_radius) {
    GameObject& panel = LaidNode(p_name, p_parent, p_box);
    // The art is drawn for the panel's largest size; the layout only ever makes it smaller.
    const Vec2 art{std::max(p_box.size.x, p_box.maxSize.x), std::max(p_box.size.y, p_box.maxSize.y)};
    // Size {600, 200} with maxSize {800, 0} gives art of {800, 200}. An axis where neither value
    // is positive, such as one sized only by its content, falls back to 640 wide or 160 tall.
    const Vec2 artSize{art.x > 0 ? art.x : 640, art.y > 0 ? art.y : 160};
    // Shadow first, then face, then whatever the caller adds: siblings made later are drawn over
    // earlier ones, so this order keeps the content on top.
    GameObject& shadow = Node("Shadow", panel);
    Over(shadow, {10, 10}, {0, 12});
    Image(shadow, BoxArt(artSize, p_radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", panel);
    Over(face);
    Image(face, BoxArt(artSize, p_radius, false), p_color);
    return panel;
}

engine::UILabel& LaidText(GameObject& p_parent, const std::string& p_name, const std::string& p_text,
                          float p_size, Color p_color, float p_minSize) {
    // The empty Box leaves both sides at kFit, so the node takes its size from the text.
    GameObject& go = LaidNode(p_name, p_parent, {});
    go.GetComponent<UILayout>()->m_minFontSize = p_minSize;
    engine::UILabel& label = Text(go, p_text, p_size, p_color);
    label.m_wrap = false;
    return label;
}

engine::UIButton& LaidButton(GameObject& p_parent, const ButtonDesc& p_desc) {
    // Paddings, spacing and icon all scale with the height. A button 700 by 230 gets 36.8 at each
    // side, 18.4 below for the lip, a gap of 23 and an icon of 115.
    const float h = p_desc.size.y;
    // Content sits above the lip, the bottom 8 % of the face.
    GameObject& root = LaidNode(p_desc.name, p_parent,
                                {.size = p_desc.size,
                                 .padding = {h * 0.16f, 0, h * 0.16f, h * 0.08f},
                                 .flow = LayoutFlow::Row,
                                 .spacing = h * 0.1f,
                                 .justify = engine::LayoutAlign::Center});
    root.GetComponent<UILayout>()->m_roundEnds = true;
    // A negative radius asks for a full pill: half the shorter side, so 115 for 700 by 230. Zero
    // is kept and gives square corners.
    const float radius = p_desc.radius >= 0 ? p_desc.radius : std::min(p_desc.size.x, p_desc.size.y) * 0.5f;
    GameObject& shadow = Node("Shadow", root);
    Over(shadow, {8, 8}, {0, 10});
    Image(shadow, BoxArt(p_desc.size, radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", root);
    Over(face);
    auto& faceImage = Image(face, BoxArt(p_desc.size, radius, true), p_desc.color);
    GameObject& focus = Node("Focus", root);
    Over(focus, {36, 36});
    // The ring reaches 18 past the button on each side, and its art is made at half scale, hence
    // the 9 added to half the radius to keep both curves concentric. For 700 by 230 the ring is
    // 736 by 266 and its art 368 by 133.
    const Vec2 ring = p_desc.size + Vec2{36, 36};
    Image(focus,
          Art() ? UiArt::Ring(static_cast<int>(ring.x / 2), static_cast<int>(ring.y / 2),
                              static_cast<int>(radius / 2 + 9), 5)
                : "",
          Color::White());
    focus.SetActive(false);
    if (!p_desc.icon.empty()) {
        GameObject& icon = LaidNode("Icon", root, {.size = {h * 0.5f, h * 0.5f}});
        Image(icon, IconArt(p_desc.icon), p_desc.ink);
    }
    // A key alone is enough to make the label: it starts with empty text and Localize is attached
    // to it.
    if (!p_desc.label.empty() || !p_desc.labelKey.empty()) {
        engine::UILabel& label = LaidText(root, "Label", p_desc.label, p_desc.fontSize, p_desc.ink, 28);
        if (!p_desc.labelKey.empty()) Localize::Attach(label, p_desc.labelKey);
    }
    auto& button = root.AddComponent<engine::UIButton>();
    button.m_face = &faceImage;
    button.m_focusMark = &focus;
    return button;
}

engine::UILabel& LaidRibbon(GameObject& p_parent, const std::string& p_text, float p_height,
                            float p_fontSize) {
    // The uneven padding lifts the title clear of the lip: at a height of 150 it is 12 above and
    // 24 below, which puts the title's centre 6 above the pill's. The width follows the title from
    // 560 to 760, while the art is drawn once for 700.
    GameObject& ribbon = LaidNode("Ribbon", p_parent,
                                  {.size = {UILayout::kFit, p_height},
                                   .minSize = {560, 0},
                                   .maxSize = {760, 0},
                                   .padding = {40, p_height * 0.08f, 40, p_height * 0.16f}});
    ribbon.GetComponent<UILayout>()->m_roundEnds = true;
    Image(ribbon, BoxArt({700, p_height}, p_height * 0.5f, true), kCalm);
    return LaidText(ribbon, "Title", p_text, p_fontSize, Color::White(), 40);
}

GameObject& LaidPopupRoot(GameObject& p_root, const Box& p_panel) {
    auto& canvas = p_root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 20;
    GameObject& backdrop = Node("Backdrop", p_root);
    Fill(backdrop);
    Image(backdrop, "", Color{0.05f, 0.1f, 0.18f, 0.28f});
    backdrop.AddComponent<RaycastClaim>();
    // A margin all round, so the panel's shadow stays on the screen when the panel is shrunk to fit.
    GameObject& area =
        LaidNode("PopupArea", p_root,
                 {.size = {UILayout::kFill, UILayout::kFill}, .padding = engine::LayoutEdges::All(28)});
    area.GetComponent<UILayout>()->m_frame = engine::LayoutFrame::SafeArea;
    area.AddComponent<engine::UILayoutRoot>();
    // A copy again, so that fitScale is on whatever the caller's box says.
    Box box = p_panel;
    box.fitScale = true;
    GameObject& panel = LaidNode("Panel", area, box);
    // The group exists for the fade: its alpha covers the panel together with everything put on it
    // later.
    auto& group = panel.AddComponent<engine::UIGroup>();
    GameObject& shadow = Node("PanelShadow", panel);
    Over(shadow, {12, 12}, {0, 16});
    Image(shadow, BoxArt({920, 1380}, 64, false), Color{0, 0, 0, 0.25f});
    GameObject& face = Node("PanelFace", panel);
    Over(face);
    Image(face, BoxArt({920, 1380}, 64, false), kPanel);
    // Grow in from 80 % with a small overshoot while fading in; the layout leaves the scale alone.
    auto& tweener = panel.AddComponent<engine::Tweener>();
    // Both tweens go on after this function has returned, so they capture Refs and check them on
    // each step; a popup destroyed halfway through is simply left alone.
    engine::Ref<engine::UIRect> rectRef = panel.GetComponent<engine::UIRect>();
    engine::Ref<engine::UIGroup> groupRef = &group;
    tweener.Play(0, {0.8f, 1.0f, 0.25f, engine::Ease::OutBack}, [rectRef](float v) {
        if (auto* r = rectRef.Get()) r->m_scale = v;
    });
    // A second channel, so the fade runs beside the growth instead of replacing it. It is the
    // shorter of the two, 0.2 against 0.25, so the panel is opaque before its size settles.
    tweener.Play(1, {0.0f, 1.0f, 0.2f, engine::Ease::OutQuad}, [groupRef](float v) {
        if (auto* g = groupRef.Get()) g->m_alpha = v;
    });
    return panel;
}

HeaderParts LaidHeader(GameObject& p_parent, const std::string& p_title) {
    constexpr float kCorner = 150;
    GameObject& row = LaidNode("Header", p_parent,
                               {.size = {UILayout::kFill, UILayout::kFit},
                                .flow = LayoutFlow::Row,
                                .spacing = 24,
                                .justify = engine::LayoutAlign::Between});
    // The button comes back without a click handler; the caller wires it through HeaderParts.
    engine::UIButton& back = LaidButton(row, {.name = "BackButton",
                                              .size = {kCorner, kCorner},
                                              .color = kPanel,
                                              .ink = kPanelInk,
                                              .icon = "close"});
    engine::UILabel& title = LaidRibbon(row, p_title, 150, 76);
    // Matches the back button's width. With the narrowest ribbon the row takes 150 + 24 + 560 + 24
    // + 150 = 908 units.
    LaidNode("Balance", row, {.size = {kCorner, kCorner}});
    return {back, title};
}

LayoutFlow FlowByAspect::FlowFor(int p_w, int p_h, float p_wideFrom) {
    // Compares by multiplying, so no division by the height is needed. With p_wideFrom 1, 1920 by
    // 1080 is a Row, 1080 by 1920 a Column, and an exact square a Row; with 1.5, 1600 by 1080
    // stays a Column because 1600 is below 1620.
    return static_cast<float>(p_w) >= p_wideFrom * static_cast<float>(std::max(1, p_h)) ? LayoutFlow::Row
                                                                                        : LayoutFlow::Column;
}

// Awake calls this too, so the flow is first chosen on waking and then checked again on each
// update.
void FlowByAspect::Update() {
    UILayout* box = GetComponent<UILayout>();
    // The screen the UI takes its events on: a headless run's is the canvas's reference screen.
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) events->ScreenSize(w, h);
    // Tested after the event system has had its chance to replace the device's size. Without a
    // usable size the current flow stays.
    if (!box || w <= 0 || h <= 0) return;
    const LayoutFlow flow = FlowFor(w, h, m_wideFrom);
    // Most updates end here; going on would mark the layout dirty each time although nothing had
    // changed.
    if (box->m_flow == flow) return;
    box->m_flow = flow;
    // A changed flow takes effect through a new layout pass, which is requested from m_root. When
    // that is unset the flow is still stored, but no pass is asked for here.
    if (engine::UILayoutRoot* root = m_root.Get()) root->SetDirty();
}

}  // namespace Tarvo::LaidUi
