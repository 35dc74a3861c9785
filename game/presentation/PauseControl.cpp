#include "game/presentation/PauseControl.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/MatchInfo.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

void PauseControl::SetPaused(bool p_paused) {
    if (_paused == p_paused) return;
    _paused = p_paused;
    engine::Time::SetTimeScale(p_paused ? 0.0f : 1.0f);
    // A frozen match is a quiet one: the music holds its place, running effects (a sniff loop) hush.
    if (p_paused)
        AudioSystem::PauseMusic();
    else
        AudioSystem::ResumeMusic();
    engine::Audio::SetGroupMuted(engine::AudioGroup::Effects, p_paused);
    engine::LogInfo(p_paused ? "Game: paused (Esc to resume)" : "Game: resumed");
}

void PauseControl::Update() {
    // Esc only pauses a running match; on the menus it means "back".
    if (!engine::Input::KeyPressedThisFrame(engine::Key::Escape)) return;
    if (_paused || MatchInfo::State() == GameState::Started) SetPaused(!_paused);
}

// A paused scene that is torn down must not leave the next one frozen.
void PauseControl::OnDestroy() {
    if (_paused) {
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::SetGroupMuted(engine::AudioGroup::Effects, false);
    }
}

}  // namespace Tarvo
