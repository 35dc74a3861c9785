#include "game/hud/NameTagLayout.h"

#include <algorithm>
#include <limits>

#include "engine/device/Device.h"
#include "game/hud/UIPlayer.h"

namespace Tarvo {
namespace {

constexpr int kMaxObstacles = kNameTags + NameTagLayout::kKeepOuts + 2;

TagBox Inside(TagBox p_box, const TagBox& p_bounds) {
    p_box.x = std::clamp(p_box.x, p_bounds.x, std::max(p_bounds.x, p_bounds.x + p_bounds.w - p_box.w));
    p_box.y = std::clamp(p_box.y, p_bounds.y, std::max(p_bounds.y, p_bounds.y + p_bounds.h - p_box.h));
    return p_box;
}

bool Free(const TagBox& p_box, std::span<const TagBox> p_obstacles) {
    return std::none_of(p_obstacles.begin(), p_obstacles.end(),
                        [&](const TagBox& o) { return p_box.Overlaps(o); });
}

// The nearest free spot to p_want among: where it wants to be, and just above, below, left and
// right of each obstacle (each held inside the bounds).
TagBox Place(const TagBox& p_want, const TagBox& p_bounds, std::span<const TagBox> p_obstacles, float p_gap) {
    const TagBox start = Inside(p_want, p_bounds);
    if (Free(start, p_obstacles)) return start;
    TagBox best = start;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](TagBox p_candidate) {
        p_candidate = Inside(p_candidate, p_bounds);
        if (!Free(p_candidate, p_obstacles)) return;
        const float dx = p_candidate.x - start.x, dy = p_candidate.y - start.y;
        if (const float d = dx * dx + dy * dy; d < bestDistance) {
            bestDistance = d;
            best = p_candidate;
        }
    };
    for (const TagBox& o : p_obstacles) {
        TagBox c = start;
        c.y = o.y - c.h - p_gap;
        consider(c);
        c.y = o.y + o.h + p_gap;
        consider(c);
        c = start;
        c.x = o.x - c.w - p_gap;
        consider(c);
        c.x = o.x + o.w + p_gap;
        consider(c);
    }
    return best;
}

}  // namespace

void SpreadTags(std::span<TagBox> p_boxes, const TagBox& p_bounds, std::span<const TagBox> p_keepOut,
                float p_gap) {
    std::array<TagBox, kMaxObstacles> obstacles{};
    size_t count = 0;
    for (const TagBox& k : p_keepOut)
        if (count < obstacles.size()) obstacles[count++] = k;
    for (TagBox& box : p_boxes) {
        box = Place(box, p_bounds, std::span<const TagBox>(obstacles.data(), count), p_gap);
        if (count < obstacles.size()) obstacles[count++] = box;
    }
}

void NameTagLayout::Awake() {
    for (engine::Transform* t = &transform(); t && !_canvas; t = t->Parent())
        _canvas = t->gameObject().GetComponent<engine::UICanvas>();
}

TagBox NameTagLayout::Bounds(int p_w, int p_h) const {
    const engine::UICanvas& canvas = *_canvas.Get();
    const float w = static_cast<float>(p_w), h = static_cast<float>(p_h);
    // The device counts the safe area from the bottom left; none reported: the whole screen.
    engine::ScreenRect safe = engine::Device::SafeArea();
    if (safe.width <= 0 || safe.height <= 0 || engine::Device::ScreenWidth() <= 0) safe = {0, 0, w, h};
    const engine::Vec2 topLeft = engine::ScreenToCanvas(canvas, {safe.x, h - safe.y - safe.height}, p_w, p_h);
    const engine::Vec2 bottomRight =
        engine::ScreenToCanvas(canvas, {safe.x + safe.width, h - safe.y}, p_w, p_h);
    return {topLeft.x + m_edge, topLeft.y + m_edge, bottomRight.x - topLeft.x - 2 * m_edge,
            bottomRight.y - topLeft.y - 2 * m_edge};
}

size_t NameTagLayout::KeepOut(const engine::UIRect* p_rect, int p_w, int p_h, std::span<TagBox> p_out,
                              size_t p_count) const {
    const engine::UICanvas& canvas = *_canvas.Get();
    const float scale = canvas.ScaleFor(p_w, p_h);
    if (!p_rect || !p_rect->IsActiveAndEnabled() || scale <= 0 || p_count >= p_out.size()) return p_count;
    const engine::UIRectPx& r = p_rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return p_count;
    // A score row shows nothing until it has a dog: only a visible one keeps tags away.
    if (const auto* group = p_rect->GetComponent<engine::UIGroup>(); group && group->m_alpha <= 0)
        return p_count;
    const engine::Vec2 at = engine::ScreenToCanvas(canvas, {r.x, r.y}, p_w, p_h);
    p_out[p_count] = {at.x, at.y, r.width / scale, r.height / scale};
    return p_count + 1;
}

void NameTagLayout::LateUpdate() {
    engine::UICanvas* canvas = _canvas.Get();
    if (!canvas) return;
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (w <= 0 || h <= 0) {  // no screen reported (headless): the reference screen
        w = static_cast<int>(canvas->m_referenceResolution.x);
        h = static_cast<int>(canvas->m_referenceResolution.y);
    }
    const TagBox bounds = Bounds(w, h);
    std::array<TagBox, kKeepOuts + 1> keepOut{};
    size_t keepOuts = 0;
    for (const auto& ref : m_keepOut) keepOuts = KeepOut(ref.Get(), w, h, keepOut, keepOuts);

    std::array<TagBox, kNameTags> boxes{};
    std::array<UIPlayer*, kNameTags> placed{};
    size_t count = 0;
    for (const auto& ref : m_tags) {
        UIPlayer* tag = ref.Get();
        engine::Vec2 at;
        if (!tag || !tag->IsActiveAndEnabled() || !tag->Wanted(at)) continue;
        const engine::UIRect* rect = tag->GetComponent<engine::UIRect>();
        if (!rect) continue;
        // The crown stands above the plate.
        const float crown = tag->m_iconCrown && tag->m_iconCrown->gameObject().ActiveSelf() ? kCrownRise : 0;
        const float tw = rect->m_sizeDelta.x, th = rect->m_sizeDelta.y + crown;
        boxes[count] = {at.x - tw * 0.5f, at.y - th, tw, th};
        placed[count++] = tag;
    }
    // The user's tag first, under the card if it must (the card moves off it); then the others,
    // which keep off the user's tag and the card as well.
    const size_t first = std::min<size_t>(count, 1);
    SpreadTags(std::span<TagBox>(boxes.data(), first), bounds,
               std::span<const TagBox>(keepOut.data(), keepOuts), m_gap);
    keepOuts = KeepOut(m_pauseCard.Get(), w, h, keepOut, keepOuts);
    std::array<TagBox, kKeepOuts + 2> others{};
    std::copy_n(keepOut.begin(), keepOuts, others.begin());
    if (first > 0) others[keepOuts++] = boxes[0];
    SpreadTags(std::span<TagBox>(boxes.data() + first, count - first), bounds,
               std::span<const TagBox>(others.data(), keepOuts), m_gap);
    for (size_t i = 0; i < count; ++i)
        if (auto* rect = placed[i]->GetComponent<engine::UIRect>())
            rect->m_anchoredPosition = {boxes[i].x + boxes[i].w * 0.5f, boxes[i].y + boxes[i].h};
}

}  // namespace Tarvo
