#include "game/menus/MenuUi.h"

#include <algorithm>
#include <cmath>

#include "game/hud/HudFitLabel.h"
#include "game/localisation/LanguageManager.h"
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
bool g_art = true;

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
}  // namespace

void SetArt(bool p_draw) {
    g_art = p_draw;
}
bool Art() {
    return g_art;
}

GameObject& Node(const std::string& p_name, GameObject& p_parent) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}

engine::UIRect& Place(GameObject& p_go, Vec2 p_anchor, Vec2 p_pivot, Vec2 p_position, Vec2 p_size) {
    auto& rect = p_go.AddComponent<engine::UIRect>();
    rect.m_anchorMin = rect.m_anchorMax = p_anchor;
    rect.m_pivot = p_pivot;
    rect.m_anchoredPosition = p_position;
    rect.m_sizeDelta = p_size;
    return rect;
}

engine::UIRect& Fill(GameObject& p_go, float p_inset) {
    auto& rect = p_go.AddComponent<engine::UIRect>();
    rect.Stretch(p_inset);
    return rect;
}

engine::UIImage& Image(GameObject& p_go, const std::string& p_texture, Color p_color) {
    auto& image = p_go.AddComponent<engine::UIImage>();
    image.m_texture = p_texture;
    image.m_color = p_color;
    return image;
}

engine::UILabel& Text(GameObject& p_go, const std::string& p_text, float p_size, Color p_color,
                      engine::TextAlign p_align) {
    auto& label = p_go.AddComponent<engine::UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_color = p_color;
    label.m_align = p_align;
    label.m_wrap = true;
    // Dark ink on a light face needs no shadow; white text keeps a soft one.
    label.m_shadow = p_color.r + p_color.g + p_color.b > 2.2f;
    label.m_shadowColor = {0, 0, 0, 0.35f};
    return label;
}

std::string Localized(const char* p_key) {
    return LanguageManager::GetStringForKey(p_key);
}

engine::UILabel& KeyText(GameObject& p_go, const char* p_key, float p_size, Color p_color,
                         engine::TextAlign p_align, const std::string& p_value) {
    engine::UILabel& label = Text(p_go, "", p_size, p_color, p_align);
    Localize::Attach(label, p_key, p_value);
    return label;
}

std::string BoxArt(Vec2 p_size, float p_radius, bool p_lip) {
    if (!g_art) return "";
    auto half = [](float v) { return std::max(8, static_cast<int>(std::lround(v * 0.5f))); };
    return UiArt::Box(half(p_size.x), half(p_size.y), half(p_radius) > 4 ? half(p_radius) : 4, p_lip);
}

std::string IconArt(const std::string& p_icon) {
    return g_art ? UiArt::Icon(p_icon) : "";
}

engine::UIButton& Button(GameObject& p_parent, const ButtonDesc& p_desc) {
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
          g_art ? UiArt::Ring(static_cast<int>(ringSize.x / 2), static_cast<int>(ringSize.y / 2),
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
        } else if (g_art) {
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

UILayout& Box(GameObject& p_parent, const std::string& p_name, Vec2 p_size) {
    GameObject& go = Node(p_name, p_parent);
    go.AddComponent<engine::UIRect>();
    auto& box = go.AddComponent<UILayout>();
    box.m_size = p_size;
    return box;
}

UILayout& Stack(GameObject& p_parent, const std::string& p_name, LayoutFlow p_flow, float p_spacing,
                Vec2 p_size) {
    UILayout& box = Box(p_parent, p_name, p_size);
    box.m_flow = p_flow;
    box.m_spacing = p_spacing;
    return box;
}

engine::UILabel& BoxText(GameObject& p_parent, const std::string& p_name, const char* p_key, float p_size,
                         Color p_color, Vec2 p_box, engine::TextAlign p_align, float p_minSize) {
    UILayout& box = Box(p_parent, p_name, p_box);
    box.m_minFontSize = p_minSize;
    return KeyText(box.gameObject(), p_key, p_size, p_color, p_align);
}

GameObject& NamedRow(GameObject& p_parent, const char* p_key, float p_fontSize) {
    UILayout& row = Stack(p_parent, "Row", LayoutFlow::Row, 30, {kFill, kFit});
    row.m_minSize = {0, 130};
    BoxText(row.gameObject(), "Title", p_key, p_fontSize, kPanelInk, {kFill, kFit}, engine::TextAlign::Left,
            p_fontSize * 2 / 3);
    return row.gameObject();
}

UILayout& LaidScreen(GameObject& p_parent, const std::string& p_name) {
    GameObject& go = Node(p_name, p_parent);
    Fill(go);
    auto& box = go.AddComponent<UILayout>();
    box.m_size = {kFill, kFill};
    box.m_frame = engine::LayoutFrame::SafeArea;
    go.AddComponent<engine::UILayoutRoot>();
    return box;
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

}  // namespace Tarvo::MenuUi
