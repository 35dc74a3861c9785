// Keeps the match's name tags readable: each tag is held inside the safe area, out from under the
// score board and the clock, and off the tags placed before it, moved the shortest way that does
// so. The user's tag goes first, so it moves least; an opponent's gives way, and keeps off the
// pause card too (the card itself moves off the user's tag).
//
// SpreadTags is the arithmetic, on boxes in canvas (reference) pixels, y down. NameTagLayout is
// the component on the tags' holder that projects every UIPlayer each frame, spreads them and
// writes their positions; it keeps fixed-size arrays, so a frame allocates nothing.
#pragma once

#include <array>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/hud/MatchHud.h"

namespace Tarvo {

class UIPlayer;

struct TagBox {
    float x = 0, y = 0, w = 0, h = 0;  // top-left and size
    [[nodiscard]] bool Overlaps(const TagBox& p_o) const {
        return x < p_o.x + p_o.w && p_o.x < x + w && y < p_o.y + p_o.h && p_o.y < y + h;
    }
};

// Moves p_boxes in order, each to the spot nearest where it wants to be that lies inside p_bounds
// and overlaps neither a box of p_keepOut nor one placed before it. A box with no such spot stays
// where it wanted to be, held inside p_bounds. p_gap: reference pixels left between a moved box and
// what it was moved off.
void SpreadTags(std::span<TagBox> p_boxes, const TagBox& p_bounds, std::span<const TagBox> p_keepOut,
                float p_gap = 6);

class NameTagLayout final : public engine::Component {
public:
    static constexpr int kKeepOuts = kScoreRows + 1;
    static constexpr float kCrownRise = 46;  // reference pixels the leader's crown adds over a tag
    std::array<engine::Ref<UIPlayer>, kNameTags> m_tags;
    // What no tag may cover: the score rows and the clock. A missing or hidden one is skipped.
    std::array<engine::Ref<engine::UIRect>, kKeepOuts> m_keepOut;
    engine::Ref<engine::UIRect> m_pauseCard;  // what opponents' tags keep off while it shows
    float m_edge = 12;                        // reference pixels kept clear along the safe area's edges
    float m_gap = 6;                          // between a tag and what it was moved off

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Where the tags may go: the safe area less m_edge, canvas pixels.
    [[nodiscard]] TagBox Bounds(int p_w, int p_h) const;
    // Adds p_rect's box, canvas pixels, when it shows; returns the new count.
    size_t KeepOut(const engine::UIRect* p_rect, int p_w, int p_h, std::span<TagBox> p_out,
                   size_t p_count) const;
    engine::Ref<engine::UICanvas> _canvas;
};

}  // namespace Tarvo
