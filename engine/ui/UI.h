// A retained UI: widgets are components on GameObjects, the transform hierarchy is the widget
// tree. A UICanvas marks a root; under it every UIRect is laid out against its parent's rect with
// anchors, in reference pixels of a 1080 x 1920 portrait screen scaled to the real one. UIImage
// draws a solid or textured rect, UILabel a line or block of text, UIGroup fades its subtree.
//
// Coordinates: pixels, y down, (0, 0) the top-left of the screen; anchors (0, 0) = parent's
// top-left, (1, 1) = its bottom-right. BuildUIDrawList is the GL-free half of the UI renderer:
// it turns the tree into quads, children after (over) their parents, canvases by sort order.
// The four widget parts are final: the layout finds them on an object by their exact type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

struct UIRectPx {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

class UICanvas : public Component {
public:
    Vec2 m_referenceResolution{1080, 1920};
    float m_matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height, between: geometric blend
    int m_sortOrder = 0;                // higher draws on top
    [[nodiscard]] float ScaleFor(int screenW, int screenH) const;

    // Whether the world holds a canvas at all (enabled or not) that is not being destroyed.
    static bool Any(const World& world);

private:
    void JoinLists(World& world) override;
};

class UIRect final : public Component {
public:
    Vec2 m_anchorMin{0.5f, 0.5f}, m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;     // reference pixels from the anchors' reference point to the pivot
    Vec2 m_sizeDelta{100, 100};  // reference pixels added to the anchors' span
    float m_scale = 1;           // scales the rect about its pivot, and everything under it
    // A second factor of the same kind, owned by the layout layer (Layout.h), so that a tween of
    // m_scale and a laid-out screen's scale never write over each other.
    float m_layoutScale = 1;

    // Stretches over the whole parent, inset by `inset` reference pixels.
    void Stretch(float inset = 0);
    // Computed by the last layout: screen pixels.
    [[nodiscard]] const UIRectPx& ScreenRect() const { return _screen; }

private:
    friend class UILayouter;
    UIRectPx _screen;
};

class UIGroup final : public Component {
public:
    float m_alpha = 1;  // multiplies every colour below
    // Off: nothing below takes pointer or focus (a screen fading out, a disabled row).
    bool m_interactable = true;
};

class UIImage final : public Component {
public:
    Color m_color = Color::White();
    // Empty: solid colour. Otherwise a texture of the resource store or a camera's render texture.
    std::string m_texture;
    UIRectPx m_uvRect{0, 0, 1, 1};  // sub-rect of the texture (sprite atlases), uv units

private:
    friend class UILayouter;
    std::string _resolvedName;
    std::shared_ptr<Texture> _resolved;
};

class UILabel final : public Component {
public:
    enum class VAlign { Top, Middle, Bottom };
    std::string m_text;
    float m_fontSize = 64;  // reference pixels (line height of the primary face's em)
    Color m_color = Color::White();
    TextAlign m_align = TextAlign::Center;
    VAlign m_verticalAlign = VAlign::Middle;
    bool m_wrap = false;
    bool m_shadow = true;  // a soft drop shadow keeps text readable over the 3-D scene
    Color m_shadowColor{0, 0, 0, 0.35f};

    // The last layout's block size, screen pixels.
    [[nodiscard]] const TextLayoutResult& Layout() const { return _result; }
    // Where the last drawn layout's ink fell: the glyphs' outlines, their distance-field margin and
    // the shadow left out, screen pixels. Empty when nothing was drawn.
    [[nodiscard]] const UIRectPx& InkRect() const { return _ink; }

private:
    friend class UILayouter;
    std::vector<GlyphQuad> _quads;
    UIRectPx _ink;
    TextLayoutResult _result;
    std::string _laidText;
    float _laidSize = -1, _laidWidth = -1;
    TextAlign _laidAlign = TextAlign::Center;
    uint64_t _laidGeneration = 0;
};

// Declares that a widget is meant to sit on another one (a badge on its button): a layout check
// takes the two overlapping as intended.
class UIOver final : public Component {
public:
    Ref<GameObject> m_target;
};

struct UIDrawItem {
    float x0, y0, x1, y1;  // screen pixels, y down
    float u0, v0, u1, v1;  // uv at (x0, y0) and (x1, y1)
    Color color;
    // Null: white (solid) unless `target` is set. Points at the owner's handle, valid until the
    // tree changes.
    const std::shared_ptr<Texture>* texture;
    const std::string* target;  // a render texture's name, or null
    bool field;                 // the texture's alpha is a glyph atlas's distance field (text)
};

struct UIDrawList {
    std::vector<UIDrawItem> items;
    std::vector<UICanvas*> canvases;  // BuildUIDrawList's working list, kept for the next frame
};

// Lays out every canvas of the world for a screen of the given size and fills `list` (cleared).
void BuildUIDrawList(World& world, int screenW, int screenH, UIDrawList& list,
                     FontSet& fonts = FontSet::Default(), GlyphAtlas& atlas = GlyphAtlas::Default());

// Lays out the rects only (no text, no draw list): what hit testing and headless runs need.
// p_canvases is the caller's scratch, kept between calls so a steady frame does not allocate.
void LayoutUIRects(World& world, int screenW, int screenH, std::vector<UICanvas*>& p_canvases);

// LayoutUIRects for a caller that lays out every frame (the event system). Which rects are placed,
// against which parents and in which order changes only with the structure (activity, enabling,
// parents, components: the World's StructureStamp) or the living canvases and their order, so that
// walk is kept and only the rects' arithmetic runs again while both stand still. A rect's fields, a
// canvas's scale and the screen size are read on every run: the results are those of LayoutUIRects.
class UIRectLayout {
public:
    void Run(World& world, int screenW, int screenH);
    // The living canvases in draw order, as LayoutUIRects leaves its scratch.
    [[nodiscard]] const std::vector<UICanvas*>& Canvases() const { return _canvases; }
    // How many times Run walked the tree rather than replaying the last walk.
    [[nodiscard]] uint64_t Walks() const { return _walks; }

private:
    friend class UILayouter;
    struct Step {
        UIRect* rect;
        int parent;  // the step that placed the parent rect; -1: the screen, at `canvas`'s scale
        int canvas;  // index into _canvases
    };
    struct Placed {
        UIRectPx rect;
        float scale;
    };
    std::vector<UICanvas*> _canvases, _walkedCanvases;
    std::vector<Step> _steps;
    std::vector<Placed> _placed;
    // A canvas's scale per frame costs an exp and two logs: kept with what it was computed from.
    struct CanvasScale {
        Vec2 reference;
        float match;
        int w, h;
        float scale;
    };
    std::vector<CanvasScale> _canvasScales;
    uint64_t _stamp = 0;
    uint64_t _walks = 0;
};

// Reference pixels to screen pixels and back for a canvas; handy for placing a tag over a 3-D point
// (Camera::WorldToScreenPoint gives y up: flip with screenH - y first).
[[nodiscard]] Vec2 ScreenToCanvas(const UICanvas& canvas, Vec2 screenPx, int screenW, int screenH);

}  // namespace engine
