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
namespace {
bool g_art = true;
}

using engine::Color;
using engine::GameObject;
using engine::Vec2;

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
    GameObject& shadow = Node("Shadow", root);
    Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, p_desc.size + Vec2{8, 8});
    Image(shadow, BoxArt(p_desc.size, radius, false), Color{0, 0, 0, 0.22f});
    GameObject& face = Node("Face", root);
    Fill(face);
    auto& faceImage = Image(face, BoxArt(p_desc.size, radius, true), p_desc.color);

    GameObject& focus = Node("Focus", root);
    Place(focus, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_desc.size + Vec2{36, 36});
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
        if (g_art) {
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
    return label;
}

GameObject& PopupRoot(GameObject& p_root, Vec2 p_panelSize, bool p_panel) {
    auto& canvas = p_root.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 20;
    GameObject& backdrop = Node("Backdrop", p_root);
    Fill(backdrop);
    Image(backdrop, "", Color{0.05f, 0.1f, 0.18f, 0.28f});
    backdrop.AddComponent<RaycastClaim>();

    GameObject& panel = Node("Panel", p_root);
    auto& rect = Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, p_panelSize);
    auto& group = panel.AddComponent<engine::UIGroup>();
    if (p_panel) {
        GameObject& shadow = Node("PanelShadow", panel);
        Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 16}, p_panelSize + Vec2{12, 12});
        Image(shadow, BoxArt(p_panelSize, 64, false), Color{0, 0, 0, 0.25f});
        GameObject& face = Node("PanelFace", panel);
        Fill(face);
        Image(face, BoxArt(p_panelSize, 64, false), kPanel);
    }
    // Grow in from 80 % with a small overshoot while fading in.
    auto& tweener = panel.AddComponent<engine::Tweener>();
    engine::Ref<engine::UIRect> rectRef = &rect;
    engine::Ref<engine::UIGroup> groupRef = &group;
    tweener.Play(0, {0.8f, 1.0f, 0.25f, engine::Ease::OutBack}, [rectRef](float v) {
        if (auto* r = rectRef.Get()) r->m_scale = v;
    });
    tweener.Play(1, {0.0f, 1.0f, 0.2f, engine::Ease::OutQuad}, [groupRef](float v) {
        if (auto* g = groupRef.Get()) g->m_alpha = v;
    });
    return panel;
}

}  // namespace Tarvo::MenuUi
