/*
 * Re-derives both layers' visibility from the match state in LateUpdate, so no transition is
 * tracked: Started shows both, GameOver only m_game, other states like Menu neither.
 */
#include "game/hud/HudLayers.h"

#include "game/core/Utils.h"
#include "game/match/GameController.h"

namespace Tarvo {

void HudLayers::LateUpdate() {
    GameState state = GameController::State();
    SetActiveIfChanged(m_uiPlayers.Get(), state == GameState::Loading || state == GameState::Starting ||
                                              state == GameState::Started);
    SetActiveIfChanged(m_game.Get(), state == GameState::Started || state == GameState::GameOver);
}

}  // namespace Tarvo
