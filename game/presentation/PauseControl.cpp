#include "game/presentation/PauseControl.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/MatchInfo.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

int PauseControl::CountdownStep() const {
    return _countdown > 0.0f ? static_cast<int>(std::ceil(_countdown)) : 0;
}

void PauseControl::SetPaused(bool p_paused) {
    _countdown = 0.0f;
    if (_paused == p_paused) return;
    _paused = p_paused;
    engine::Time::SetTimeScale(p_paused ? 0.0f : 1.0f);
    // A frozen match is a quiet one: the music holds its place, running effects (a sniff loop) hush.
    if (p_paused)
        AudioSystem::PauseMusic();
    else
        AudioSystem::ResumeMusic();
    engine::Audio::SetGroupMuted(engine::AudioGroup::Effects, p_paused);
    engine::LogInfo(p_paused ? "Game: paused" : "Game: resumed");
}

void PauseControl::Pause() {
    if (_paused) {
        _countdown = 0.0f;
        return;
    }
    if (MatchInfo::State() == GameState::Started) SetPaused(true);
}

void PauseControl::Resume() {
    if (_paused && _countdown <= 0.0f) _countdown = kCountdownSeconds;
}

void PauseControl::Update() {
    // Esc only pauses a running match; on the menus it means "back". On the card it resumes.
    if (engine::Input::KeyPressedThisFrame(engine::Key::Escape)) {
        if (_paused)
            Resume();
        else
            Pause();
    }
    if (_countdown > 0.0f) {
        _countdown -= engine::Time::UnscaledDeltaTime();
        if (_countdown <= 0.0f) SetPaused(false);
    }
}

// The phone's habit: an app sent to the background comes back on its pause card.
void PauseControl::OnApplicationPause(bool p_paused) {
    if (p_paused) Pause();
}

// A paused scene that is torn down must not leave the next one frozen.
void PauseControl::OnDestroy() {
    if (_paused) {
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::SetGroupMuted(engine::AudioGroup::Effects, false);
    }
}

}  // namespace Tarvo
