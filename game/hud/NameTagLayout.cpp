#include "game/hud/NameTagLayout.h"

#include <algorithm>
#include <limits>

#include "engine/device/Device.h"
#include "game/hud/UIPlayer.h"

namespace Tarvo {
namespace {

constexpr int kMaxObstacles = kNameTags * 2 + NameTagLayout::kKeepOuts + 2;

TagBox Inside(TagBox p_box, const TagBox& p_bounds) {
    p_box.x = std::clamp(p_box.x, p_bounds.x, std::max(p_bounds.x, p_bounds.x + p_bounds.w - p_box.w));
    p_box.y = std::clamp(p_box.y, p_bounds.y, std::max(p_bounds.y, p_bounds.y + p_bounds.h - p_box.h));
    return p_box;
}

TagBox Grown(const TagBox& p_box, float p_by) {
    return {p_box.x - p_by, p_box.y - p_by, p_box.w + 2 * p_by, p_box.h + 2 * p_by};
}

// p_box made p_scale times its size about its foot.
TagBox Scaled(const TagBox& p_box, float p_scale) {
    const float w = p_box.w * p_scale, h = p_box.h * p_scale;
    return {p_box.FootX() - w * 0.5f, p_box.FootY() - h, w, h};
}

bool Free(const TagBox& p_box, std::span<const TagBox> p_obstacles) {
    return std::none_of(p_obstacles.begin(), p_obstacles.end(),
                        [&](const TagBox& o) { return p_box.Overlaps(o); });
}

float FootDistance2(const TagBox& p_a, const TagBox& p_b) {
    const float dx = p_a.FootX() - p_b.FootX(), dy = p_a.FootY() - p_b.FootY();
    return dx * dx + dy * dy;
}

// The free spot nearest p_want with its foot within reach, among: where it wants to be, just
// above, below, left and right of each obstacle (the obstacles come grown by their margins), and
// each of those moved once more off a second obstacle (a tag between two others). Each candidate is
// held inside the bounds. False when none is free.
bool Place(const TagBox& p_want, const TagBox& p_bounds, std::span<const TagBox> p_obstacles, float p_reach,
           TagBox& p_out) {
    const float reach2 = p_reach * p_reach;
    float best = std::numeric_limits<float>::max();
    // Returns whether the candidate is worth moving on from: in reach but not free.
    auto consider = [&](TagBox& p_candidate) {
        p_candidate = Inside(p_candidate, p_bounds);
        const float d = FootDistance2(p_candidate, p_want);
        if (d > reach2 || d >= best) return false;
        if (!Free(p_candidate, p_obstacles)) return true;
        best = d;
        p_out = p_candidate;
        return false;
    };
    auto sides = [&](const TagBox& p_from, const TagBox& p_o, std::array<TagBox, 4>& p_sides) {
        p_sides.fill(p_from);
        p_sides[0].y = p_o.y - p_from.h;
        p_sides[1].y = p_o.y + p_o.h;
        p_sides[2].x = p_o.x - p_from.w;
        p_sides[3].x = p_o.x + p_o.w;
    };
    TagBox start = p_want;
    if (!consider(start) && best < std::numeric_limits<float>::max()) return true;
    std::array<TagBox, 4> first{}, second{};
    for (const TagBox& o : p_obstacles) {
        sides(start, o, first);
        for (TagBox& c : first) {
            if (!consider(c)) continue;
            for (const TagBox& o2 : p_obstacles) {
                sides(c, o2, second);
                for (TagBox& c2 : second) consider(c2);
            }
        }
    }
    return best < std::numeric_limits<float>::max();
}

}  // namespace

void SpreadTags(std::span<const TagBox> p_want, std::span<TagSpot> p_out, const TagBox& p_bounds,
                std::span<const TagBox> p_keepOut, std::span<const TagBox> p_placed,
                const TagRules& p_rules) {
    // Every obstacle grown by what must stay clear of it, so a spot touching it is far enough.
    std::array<TagBox, kMaxObstacles> obstacles{};
    size_t count = 0;
    for (const TagBox& k : p_keepOut)
        if (count < obstacles.size()) obstacles[count++] = Grown(k, p_rules.clearance);
    for (const TagBox& t : p_placed)
        if (count < obstacles.size()) obstacles[count++] = Grown(t, p_rules.gap);
    const size_t n = std::min(p_want.size(), p_out.size());
    for (size_t i = 0; i < n; ++i) {
        TagSpot& spot = p_out[i];
        spot = {p_want[i], 0};
        for (const float scale : {1.0f, p_rules.shrunk}) {
            TagBox at;
            if (!Place(Scaled(p_want[i], scale), p_bounds, std::span<const TagBox>(obstacles.data(), count),
                       p_rules.reach, at))
                continue;
            spot = {at, scale};
            break;
        }
        if (spot.Shown() && count < obstacles.size()) obstacles[count++] = Grown(spot.box, p_rules.gap);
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

void NameTagLayout::Apply(UIPlayer& p_tag, const TagSpot& p_spot) {
    if (auto* group = p_tag.GetComponent<engine::UIGroup>()) group->m_alpha = p_spot.Shown() ? 1.0f : 0.0f;
    if (!p_spot.Shown()) return;
    if (auto* rect = p_tag.GetComponent<engine::UIRect>()) {
        rect->m_anchoredPosition = {p_spot.box.FootX(), p_spot.box.FootY()};
        rect->m_scale = p_spot.scale;
    }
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

    std::array<TagBox, kNameTags> wanted{};
    std::array<UIPlayer*, kNameTags> placed{};
    size_t count = 0;
    for (const auto& ref : m_tags) {
        UIPlayer* tag = ref.Get();
        if (!tag || !tag->IsActiveAndEnabled()) continue;
        engine::Vec2 at;
        const engine::UIRect* rect = tag->GetComponent<engine::UIRect>();
        if (!rect || !tag->Wanted(at) || !tag->DogInView()) {
            Apply(*tag, {{}, 0});  // no dog in sight to stand over: hidden
            continue;
        }
        // The crown stands above the plate.
        const float crown = tag->m_iconCrown && tag->m_iconCrown->gameObject().ActiveSelf() ? kCrownRise : 0;
        const float tw = rect->m_sizeDelta.x, th = rect->m_sizeDelta.y + crown;
        wanted[count] = {at.x - tw * 0.5f, at.y - th, tw, th};
        placed[count++] = tag;
    }
    // The user's tag first, under the card if it must (the card moves off it); then the others,
    // which keep off the user's tag and the card as well.
    std::array<TagSpot, kNameTags> spots{};
    const size_t first = std::min<size_t>(count, 1);
    SpreadTags(std::span<const TagBox>(wanted.data(), first), std::span<TagSpot>(spots.data(), first), bounds,
               std::span<const TagBox>(keepOut.data(), keepOuts), {}, m_rules);
    keepOuts = KeepOut(m_pauseCard.Get(), w, h, keepOut, keepOuts);
    const size_t user = first > 0 && spots[0].Shown() ? 1 : 0;
    SpreadTags(std::span<const TagBox>(wanted.data() + first, count - first),
               std::span<TagSpot>(spots.data() + first, count - first), bounds,
               std::span<const TagBox>(keepOut.data(), keepOuts),
               std::span<const TagBox>(&spots[0].box, user), m_rules);
    for (size_t i = 0; i < count; ++i) Apply(*placed[i], spots[i]);
}

}  // namespace Tarvo
