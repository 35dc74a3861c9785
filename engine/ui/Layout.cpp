#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"

namespace engine {

float LayoutScale(int p_w, int p_h) {
    return static_cast<float>(std::max(1, std::min(p_w, p_h))) / 1080.0f;
}

float RoundEndInset(float p_h, float p_contentH) {
    const float r = p_h * 0.5f, half = std::min(p_contentH * 0.5f, r);
    return r - std::sqrt(std::max(0.0f, r * r - half * half));
}

namespace {
constexpr float kFloorFont = 28;  // reference pixels: nothing smaller unless a word needs it

struct Size {
    float w = 0, h = 0;
};

// Only laid-out boxes count: a widget's own labels (a counter ticking up) never move the layout.
template <class Mix>
void MixTree(const Transform& p_t, Mix& p_mix) {
    const GameObject& go = p_t.gameObject();
    if (const UILabel* label = go.GetComponent<UILabel>())
        p_mix(std::hash<std::string_view>{}(label->m_text));
    for (const Transform* c : p_t.Children()) {
        const GameObject& child = c->gameObject();
        if (!child.GetComponent<UILayout>()) continue;
        p_mix(child.ActiveSelf() ? 3 : 5);
        if (child.ActiveSelf()) MixTree(*c, p_mix);
    }
}

bool Laid(const GameObject& p_go) {
    return p_go.ActiveSelf() && p_go.GetComponent<UILayout>() != nullptr;
}
}  // namespace

// One layout of a tree: every size in screen pixels; `k` is pixels per layout unit in the subtree.
class LayoutPass {
public:
    LayoutPass(FontSet& p_fonts, UIRectPx p_window, UIRectPx p_safe, float p_canvasScale)
        : _fonts(p_fonts), _window(p_window), _safe(p_safe), _canvas(p_canvasScale) {}

    // p_parent: where the root's parent lies on the screen, which its rect is written against.
    void Root(UILayout& p_box, float p_k, const UIRectPx& p_parent) {
        const UIRectPx r = PlaceFree(p_box, _window, p_k);
        Arrange(p_box, r, p_parent, _canvas, _kOut);
    }

private:
    struct Text {
        int px = 0;
        TextLayoutResult block;
    };

    // The largest pixel size (from the label's own down) at which the text fits p_w x p_h (0: no
    // limit): one line down to the floor, then wrapped, whole words only.
    Text FitText(UILayout& p_box, const UILabel& p_label, float p_k, float p_w, float p_h) {
        if (p_box._fontSize <= 0) p_box._fontSize = p_label.m_fontSize;
        const int maxPx = TextPixelSize(p_box._fontSize * p_k);
        const float floorRef =
            p_box.m_minFontSize > 0 ? p_box.m_minFontSize : std::min(kFloorFont, p_box._fontSize);
        const int floorPx = std::min(maxPx, TextPixelSize(floorRef * p_k));
        auto fits = [&](const TextLayoutResult& r) {
            return r.splitWords == 0 && (p_w <= 0 || r.width <= p_w) && (p_h <= 0 || r.height <= p_h + 0.5f);
        };
        if (p_w <= 0) return {maxPx, MeasureText(p_label.m_text, static_cast<float>(maxPx), 0, _fonts)};
        int px = maxPx;
        if (!p_box.m_wrapFirst) {
            for (; px >= floorPx; --px)
                if (Text t{px, MeasureText(p_label.m_text, static_cast<float>(px), 0, _fonts)}; fits(t.block))
                    return t;
            px = floorPx;
        }
        for (; px > 4; --px)
            if (Text t{px, MeasureText(p_label.m_text, static_cast<float>(px), p_w, _fonts)}; fits(t.block))
                return t;
        return {4, MeasureText(p_label.m_text, 4, p_w, _fonts)};
    }

    float Px(float p_units, float p_k) const { return p_units * p_k; }

    // The side padding, round ends included, for a box p_h tall around content p_contentH tall.
    float SidePad(const UILayout& p_box, float p_k, float p_h, float p_contentH, bool p_left) const {
        const float pad = Px(p_left ? p_box.m_padding.left : p_box.m_padding.right, p_k);
        return p_box.m_roundEnds ? pad + RoundEndInset(p_h, p_contentH) : pad;
    }

    float Clamp(float p_v, float p_min, float p_max, float p_k) const {
        float v = std::max(p_v, Px(p_min, p_k));
        if (p_max > 0) v = std::min(v, Px(p_max, p_k));
        return v;
    }

    // The box's size when it may be at most p_availW wide (and p_availH tall, 0: no limit).
    Size Measure(UILayout& p_box, float p_k, float p_availW, float p_availH = 0) {
        const float padY = Px(p_box.m_padding.top + p_box.m_padding.bottom, p_k);
        float capW = p_box.m_size.x > 0 ? Px(p_box.m_size.x, p_k) : p_availW;
        if (p_box.m_maxSize.x > 0) capW = std::min(capW, Px(p_box.m_maxSize.x, p_k));
        float capH = p_box.m_size.y > 0 ? Px(p_box.m_size.y, p_k) : p_availH;
        if (p_box.m_maxSize.y > 0)
            capH = capH > 0 ? std::min(capH, Px(p_box.m_maxSize.y, p_k)) : Px(p_box.m_maxSize.y, p_k);
        // The round ends depend on the height, which depends on the content: one estimate, then
        // the content measured again inside the padding that height asks for.
        Size content;
        float h = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const float padX =
                SidePad(p_box, p_k, h, content.h, true) + SidePad(p_box, p_k, h, content.h, false);
            content = MeasureContent(p_box, p_k, std::max(0.0f, capW - padX),
                                     capH > 0 ? std::max(0.0f, capH - padY) : 0);
            h = p_box.m_size.y > 0 ? Px(p_box.m_size.y, p_k) : content.h + padY;
            h = Clamp(h, p_box.m_minSize.y, p_box.m_maxSize.y, p_k);
            if (!p_box.m_roundEnds) break;
        }
        const float padX = SidePad(p_box, p_k, h, content.h, true) + SidePad(p_box, p_k, h, content.h, false);
        float w = p_box.m_size.x > 0 ? Px(p_box.m_size.x, p_k) : content.w + padX;
        w = Clamp(w, p_box.m_minSize.x, p_box.m_maxSize.x, p_k);
        return {w, h};
    }

    Size MeasureContent(UILayout& p_box, float p_k, float p_w, float p_h) {
        if (const UILabel* label = p_box.gameObject().GetComponent<UILabel>();
            label && !label->m_text.empty()) {
            const Text t = FitText(p_box, *label, p_k, p_w, p_h);
            return {t.block.width, t.block.height};
        }
        Size total;
        int n = 0;
        if (p_box.m_flow == LayoutFlow::Row) {
            const std::vector<float> widths = RowWidths(p_box, p_k, p_w);
            for (const Transform* c : p_box.transform().Children()) {
                if (!Laid(c->gameObject())) continue;
                const Size s =
                    Measure(*c->gameObject().GetComponent<UILayout>(), p_k, widths[static_cast<size_t>(n)]);
                total.w += s.w;
                total.h = std::max(total.h, s.h);
                ++n;
            }
            total.w += Px(p_box.m_spacing, p_k) * static_cast<float>(std::max(0, n - 1));
            return total;
        }
        for (const Transform* c : p_box.transform().Children()) {
            if (!Laid(c->gameObject())) continue;
            const Size s = Measure(*c->gameObject().GetComponent<UILayout>(), p_k, p_w);
            total.w = std::max(total.w, s.w);
            total.h = p_box.m_flow == LayoutFlow::Column ? total.h + s.h : std::max(total.h, s.h);
            ++n;
        }
        if (p_box.m_flow == LayoutFlow::Column)
            total.h += Px(p_box.m_spacing, p_k) * static_cast<float>(std::max(0, n - 1));
        return total;
    }

    // The width each child of a row may take: what it wants while they all fit; otherwise the
    // fixed ones keep theirs and the others share the rest in proportion to what they wanted.
    std::vector<float> RowWidths(UILayout& p_box, float p_k, float p_w) {
        std::vector<float> want;
        std::vector<bool> flexible;
        float fixed = 0, flex = 0;
        for (const Transform* c : p_box.transform().Children()) {
            if (!Laid(c->gameObject())) continue;
            UILayout& child = *c->gameObject().GetComponent<UILayout>();
            const float w = Measure(child, p_k, p_w).w;
            want.push_back(w);
            flexible.push_back(child.m_size.x <= 0);
            (child.m_size.x > 0 ? fixed : flex) += w;
        }
        const float room =
            p_w - fixed - Px(p_box.m_spacing, p_k) * static_cast<float>(std::max<size_t>(1, want.size()) - 1);
        // All fit (or nothing can give way): every child keeps what it wants.
        if (flex <= room || flex <= 0) return want;
        for (size_t i = 0; i < want.size(); ++i)
            if (flexible[i]) want[i] = std::max(0.0f, room) * want[i] / flex;
        return want;
    }

    UIRectPx FrameOf(const UILayout& p_box, const UIRectPx& p_inner) const {
        switch (p_box.m_frame) {
            case LayoutFrame::Window:
                return _window;
            case LayoutFrame::SafeArea:
                return _safe;
            case LayoutFrame::Rect: {
                const UIRectPx& r = p_box.m_frameRect;
                return r.width > 0 && r.height > 0 ? r : _safe;
            }
            case LayoutFrame::Parent:
                break;
        }
        return p_inner;
    }

    // Where a Free child of p_inner sits, by its frame, anchor and offset.
    UIRectPx PlaceFree(UILayout& p_box, const UIRectPx& p_inner, float p_k) {
        const UIRectPx frame = FrameOf(p_box, p_inner);
        float k = p_k;
        if (p_box.m_fitScale) {
            // What the content needs, before a kFill size stretches it over the frame. Three
            // tries: text sizes are whole pixels, so a guess can land a little over.
            for (int pass = 0; pass < 3; ++pass) {
                const Size need = Measure(p_box, k, frame.width);
                if (need.w <= frame.width + 0.5f && need.h <= frame.height + 0.5f) break;
                k *= std::min(frame.width / std::max(need.w, 1.0f), frame.height / std::max(need.h, 1.0f)) *
                     (pass ? 0.98f : 1);
            }
        }
        const Size s = SizeIn(p_box, k, frame);
        _kOut = k;
        const float x = frame.x + (frame.width - s.w) * p_box.m_anchor.x + Px(p_box.m_offset.x, k);
        const float y = frame.y + (frame.height - s.h) * p_box.m_anchor.y + Px(p_box.m_offset.y, k);
        return {x, y, s.w, s.h};
    }

    Size SizeIn(UILayout& p_box, float p_k, const UIRectPx& p_frame) {
        Size s = Measure(p_box, p_k, p_frame.width, p_box.m_size.y == UILayout::kFill ? p_frame.height : 0);
        if (p_box.m_size.x == UILayout::kFill)
            s.w = Clamp(p_frame.width, p_box.m_minSize.x, p_box.m_maxSize.x, p_k);
        if (p_box.m_size.y == UILayout::kFill)
            s.h = Clamp(p_frame.height, p_box.m_minSize.y, p_box.m_maxSize.y, p_k);
        return s;
    }

    // Writes p_r (screen pixels) into the box's UIRect against its parent's laid box, then places
    // its children inside.
    // p_kParent is the scale the UI gives the rect (its parent's), p_k the box's own: the rect's
    // m_layoutScale carries the step, so rects under the box that the layout does not place (a
    // face, a widget built by positions) are drawn at the box's scale too.
    void Arrange(UILayout& p_box, const UIRectPx& p_r, const UIRectPx& p_parent, float p_kParent, float p_k) {
        UILabel* label = p_box.gameObject().GetComponent<UILabel>();
        if (label && label->m_text.empty()) label = nullptr;
        if (UIRect* rect = p_box.gameObject().GetComponent<UIRect>()) {
            // A wrapping label breaks at its rect's width: half a pixel more than the widest line
            // keeps the rounding of the rect's arithmetic from breaking it once more.
            const float slack = label ? 0.5f : 0;
            rect->m_anchorMin = rect->m_anchorMax = {0, 0};
            rect->m_pivot = {0.5f, 0.5f};
            rect->m_anchoredPosition = {(p_r.x + p_r.width * 0.5f - p_parent.x) / p_kParent,
                                        (p_r.y + p_r.height * 0.5f - p_parent.y) / p_kParent};
            rect->m_layoutScale = p_k / p_kParent;
            rect->m_sizeDelta = {(p_r.width + slack) / p_k, p_r.height / p_k};
        }
        if (label) {
            const Text t = FitText(p_box, *label, p_k, p_r.width + 0.25f, p_r.height);
            label->m_fontSize = static_cast<float>(t.px) / p_k;
            label->m_wrap = t.block.lines > 1;
            return;
        }
        const float top = Px(p_box.m_padding.top, p_k);
        const float innerH = std::max(0.0f, p_r.height - top - Px(p_box.m_padding.bottom, p_k));
        float contentH = 0;
        for (const Transform* c : p_box.transform().Children())
            if (Laid(c->gameObject()))
                contentH = std::max(
                    contentH, Measure(*c->gameObject().GetComponent<UILayout>(), p_k, p_r.width, innerH).h);
        const float left =
            SidePad(p_box, p_k, p_r.height, p_box.m_flow == LayoutFlow::Column ? innerH : contentH, true);
        const float right =
            SidePad(p_box, p_k, p_r.height, p_box.m_flow == LayoutFlow::Column ? innerH : contentH, false);
        const UIRectPx inner{p_r.x + left, p_r.y + top, std::max(0.0f, p_r.width - left - right), innerH};
        if (p_box.m_flow == LayoutFlow::Free) {
            for (const Transform* c : p_box.transform().Children()) {
                if (!Laid(c->gameObject())) continue;
                UILayout& child = *c->gameObject().GetComponent<UILayout>();
                const UIRectPx r = PlaceFree(child, inner, p_k);
                Arrange(child, r, p_r, p_k, _kOut);
            }
            return;
        }
        Stack(p_box, p_r, inner, p_k);
    }

    // Children of a Row or a Column, one after another along the stack.
    void Stack(UILayout& p_box, const UIRectPx& p_r, const UIRectPx& p_inner, float p_k) {
        const bool row = p_box.m_flow == LayoutFlow::Row;
        const float mainSpan = row ? p_inner.width : p_inner.height;
        const float crossSpan = row ? p_inner.height : p_inner.width;
        std::vector<std::pair<UILayout*, Size>> kids;
        const std::vector<float> widths = row ? RowWidths(p_box, p_k, p_inner.width) : std::vector<float>{};
        float used = 0;
        int fills = 0;
        for (const Transform* c : p_box.transform().Children()) {
            if (!Laid(c->gameObject())) continue;
            UILayout& child = *c->gameObject().GetComponent<UILayout>();
            Size s = Measure(child, p_k, row ? widths[kids.size()] : p_inner.width, row ? p_inner.height : 0);
            const float crossWant = row ? child.m_size.y : child.m_size.x;
            float& cross = row ? s.h : s.w;
            if (crossWant == UILayout::kFill) cross = crossSpan;
            cross = std::min(cross, crossSpan);
            if ((row ? child.m_size.x : child.m_size.y) == UILayout::kFill) ++fills;
            used += row ? s.w : s.h;
            kids.emplace_back(&child, s);
        }
        const float gaps =
            Px(p_box.m_spacing, p_k) * static_cast<float>(std::max<size_t>(1, kids.size()) - 1);
        float spare = mainSpan - used - gaps;
        float pen = 0, between = Px(p_box.m_spacing, p_k);
        if (fills > 0 && spare > 0) {
            for (auto& [child, s] : kids)
                if ((row ? child->m_size.x : child->m_size.y) == UILayout::kFill)
                    (row ? s.w : s.h) += spare / static_cast<float>(fills);
            spare = 0;
        }
        if (p_box.m_justify == LayoutAlign::Center) pen = spare * 0.5f;
        if (p_box.m_justify == LayoutAlign::End) pen = spare;
        if (p_box.m_justify == LayoutAlign::Between && kids.size() > 1 && spare > 0)
            between += spare / static_cast<float>(kids.size() - 1);
        for (auto& [child, s] : kids) {
            const float crossSize = row ? s.h : s.w;
            const float a = p_box.m_align == LayoutAlign::Start ? 0
                            : p_box.m_align == LayoutAlign::End ? 1
                                                                : 0.5f;
            const float crossAt = (crossSpan - crossSize) * a;
            const UIRectPx r = row ? UIRectPx{p_inner.x + pen, p_inner.y + crossAt, s.w, s.h}
                                   : UIRectPx{p_inner.x + crossAt, p_inner.y + pen, s.w, s.h};
            Arrange(*child, r, p_r, p_k, p_k);
            pen += (row ? s.w : s.h) + between;
        }
    }

    FontSet& _fonts;
    UIRectPx _window, _safe;
    float _canvas;
    float _kOut = 1;  // the scale PlaceFree settled on
};

void UILayoutRoot::Apply(int p_w, int p_h, FontSet& p_fonts) {
    UILayout* box = GetComponent<UILayout>();
    if (!box || p_w <= 0 || p_h <= 0) return;
    float canvasScale = 1;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (const UICanvas* c = t->gameObject().GetComponent<UICanvas>()) {
            canvasScale = c->ScaleFor(p_w, p_h);
            break;
        }
    const UIRectPx window{0, 0, static_cast<float>(p_w), static_cast<float>(p_h)};
    // The device's rect has its origin at the bottom left; clamped to the window.
    const ScreenRect area = Device::SafeArea();
    UIRectPx safe = window;
    if (area.width > 0 && area.height > 0) {
        const float x0 = std::clamp(area.x, 0.0f, window.width),
                    x1 = std::clamp(area.x + area.width, x0, window.width);
        const float top = std::clamp(window.height - area.y - area.height, 0.0f, window.height);
        const float bottom = std::clamp(window.height - area.y, top, window.height);
        safe = {x0, top, x1 - x0, bottom - top};
    }
    LayoutPass(p_fonts, window, safe, canvasScale).Root(*box, LayoutScale(p_w, p_h), ParentRect(p_w, p_h));
    _signature = Signature(p_w, p_h);
    ++_passes;
}

UIRectPx UILayoutRoot::ParentRect(int p_w, int p_h) const {
    // A parent with a rect of its own (a safe-area node) as the UI last placed it; a canvas or
    // nothing: the window.
    const Transform* parent = transform().Parent();
    const UIRect* rect = parent ? parent->gameObject().GetComponent<UIRect>() : nullptr;
    if (rect && !parent->gameObject().GetComponent<UICanvas>() && rect->ScreenRect().width > 0 &&
        rect->ScreenRect().height > 0)
        return rect->ScreenRect();
    return {0, 0, static_cast<float>(p_w), static_cast<float>(p_h)};
}

void UILayoutRoot::Start() {
    LateUpdate();
}

void UILayoutRoot::LateUpdate() {
    int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    if (w <= 0 || h <= 0) {
        // No screen reported (a headless run): the canvas's reference screen, as the event
        // system takes it.
        w = 1080, h = 1920;
        for (const Transform* t = &transform(); t; t = t->Parent())
            if (const UICanvas* c = t->gameObject().GetComponent<UICanvas>()) {
                w = static_cast<int>(c->m_referenceResolution.x),
                h = static_cast<int>(c->m_referenceResolution.y);
                break;
            }
    }
    if (Signature(w, h) != _signature) Apply(w, h);
}

uint64_t UILayoutRoot::Signature(int p_w, int p_h) const {
    // What a layout depends on besides the boxes' own fields: the screen, the safe area, which
    // boxes are active and every text.
    const ScreenRect area = Device::SafeArea();
    uint64_t sig = 1469598103934665603ull;
    auto mix = [&sig](uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
    mix(static_cast<uint64_t>(p_w) << 32 | static_cast<uint32_t>(p_h));
    for (float v : {area.x, area.y, area.width, area.height}) mix(static_cast<uint64_t>(std::lround(v * 16)));
    const UIRectPx parent = ParentRect(p_w, p_h);
    for (float v : {parent.x, parent.y, parent.width, parent.height})
        mix(static_cast<uint64_t>(std::lround(v * 16)));
    MixTree(transform(), mix);
    return sig | 1;  // never 0, the "lay out again" mark
}

}  // namespace engine
