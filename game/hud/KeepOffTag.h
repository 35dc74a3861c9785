// KeepOffTag: keeps a sign in the middle of the screen (the start call, the pause card) off the
// user's own name tag, so the player never loses sight of where their dog is. The sign stands at
// the first of m_heights while that is clear of the tag; else it stays where it is while that is
// clear (so it does not wander as the dog moves), else it goes to the first clear height, or to the
// one covering the tag least.
//
// Heights are the sign's anchor as a fraction of its parent (0 top, 1 bottom); the sign's anchors
// are moved, its pivot, offset and size kept. The tag is "NameTag0", the HUD's user tag; a scene
// without one leaves the sign where it is.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class KeepOffTag final : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_sign;
    std::array<float, 3> m_heights{0.42f, 0.66f, 0.24f};  // in order of preference

    // How much of p_tag (screen pixels) the sign's rect p_sign covers, square pixels.
    [[nodiscard]] static float Covered(const engine::UIRectPx& p_sign, const engine::UIRectPx& p_tag);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::UIRect> _tag;
};

}  // namespace Tarvo
