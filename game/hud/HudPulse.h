// A short pop drawn while an animator sits in one state: the rect grows, the label grows and
// flashes, each by a sine bump over m_duration seconds of that state. Outside it the authored size
// and colour come back.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class HudPulse : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;
    std::string m_state;
    float m_duration = 0.4f;  // seconds
    engine::Ref<engine::UIRect> m_rect;
    float m_rectScale = 1.1f;  // size at the peak, times the authored one
    engine::Ref<engine::UILabel> m_label;
    float m_labelScale = 1.35f;
    bool m_flash = false;
    engine::Color m_flashColor = engine::Color::White();

    [[nodiscard]] bool Playing() const { return _playing; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vec2 _baseSize;
    float _baseFont = 0;
    engine::Color _baseColor;
    bool _playing = false;
};

}  // namespace Tarvo
