/*
 * Turns the widget tree into screen rectangles and, when a draw list is given, into textured or
 * coloured quads. Canvases are gathered and sorted first, then each enabled one is walked from its
 * root, handing rectangle, alpha and scale down from parent to child. Rect-only callers share that
 * walk with null drawing pointers, while UIRectLayout records it as steps and replays them until
 * the structure or the canvas list changes. Both routes place rects through UILayouter::Place, so
 * their results agree. Labels keep their glyph layout between frames, keyed on the atlas
 * generation among other inputs, and drawing repeats the pass while the atlas moves.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/World.h"
#include "engine/render/Resources.h"

namespace engine {

// Blends the two ratios in log space, so doubling one and halving the other cancel out at a match
// of 0.5. A 2160 x 1920 screen against 1080 x 1920 gives ratios 2 and 1, hence exp(0.5 * ln 2),
// about 1.41. Screen and reference sizes are raised to at least 1 to keep the logs and divisions
// finite.
float UICanvas::ScaleFor(int screenW, int screenH) const {
    float sw = static_cast<float>(std::max(screenW, 1)) / std::max(m_referenceResolution.x, 1.0f);
    float sh = static_cast<float>(std::max(screenH, 1)) / std::max(m_referenceResolution.y, 1.0f);
    float t = Clamp01(m_matchWidthOrHeight);
    return std::exp(std::log(sw) * (1 - t) + std::log(sh) * t);
}

// Enters the canvas in the world's registry, which is where Any and LivingCanvases look for it.
void UICanvas::JoinLists(World& world) {
    world.Registry<UICanvas>().Add(*this);
}

bool UICanvas::Any(const World& world) {
    // A world without a canvas registry yields null here and counts as having no canvas.
    if (const auto* canvases = world.FindRegistry<UICanvas>())
        for (const UICanvas* c : canvases->Items())
            if (c->IsAlive() && !c->DestroyRequested() && !c->gameObject().DestroyRequested()) return true;
    return false;
}

// The size delta is added to the full parent span and shared between both sides by the centred
// pivot. An inset of 10 therefore makes the rect 20 narrower, leaving 10 on the left and 10 on the
// right.
void UIRect::Stretch(float inset) {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_pivot = {0.5f, 0.5f};
    m_anchoredPosition = {};
    m_sizeDelta = {-2 * inset, -2 * inset};
}

Vec2 ScreenToCanvas(const UICanvas& canvas, Vec2 p, int screenW, int screenH) {
    float s = canvas.ScaleFor(screenW, screenH);
    return {p.x / s, p.y / s};
}

namespace {
// The union of the quads at (p_x, p_y), each inset by the field margin around its glyph.
UIRectPx InkOf(const std::vector<GlyphQuad>& p_quads, float p_x, float p_y, float p_margin) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Tells the first usable quad from the later ones; starting the union from the zeros above
    // would drag the origin into it.
    bool any = false;
    for (const GlyphQuad& q : p_quads) {
        const float qx0 = q.x0 + p_margin, qy0 = q.y0 + p_margin, qx1 = q.x1 - p_margin,
                    qy1 = q.y1 - p_margin;
        // A quad with nothing left inside its margin has no ink and must not widen the union.
        if (qx1 <= qx0 || qy1 <= qy0) continue;
        x0 = any ? std::min(x0, qx0) : qx0;
        y0 = any ? std::min(y0, qy0) : qy0;
        x1 = any ? std::max(x1, qx1) : qx1;
        y1 = any ? std::max(y1, qy1) : qy1;
        any = true;
    }
    return any ? UIRectPx{p_x + x0, p_y + y0, x1 - x0, y1 - y0} : UIRectPx{};
}
}  // namespace

// Carries the drawing targets through one recursive walk. The fonts and the atlas are dereferenced
// only on the path that has a draw list, so all three pointers may be null together. Record and
// Place are static because the replay needs them without a walk.
class UILayouter {
public:
    UILayouter(UIDrawList* list, FontSet* fonts, GlyphAtlas* atlas)
        : _list(list), _fonts(fonts), _atlas(atlas) {}

    // p_scale: canvas scale times every m_scale above.
    void Visit(const Transform& t, UIRectPx parent, float alpha, float p_scale) {
        GameObject& go = t.gameObject();
        // An inactive object ends the walk for its whole subtree, whose rects keep the screen
        // position of their last layout.
        if (!go.ActiveInHierarchy()) return;
        // An object without a UIRect is transparent to layout: its children are placed against the
        // rect and scale it was given.
        UIRectPx r = parent;
        float scale = p_scale;
        const Parts parts = PartsOf(go);
        // The rect is placed even when its component is disabled, unlike the group, image and
        // label, which are checked for being enabled.
        if (UIRect* rect = parts.rect) scale = Place(*rect, parent, p_scale, r);
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25 for what lies below.
        if (UIGroup* g = parts.group; g && g->Enabled()) alpha *= Clamp01(g->m_alpha);
        // Full transparency skips the drawing but not the children, so rects under a faded-out
        // group stay current for hit testing. The image goes in before the label, which puts an
        // object's text over its own picture.
        if (alpha > 0 && _list) {
            if (UIImage* img = parts.image; img && img->Enabled()) Image(*img, r, alpha);
            if (UILabel* label = parts.label; label && label->Enabled()) Label(*label, r, alpha, scale);
        }
        for (const Transform* c : t.Children()) Visit(*c, r, alpha, scale);
    }

    // The walk Visit makes with no draw list, written down as steps for UIRectLayout to replay.
    static void Record(const Transform& p_t, int p_parent, int p_canvas,
                       std::vector<UIRectLayout::Step>& p_out) {
        // The activity test, the choice of rect and the child order must match Visit, or the
        // replay would place different rects.
        GameObject& go = p_t.gameObject();
        if (!go.ActiveInHierarchy()) return;
        int parent = p_parent;
        if (UIRect* rect = PartsOf(go).rect) {
            // The step is stored before the children are visited, so a parent's index is smaller
            // than its children's. Run depends on this when it reads the parent's result in a
            // single forward pass.
            p_out.push_back({rect, p_parent, p_canvas});
            parent = static_cast<int>(p_out.size()) - 1;
        }
        for (const Transform* c : p_t.Children()) Record(*c, parent, p_canvas, p_out);
    }

    // Places a rect in its parent's (screen pixels) and returns the scale its children get. The one
    // place of this arithmetic: the walk and the replay must give the very same floats.
    static float Place(UIRect& p_rect, const UIRectPx& p_parent, float p_scale, UIRectPx& p_out) {
        const UIRect* rect = &p_rect;
        const UIRectPx& parent = p_parent;
        float ax0 = parent.x + rect->m_anchorMin.x * parent.width,
              ay0 = parent.y + rect->m_anchorMin.y * parent.height;
        float ax1 = parent.x + rect->m_anchorMax.x * parent.width,
              ay1 = parent.y + rect->m_anchorMax.y * parent.height;
        // Negative factors become 0, which collapses the rect and its subtree's scale instead of
        // mirroring them.
        float own = std::max(0.0f, rect->m_scale * rect->m_layoutScale);
        // The anchor span is already in screen pixels, so only the size delta takes the inherited
        // scale. With a 1000-pixel parent, anchors 0 to 1, a delta of -20 and scale 2, the width
        // is 960; an own scale of 0.5 then makes it 480.
        float w = std::max(0.0f, (ax1 - ax0) + rect->m_sizeDelta.x * p_scale) * own;
        float h = std::max(0.0f, (ay1 - ay0) + rect->m_sizeDelta.y * p_scale) * own;
        // The pivot point is found from the span before the own scale is applied, so scaling
        // leaves it where it is. In the example above a pivot of 0.5 sits at 500, and the 480-wide
        // rect starts at 260.
        float px = ax0 + (ax1 - ax0) * rect->m_pivot.x + rect->m_anchoredPosition.x * p_scale;
        float py = ay0 + (ay1 - ay0) * rect->m_pivot.y + rect->m_anchoredPosition.y * p_scale;
        p_out = {px - w * rect->m_pivot.x, py - h * rect->m_pivot.y, w, h};
        p_rect._screen = p_out;
        return p_scale * own;
    }

private:
    struct Parts {
        UIRect* rect = nullptr;
        UIGroup* group = nullptr;
        UIImage* image = nullptr;
        UILabel* label = nullptr;
    };
    // What GetComponent would find for each part (the first live one), in one pass over the
    // components: the layout walks the whole tree a few times a frame, and four GetComponent walks
    // a node were much of its time.
    static Parts PartsOf(const GameObject& p_go) {
        Parts parts;
        for (const auto& c : p_go.Components()) {
            // Components on their way out are passed over, so a live replacement on the same
            // object is found instead.
            if (!c->IsAlive() || c->DestroyRequested()) continue;
            Component* part = c.get();
            // The four are final: a part is of exactly one of these types. Its type_info is nearly
            // always the very object named here, which settles it without comparing type names.
            const std::type_info& type = typeid(*part);
            // Equal addresses prove equal types, but C++ does not promise the reverse: one type
            // may have several type_info objects. A miss here therefore falls through to the casts
            // below.
            if (&type == &typeid(UIRect) || &type == &typeid(UIGroup) || &type == &typeid(UIImage) ||
                &type == &typeid(UILabel)) {
                // The null test keeps the first live component when an object has several of one
                // type.
                if (!parts.rect && &type == &typeid(UIRect)) parts.rect = static_cast<UIRect*>(part);
                if (!parts.group && &type == &typeid(UIGroup)) parts.group = static_cast<UIGroup*>(part);
                if (!parts.image && &type == &typeid(UIImage)) parts.image = static_cast<UIImage*>(part);
                if (!parts.label && &type == &typeid(UILabel)) parts.label = static_cast<UILabel*>(part);
                continue;
            }
            if (!parts.rect) parts.rect = GameObject::As<UIRect>(part);
            if (!parts.group) parts.group = GameObject::As<UIGroup>(part);
            if (!parts.image) parts.image = GameObject::As<UIImage>(part);
            if (!parts.label) parts.label = GameObject::As<UILabel>(part);
        }
        return parts;
    }

    void Image(UIImage& img, const UIRectPx& r, float alpha) {
        Color c = img.m_color;
        c.a *= alpha;
        if (c.a <= 0) return;
        // The draw item gets a pointer to the image's own handle or name, not a copy, so the image
        // must outlive the use of the list.
        const std::shared_ptr<Texture>* tex = nullptr;
        const std::string* target = nullptr;
        if (!img.m_texture.empty()) {
            // The store is asked again when the name changes, and also while nothing has been
            // found, so a texture that is added later is picked up.
            if (img._resolvedName != img.m_texture || !img._resolved) {
                img._resolvedName = img.m_texture;
                img._resolved = Resources::Instance().FindTexture(img.m_texture);
            }
            if (img._resolved)
                tex = &img._resolved;
            else
                target = &img.m_texture;  // not in the store: a camera's render texture
        }
        const UIRectPx& uv = img.m_uvRect;
        if (tex && Sliced(**tex, uv)) {
            Slices(**tex, r, c, tex);
            return;
        }
        // Textures have v up; screen y goes down, so the top edge samples the top of the image.
        _list->items.push_back({r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y + uv.height,
                                uv.x + uv.width, uv.y, c, tex, target, false});
    }

    // Slicing covers the whole texture only, since Slices writes uv from 0 to 1. The ends must
    // leave at least one texel column between them, and the height test protects the division that
    // finds their scale.
    static bool Sliced(const Texture& t, const UIRectPx& uv) {
        return (t.m_sliceLeft > 0 || t.m_sliceRight > 0) && t.m_sliceLeft + t.m_sliceRight < t.Width() &&
               t.Height() > 0 && uv.x == 0 && uv.y == 0 && uv.width == 1 && uv.height == 1;
    }

    // The two ends at the scale of the rect's height (shrunk together when the rect is narrower than
    // both), the middle stretched between them.
    void Slices(const Texture& t, const UIRectPx& r, Color c, const std::shared_ptr<Texture>* tex) {
        // For a 100 x 50 texture with 20-texel ends in a 300 x 100 rect, the scale is 2: ends of
        // 40 pixels and a middle of 220. At a width of 60 the ends would need 80, so both shrink
        // by 0.75 to 30 and the middle vanishes.
        const float tw = static_cast<float>(t.Width()), scale = r.height / static_cast<float>(t.Height());
        float left = static_cast<float>(t.m_sliceLeft) * scale,
              right = static_cast<float>(t.m_sliceRight) * scale;
        if (left + right > r.width) {
            const float k = r.width / (left + right);
            left *= k;
            right *= k;
        }
        // The uv cuts come from the texture alone, so shrunken ends are squeezed rather than
        // cropped.
        const float uL = static_cast<float>(t.m_sliceLeft) / tw,
                    uR = 1 - static_cast<float>(t.m_sliceRight) / tw;
        const float x0 = r.x, x1 = r.x + left, x2 = r.x + r.width - right, x3 = r.x + r.width;
        const float top = r.y, bottom = r.y + r.height;
        if (x1 > x0) _list->items.push_back({x0, top, x1, bottom, 0, 1, uL, 0, c, tex, nullptr, false});
        if (x2 > x1) _list->items.push_back({x1, top, x2, bottom, uL, 1, uR, 0, c, tex, nullptr, false});
        if (x3 > x2) _list->items.push_back({x2, top, x3, bottom, uR, 1, 1, 0, c, tex, nullptr, false});
    }

    void Label(UILabel& l, const UIRectPx& r, float alpha, float scale) {
        if (l.m_text.empty()) {
            l._ink = {};
            return;
        }
        float size = l.m_fontSize * scale;
        // Without wrapping the width is passed as 0, which also keeps a change of the rect's width
        // from invalidating the stored layout.
        float width = l.m_wrap ? r.width : 0;
        // Position, colour and alpha are not part of the key: they are applied when the quads are
        // emitted, so moving or fading a label reuses its glyphs.
        if (l._laidText != l.m_text || l._laidSize != size || l._laidWidth != width ||
            l._laidAlign != l.m_align || l._laidGeneration != _atlas->Generation()) {
            l._result = LayoutText(l.m_text, size, width, l.m_align, *_fonts, *_atlas, l._quads);
            l._laidText = l.m_text;
            l._laidSize = size;
            l._laidWidth = width;
            l._laidAlign = l.m_align;
            l._laidGeneration = _atlas->Generation();
        }
        float ox = r.x;
        // An unwrapped block is aligned here by its measured width: 100 pixels of centred text in
        // a 400-wide rect at x 100 start at 250. Wrapped text was given the rect's width and
        // starts at its left edge.
        if (!l.m_wrap) {
            float w = l._result.width;
            ox = l.m_align == TextAlign::Left     ? r.x
                 : l.m_align == TextAlign::Center ? r.x + (r.width - w) * 0.5f
                                                  : r.x + r.width - w;
        }
        float h = l._result.height;
        float oy = l.m_verticalAlign == UILabel::VAlign::Top      ? r.y
                   : l.m_verticalAlign == UILabel::VAlign::Middle ? r.y + (r.height - h) * 0.5f
                                                                  : r.y + r.height - h;
        // The block's origin is rounded to whole pixels before the ink rect is computed, so that
        // rect matches where the glyphs are drawn.
        ox = std::round(ox);
        oy = std::round(oy);
        // The atlas margin is measured in field units and grows with the font size, hence the
        // conversion to screen pixels.
        l._ink = InkOf(l._quads, ox, oy, size * GlyphAtlas::kSpread / GlyphAtlas::kFieldSize);
        const std::shared_ptr<Texture>* atlas = &_atlas->AtlasTexture();
        auto emit = [&](float dx, float dy, Color c) {
            c.a *= alpha;
            // Only the part of each glyph's quad that can be coloured: the rest would shade pixels
            // for nothing.
            for (const GlyphQuad& q : l._quads) {
                const float w = q.x1 - q.x0, h = q.y1 - q.y0, du = q.u1 - q.u0, dv = q.v1 - q.v0;
                const float x = ox + q.x0 + dx, y = oy + q.y0 + dy;
                // The reach holds the left, top, right and bottom of the useful part as fractions
                // of the quad. For a 40-pixel quad, 0.25 to 0.75 draws 20 pixels starting 10 in;
                // the uv is trimmed by the same fractions, so the glyph neither shifts nor
                // stretches.
                const float(&f)[4] = q.reach;
                if (f[0] >= f[2] || f[1] >= f[3]) continue;
                _list->items.push_back({x + w * f[0], y + h * f[1], x + w * f[2], y + h * f[3],
                                        q.u0 + du * f[0], q.v0 + dv * f[1], q.u0 + du * f[2],
                                        q.v0 + dv * f[3], c, atlas, nullptr, true});
            }
        };
        // The shadow is emitted first so that the text covers it. At size 64 the offset is 3.84
        // rounded to 4, giving 2 pixels right and 4 down; small text gets at least 1 down.
        if (l.m_shadow) {
            float d = std::max(1.0f, std::round(size * 0.06f));
            emit(d * 0.5f, d, l.m_shadowColor);
        }
        emit(0, 0, l.m_color);
    }

    UIDrawList* _list;  // null: rects only
    FontSet* _fonts;
    GlyphAtlas* _atlas;
};

namespace {
// Disabled canvases stay in the list, so callers must test for them before laying out.
void LivingCanvases(World& world, std::vector<UICanvas*>& canvases) {
    canvases.clear();
    for (UICanvas* c : world.Registry<UICanvas>().Items())
        if (c->IsAlive() && !c->gameObject().DestroyRequested()) canvases.push_back(c);
    // Insertion sort, stable: std::stable_sort takes a buffer on every call and there are few canvases.
    for (size_t i = 1; i < canvases.size(); ++i) {
        UICanvas* c = canvases[i];
        size_t j = i;
        // The strict comparison leaves canvases of equal order as the registry listed them, so
        // their overlap does not flicker between frames.
        for (; j > 0 && canvases[j - 1]->m_sortOrder > c->m_sortOrder; --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}

void Layout(World& world, int screenW, int screenH, std::vector<UICanvas*>& canvases, UIDrawList* list,
            FontSet* fonts, GlyphAtlas* atlas) {
    LivingCanvases(world, canvases);
    UIRectPx screen{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)};
    for (UICanvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        float scale = c->ScaleFor(screenW, screenH);
        UILayouter(list, fonts, atlas).Visit(c->gameObject().transform(), screen, 1, scale);
    }
}
}  // namespace

void BuildUIDrawList(World& world, int screenW, int screenH, UIDrawList& list, FontSet& fonts,
                     GlyphAtlas& atlas) {
    // A label that moved the atlas leaves the quads of the labels before it pointing at old texels.
    LayOutWhileAtlasMoves(atlas, [&] {
        // The clearing belongs inside the repeated pass; outside it, a second pass would append a
        // duplicate of the whole interface.
        list.items.clear();
        Layout(world, screenW, screenH, list.canvases, &list, &fonts, &atlas);
    });
}

void LayoutUIRects(World& world, int screenW, int screenH, std::vector<UICanvas*>& p_canvases) {
    Layout(world, screenW, screenH, p_canvases, nullptr, nullptr, nullptr);
}

void UIRectLayout::Run(World& world, int screenW, int screenH) {
    LivingCanvases(world, _canvases);
    // The walk count forces the first walk even if the world's stamp equals the initial 0. The
    // recorded steps hold raw rect pointers, so they may be replayed only while the stamp and the
    // ordered canvas list are unchanged.
    if (_walks == 0 || _stamp != world.StructureStamp() || _walkedCanvases != _canvases) {
        ++_walks;
        _stamp = world.StructureStamp();
        _walkedCanvases = _canvases;
        _steps.clear();
        // The index counts disabled canvases too, which keeps it valid for both the canvas list
        // and the scale list.
        for (size_t i = 0; i < _canvases.size(); ++i)
            if (_canvases[i]->IsActiveAndEnabled())
                UILayouter::Record(_canvases[i]->gameObject().transform(), -1, static_cast<int>(i), _steps);
    }
    // New entries carry a screen size of -1, so a real screen size does not match and their scale
    // is computed below. Older entries are compared by their inputs, so they stay correct even if
    // the canvases change places.
    _canvasScales.resize(_canvases.size(), {{-1, -1}, -1, -1, -1, 0});
    for (size_t i = 0; i < _canvases.size(); ++i) {
        const UICanvas& c = *_canvases[i];
        CanvasScale& k = _canvasScales[i];
        if (k.reference != c.m_referenceResolution || k.match != c.m_matchWidthOrHeight || k.w != screenW ||
            k.h != screenH)
            k = {c.m_referenceResolution, c.m_matchWidthOrHeight, screenW, screenH,
                 c.ScaleFor(screenW, screenH)};
    }
    const UIRectPx screen{0, 0, static_cast<float>(screenW), static_cast<float>(screenH)};
    // Sized before the loop because the parent reference below points into this vector and must
    // not be moved by growth.
    _placed.resize(_steps.size());
    for (size_t i = 0; i < _steps.size(); ++i) {
        const Step& s = _steps[i];
        const bool top = s.parent < 0;
        const UIRectPx& parent = top ? screen : _placed[static_cast<size_t>(s.parent)].rect;
        const float scale = top ? _canvasScales[static_cast<size_t>(s.canvas)].scale
                                : _placed[static_cast<size_t>(s.parent)].scale;
        // The result is stored for the children's steps as well as in the rect itself, which Place
        // updates.
        _placed[i].scale = UILayouter::Place(*s.rect, parent, scale, _placed[i].rect);
    }
}

}  // namespace engine
