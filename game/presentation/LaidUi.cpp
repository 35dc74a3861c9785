/*
 * Builds UI trees from small helpers that nest: Node makes an object, Lay gives it a layout box,
 * and the text and image helpers hang a component on it and return that component for further
 * changes. Box, Stack and the text builders go through Lay, so a BoxDesc reaches the layout by one
 * path. The screen builders add a layout root on top, and FlowByAspect later switches a box
 * between row and column as the screen's shape changes. The texture helpers share one switch, read
 * at the moment a texture is asked for, so it has to be set before a screen is built.
 */
#include "game/presentation/LaidUi.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/Localize.h"
#include "game/presentation/UiArt.h"

// Box descriptions name only what differs from the defaults in BoxDesc.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Tarvo::LaidUi {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
// Read by BoxArt and IconArt on each call; flipping it leaves images that already hold a texture
// name as they are.
bool g_art = true;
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

// Both anchors sit on one point, so the rect does not stretch with its parent and p_size is its
// whole size. Adds a rect without looking for one, so p_go must not have one yet.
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

engine::UILabel& Label(GameObject& p_go, const std::string& p_text, float p_size, Color p_color,
                       engine::TextAlign p_align) {
    auto& label = p_go.AddComponent<engine::UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
    label.m_align = p_align;
    label.m_color = p_color;
    return label;
}

// The shadow depends on the sum of the three channels, alpha left out: white gives 3.0 and gets
// one, while Palette::kPanelInk gives about 0.56 and kAccent about 1.87, so neither does.
engine::UILabel& Text(GameObject& p_go, const std::string& p_text, float p_size, Color p_color,
                      engine::TextAlign p_align) {
    engine::UILabel& label = Label(p_go, p_text, p_size, p_color, p_align);
    label.m_wrap = true;
    // Dark ink on a light face needs no shadow; white text keeps a soft one.
    label.m_shadow = p_color.r + p_color.g + p_color.b > 2.2f;
    label.m_shadowColor = {0, 0, 0, 0.35f};
    return label;
}

std::string Localized(const char* p_key) {
    return LanguageManager::GetStringForKey(p_key);
}

// The label starts empty because Localize::Attach ties it to the key, with p_value for the
// placeholder.
engine::UILabel& KeyText(GameObject& p_go, const char* p_key, float p_size, Color p_color,
                         engine::TextAlign p_align, const std::string& p_value) {
    engine::UILabel& label = Text(p_go, "", p_size, p_color, p_align);
    Localize::Attach(label, p_key, p_value);
    return label;
}

engine::UILabel& KeyLabel(GameObject& p_go, const char* p_key, float p_size, Color p_color) {
    engine::UILabel& label = Label(p_go, "", p_size, p_color);
    Localize::Attach(label, p_key);
    return label;
}

// Halves each measure, rounds it and keeps it at 8 or more: a 300 x 101 box with radius 30 asks
// for 150 x 51 with radius 15, and a radius of 10 becomes 8, not 5. With art off the name is
// empty.
std::string BoxArt(Vec2 p_size, float p_radius, bool p_lip) {
    if (!g_art) return "";
    auto half = [](float v) { return std::max(8, static_cast<int>(std::lround(v * 0.5f))); };
    return UiArt::Box(half(p_size.x), half(p_size.y), half(p_radius) > 4 ? half(p_radius) : 4, p_lip);
}

std::string IconArt(const std::string& p_icon) {
    return g_art ? UiArt::Icon(p_icon) : "";
}

// Keeps a rect that is already there, so Fill or Place may run first, but adds a new UILayout on
// each call: call it once per object. Fields missing from BoxDesc, such as m_frame and
// m_wrapFirst, are set on the returned box.
UILayout& Lay(GameObject& p_go, const BoxDesc& p_box) {
    if (!p_go.GetComponent<engine::UIRect>()) p_go.AddComponent<engine::UIRect>();
    auto& box = p_go.AddComponent<UILayout>();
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
    box.m_roundEnds = p_box.roundEnds;
    box.m_minFontSize = p_box.minFontSize;
    return box;
}

UILayout& Box(GameObject& p_parent, const std::string& p_name, Vec2 p_size) {
    // Naming BoxDesc picks the other overload; a bare size would call this one again.
    return Box(p_parent, p_name, BoxDesc{.size = p_size});
}

UILayout& Box(GameObject& p_parent, const std::string& p_name, const BoxDesc& p_box) {
    return Lay(Node(p_name, p_parent), p_box);
}

UILayout& Stack(GameObject& p_parent, const std::string& p_name, LayoutFlow p_flow, float p_spacing,
                Vec2 p_size) {
    return Box(p_parent, p_name, {.size = p_size, .flow = p_flow, .spacing = p_spacing});
}

engine::UILabel& BoxText(GameObject& p_parent, const std::string& p_name, const char* p_key, float p_size,
                         Color p_color, Vec2 p_box, engine::TextAlign p_align, float p_minSize) {
    UILayout& box = Box(p_parent, p_name, {.size = p_box, .minFontSize = p_minSize});
    return KeyText(box.gameObject(), p_key, p_size, p_color, p_align);
}

engine::UILabel& LaidText(GameObject& p_parent, const std::string& p_name, const std::string& p_text,
                          float p_size, Color p_color, float p_minSize) {
    UILayout& box = Box(p_parent, p_name, {.minFontSize = p_minSize});
    engine::UILabel& label = Text(box.gameObject(), p_text, p_size, p_color);
    // Text() has just turned wrapping on; this takes it back so the text stays on one line.
    label.m_wrap = false;
    return label;
}

// The label starts empty: the caller writes it, or KeyLine ties it to a key.
engine::UILabel& Line(GameObject& p_parent, const std::string& p_name, float p_size, Color p_color,
                      engine::TextAlign p_align, bool p_body) {
    UILayout& box = Box(p_parent, p_name, {kFill, kFit});
    box.m_wrapFirst = p_body;
    return Text(box.gameObject(), "", p_size, p_color, p_align);
}

engine::UILabel& KeyLine(GameObject& p_parent, const std::string& p_name, const char* p_key, float p_size,
                         engine::TextAlign p_align, bool p_body) {
    engine::UILabel& label = Line(p_parent, p_name, p_size, Palette::kPanelInk, p_align, p_body);
    Localize::Attach(label, p_key);
    return label;
}

UILayout& LaidScreen(GameObject& p_parent, const std::string& p_name) {
    GameObject& go = Node(p_name, p_parent);
    // Must come before Lay, which would otherwise add a rect of its own, and Fill would then add a
    // second.
    Fill(go);
    UILayout& box = Lay(go, {.size = {kFill, kFill}});
    box.m_frame = engine::LayoutFrame::SafeArea;
    go.AddComponent<engine::UILayoutRoot>();
    return box;
}

UILayout& LaidScreen(GameObject& p_parent, const std::string& p_name, float p_spacing,
                     LayoutEdges p_padding) {
    UILayout& box = LaidScreen(p_parent, p_name);
    box.m_flow = LayoutFlow::Column;
    box.m_spacing = p_spacing;
    box.m_padding = p_padding;
    return box;
}

UILayout& FittedBody(GameObject& p_parent, const std::string& p_name, const BoxDesc& p_body) {
    // A fill whose own size is next to nothing: it is as tall as what the others leave, never
    // as tall as its content, so the content is what gives way.
    UILayout& room = Box(p_parent, p_name + "Room", {.size = {kFill, kFill}, .maxSize = {0, 1}});
    // A copy, so fitScale is on whatever the caller passed.
    BoxDesc body = p_body;
    body.fitScale = true;
    return Box(room.gameObject(), p_name, body);
}

// Multiplies rather than divides, and counts a height below 1 as 1. From 1 up, 1000 x 1000 is
// already a Row; from 1.5 up, 1200 x 1000 stays a Column, since 1200 is less than 1500.
LayoutFlow FlowByAspect::FlowFor(int p_w, int p_h, float p_wideFrom) {
    return static_cast<float>(p_w) >= p_wideFrom * static_cast<float>(std::max(1, p_h)) ? LayoutFlow::Row
                                                                                        : LayoutFlow::Column;
}

// Also run from Awake, so the flow is chosen before the first regular update.
void FlowByAspect::Update() {
    UILayout* box = GetComponent<UILayout>();
    // The screen the UI takes its events on: a headless run's is the canvas's reference screen.
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (engine::UIEventSystem* events = engine::UIEventSystem::Current()) events->ScreenSize(w, h);
    // Tested after the event system has had its say on the size; with no usable size the box keeps
    // its last flow.
    if (!box || w <= 0 || h <= 0) return;
    const LayoutFlow flow = FlowFor(w, h, m_wideFrom);
    // Leaves the root alone while the flow holds, so a new layout is asked for only when the shape
    // crosses m_wideFrom.
    if (box->m_flow == flow) return;
    box->m_flow = flow;
    if (engine::UILayoutRoot* root = m_root.Get()) root->SetDirty();
}

}  // namespace Tarvo::LaidUi
