#include "game/hud/TimeDisplay.h"

#include <cmath>
#include <string>

#include "game/match/GameController.h"
#include "game/presentation/AudioSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

void TimeDisplay::Start() {
    _threshold = 5.5f;
    if (Game::User().m_gameCount == 0) engine::Destroy(gameObject());
}

void TimeDisplay::SetShown(engine::GameObject* p_object, bool p_shown) {
    if (p_object && p_object->ActiveSelf() != p_shown) p_object->SetActive(p_shown);
}

void TimeDisplay::LateUpdate() {
    // The time left needs a live controller; a tutorial clock is on its way out.
    if (!GameController::Instance() || gameObject().DestroyRequested()) return;
    float remaining = GameController::TimeRemaining();
    // To the nearest whole second, a half to the even neighbour (2.5 shows 2, 3.5 shows 4), written
    // out so it does not hang on the floating-point rounding mode.
    float rounded = std::round(remaining);
    if (std::fabs(remaining - std::trunc(remaining)) == 0.5f) rounded = 2.0f * std::round(remaining * 0.5f);
    int n = static_cast<int>(rounded);

    bool running = n > 0;
    if (engine::UILabel* label = m_time.Get()) {
        if (!_labelSet || n != _shown) {
            label->m_text = running ? std::to_string(n) : std::string();
            _labelSet = true;
        }
        if (label->Enabled() != running) label->SetEnabled(running);
    }
    _shown = n;
    SetShown(m_icon.Get(), running);
    SetShown(m_background.Get(), running);
    SetShown(m_finish.Get(), !running);

    if (remaining < _threshold && _threshold > 0) {
        // The last beat (0.5 s) rings; the ones before it tick.
        AudioSystem::PlaySFX(_threshold < 1.0f ? "ClockTickLast" : "ClockTick");
        _threshold -= 1.0f;
        if (engine::Animator* pulse = m_animation.Get()) pulse->Play(kPulseState);
    }
}

}  // namespace Tarvo
