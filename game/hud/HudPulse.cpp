#include "game/hud/HudPulse.h"

#include <cmath>

#include "game/presentation/ReducedMotion.h"

namespace Tarvo {

using engine::UILabel;
using engine::UIRect;

void HudPulse::Start() {
    if (UIRect* rect = m_rect.Get()) _baseSize = rect->m_sizeDelta;
    if (UILabel* label = m_label.Get()) {
        _baseFont = label->m_fontSize;
        _baseColor = label->m_color;
    }
}

void HudPulse::LateUpdate() {
    engine::Animator* animator = m_animator.Get();
    bool active = animator && m_duration > 0 && animator->CurrentState() == m_state &&
                  animator->StateTime() < m_duration;
    if (!active && !_playing) return;
    // A sine bump: 0 at the start and the end of the pop, 1 half way.
    float k = active ? std::sin(3.14159265f * animator->StateTime() / m_duration) : 0.0f;
    // Reduced motion keeps the flash (the beat still shows) but hardly grows.
    float grow = ReducedMotion::Calm(k);
    _playing = active;
    if (UIRect* rect = m_rect.Get()) rect->m_sizeDelta = _baseSize * (1 + (m_rectScale - 1) * grow);
    if (UILabel* label = m_label.Get()) {
        label->m_fontSize = _baseFont * (1 + (m_labelScale - 1) * grow);
        if (m_flash)
            label->m_color = {
                engine::Lerp(_baseColor.r, m_flashColor.r, k), engine::Lerp(_baseColor.g, m_flashColor.g, k),
                engine::Lerp(_baseColor.b, m_flashColor.b, k), engine::Lerp(_baseColor.a, m_flashColor.a, k)};
    }
}

}  // namespace Tarvo
