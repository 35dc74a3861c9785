// Keeps the match's name tags readable and each one by its own dog: a tag is held inside the safe
// area, clear of the score board and the clock, and off the tags placed before it, moved the
// shortest way that does so, but never farther than a short reach from the point over its dog. A
// tag with no free spot in reach is tried again smaller; failing that it hides, rather than float
// somewhere a player would read as another dog's. A dog off the screen (or behind the camera) has
// no spot in reach either, so its tag hides. The user's tag goes first, so it moves least; an
// opponent's gives way, and keeps off the pause card too (the card itself moves off the user's
// tag), hiding while the card covers its dog.
//
// SpreadTags is the arithmetic, on boxes in canvas (reference) pixels, y down. NameTagLayout is
// the component on the tags' holder that projects every UIPlayer each frame, spreads them and
// writes their positions, scales and shows; it keeps fixed-size arrays, so a frame allocates
// nothing.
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
    // The bottom centre: the point a tag stands on, just over its dog.
    [[nodiscard]] float FootX() const { return x + w * 0.5f; }
    [[nodiscard]] float FootY() const { return y + h; }
};

// Reference pixels, except the scale.
struct TagRules {
    float gap = 6;         // between a tag and a tag it was moved off
    float clearance = 24;  // between a tag and the board, the clock or the card, so it never reads as theirs
    float reach = 120;     // the farthest a tag's foot may end from the point over its dog
    float shrunk = 0.7f;   // the scale tried when a whole tag finds no free spot in reach
};

// Where SpreadTags put a tag: its box at its scale (about its foot); scale 0 when it is hidden.
struct TagSpot {
    TagBox box;
    float scale = 1;
    [[nodiscard]] bool Shown() const { return scale > 0; }
};

// Places each of p_want (whole-size boxes, in order) at the free spot nearest it: inside p_bounds,
// off the boxes of p_keepOut by the clearance, off p_placed and the tags placed before it by the
// gap, and with its foot within reach of where it wanted it. No such spot: the same at the shrunk
// scale, then hidden. p_out holds one spot per wanted box.
void SpreadTags(std::span<const TagBox> p_want, std::span<TagSpot> p_out, const TagBox& p_bounds,
                std::span<const TagBox> p_keepOut, std::span<const TagBox> p_placed = {},
                const TagRules& p_rules = {});

class NameTagLayout final : public engine::Component {
public:
    static constexpr int kKeepOuts = kScoreRows + 1;
    static constexpr float kCrownRise = 46;  // reference pixels the leader's crown adds over a tag
    std::array<engine::Ref<UIPlayer>, kNameTags> m_tags;
    // What no tag may cover: the score rows and the clock. A missing or hidden one is skipped.
    std::array<engine::Ref<engine::UIRect>, kKeepOuts> m_keepOut;
    engine::Ref<engine::UIRect> m_pauseCard;  // what opponents' tags keep off while it shows
    float m_edge = 12;                        // reference pixels kept clear along the safe area's edges
    TagRules m_rules;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Where the tags may go: the safe area less m_edge, canvas pixels.
    [[nodiscard]] TagBox Bounds(int p_w, int p_h) const;
    // Adds p_rect's box, canvas pixels, when it shows; returns the new count.
    size_t KeepOut(const engine::UIRect* p_rect, int p_w, int p_h, std::span<TagBox> p_out,
                   size_t p_count) const;
    // Writes where p_tag goes, how large, and whether it shows.
    static void Apply(UIPlayer& p_tag, const TagSpot& p_spot);
    engine::Ref<engine::UICanvas> _canvas;
};

}  // namespace Tarvo
