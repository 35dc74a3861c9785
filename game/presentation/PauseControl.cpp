#include "game/presentation/PauseControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/MatchInfo.h"

namespace Tarvo {

void PauseControl::SetPaused(bool p_paused) {
    if (_paused == p_paused) return;
    _paused = p_paused;
    engine::Time::SetTimeScale(p_paused ? 0.0f : 1.0f);
    engine::Log(p_paused ? "Game: paused (Esc to resume)" : "Game: resumed");
}

void PauseControl::Update() {
    // Esc only pauses a running match; on the menus it means "back".
    if (!engine::Input::KeyPressedThisFrame(engine::Key::Escape)) return;
    if (_paused || MatchInfo::State() == GameState::Started) SetPaused(!_paused);
}

// A paused scene that is torn down must not leave the next one frozen.
void PauseControl::OnDestroy() {
    if (_paused) engine::Time::SetTimeScale(1.0f);
}

}  // namespace Tarvo
