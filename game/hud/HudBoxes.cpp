/*
 * Builds HUD objects in code, either as art placed at a fixed offset or as boxes sized by the
 * layout. Box and Root both start from Node, and KeyText puts a label on a Box. The helpers return
 * references to what they add, so callers can go on setting it up.
 */
#include "game/hud/HudBoxes.h"

#include "game/localisation/Localize.h"

namespace Tarvo::HudBoxes {

using engine::GameObject;
using engine::Vec2;

GameObject& Node(const char* p_name, GameObject& p_parent) {
    GameObject& go = GameObject::Create(p_name);
    go.transform().SetParent(&p_parent.transform(), false);
    return go;
}

engine::UIRect& Place(GameObject& p_go, Vec2 p_anchor, Vec2 p_pivot, Vec2 p_position, Vec2 p_size) {
    auto& rect = p_go.AddComponent<engine::UIRect>();
    // One shared anchor point means no stretching: a size of {256, 80} stays so whatever the
    // parent's size.
    rect.m_anchorMin = rect.m_anchorMax = p_anchor;
    rect.m_pivot = p_pivot;
    rect.m_anchoredPosition = p_position;
    rect.m_sizeDelta = p_size;
    return rect;
}

// Adds no rect; Place, Box or Root gives the object one.
engine::UIImage& Image(GameObject& p_go, const char* p_texture, engine::Color p_color) {
    auto& image = p_go.AddComponent<engine::UIImage>();
    image.m_texture = p_texture;
    image.m_color = p_color;
    return image;
}

engine::UILabel& Label(GameObject& p_go, const char* p_text, float p_size, engine::TextAlign p_align,
                       engine::Color p_color) {
    auto& label = p_go.AddComponent<engine::UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_align = p_align;
    label.m_color = p_color;
    return label;
}

UILayout& Box(GameObject& p_parent, const char* p_name, Vec2 p_size) {
    GameObject& go = Node(p_name, p_parent);
    go.AddComponent<engine::UIRect>();
    auto& box = go.AddComponent<UILayout>();
    box.m_size = p_size;
    return box;
}

UILayout& Root(GameObject& p_parent, const char* p_name) {
    GameObject& go = Node(p_name, p_parent);
    // Spans p_parent, while the SafeArea frame below insets the boxes laid out inside.
    go.AddComponent<engine::UIRect>().Stretch();
    auto& box = go.AddComponent<UILayout>();
    box.m_size = {kFill, kFill};
    box.m_frame = engine::LayoutFrame::SafeArea;
    go.AddComponent<engine::UILayoutRoot>();
    return box;
}

engine::UILabel& KeyText(GameObject& p_parent, const char* p_name, const char* p_key, float p_size,
                         float p_minSize, engine::Color p_color, Vec2 p_box) {
    UILayout& box = Box(p_parent, p_name, p_box);
    box.m_minFontSize = p_minSize;
    // Shares the box's object, so p_size is the starting font and m_minFontSize its floor. The
    // text starts empty because Attach ties it to p_key.
    engine::UILabel& label = Label(box.gameObject(), "", p_size, engine::TextAlign::Center, p_color);
    Localize::Attach(label, p_key);
    return label;
}

}  // namespace Tarvo::HudBoxes
