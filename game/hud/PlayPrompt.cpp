#include "game/hud/PlayPrompt.h"

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/match/GameController.h"

namespace Tarvo {

void PlayPrompt::LateUpdate() {
    // Only a regular match waits for the player; the tutorial and forced starts begin by themselves.
    SetActiveIfChanged(m_prompt.Get(), GameController::Instance() &&
                                           GameController::State() == GameState::Menu &&
                                           engine::Time::FrameCount() > 1);
}

}  // namespace Tarvo
