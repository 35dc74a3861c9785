// KeepOffTag: keeps a sign in the middle of the screen (the start call, the pause card) off the
// user's own name tag, so the player never loses sight of where their dog is. The sign stands at
// its first spot while that is clear of the tag; else it stays where it is while that is clear (so
// it does not wander as the dog moves), else it goes to the first clear spot, or to the one
// covering the tag least.
//
// A spot is the sign's anchor as a fraction of its frame (0 top or left, 1 bottom or right): first
// each of m_heights where it was built across, then each of m_sides at the first height (a wide window
// has room beside the dog where a phone has none). A sign with a UILayout is moved by its box's
// m_anchor and laid out again; any other by its rect's anchors, its pivot, offset and size kept.
// The tag is "NameTag0", the HUD's user tag; a scene without one leaves the sign where it is.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class KeepOffTag final : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_sign;
    std::array<float, 3> m_heights{0.42f, 0.66f, 0.24f};  // in order of preference
    std::array<float, 2> m_sides{0.5f, 0.5f};             // across, tried after the heights

    // How much of p_tag (screen pixels) the sign's rect p_sign covers, square pixels.
    [[nodiscard]] static float Covered(const engine::UIRectPx& p_sign, const engine::UIRectPx& p_tag);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    [[nodiscard]] engine::Vec2 Anchor() const;
    void MoveTo(engine::Vec2 p_anchor);
    engine::Ref<engine::UIRect> _tag;
    float _homeX = 0.5f;  // across, as the sign was built
    bool _homeKnown = false;
    int _settling = 0;  // frames until a laid-out sign's rect shows where it was last moved
};

}  // namespace Tarvo
