#include "game/hud/PauseOverlay.h"

#include <string>

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/match/GameController.h"
#include "game/presentation/PauseControl.h"
#include "game/progression/Game.h"

namespace Tarvo {

PauseControl* PauseOverlay::Control() {
    if (!_pause && --_searchCooldown <= 0) {
        _pause = gameObject().world().FindComponent<PauseControl>();
        _searchCooldown = 30;  // a scene without one is not searched every frame
    }
    return _pause.Get();
}

void PauseOverlay::Resume() {
    if (PauseControl* pause = Control()) pause->Resume();
    Refresh();
}

void PauseOverlay::Home() {
    PauseControl* pause = Control();
    if (!pause || !pause->IsPaused() || pause->CountingDown()) return;
    // Time runs again for the scene change's fade; the match itself has stopped by then.
    GameController::LeaveMatch();
    pause->SetPaused(false);
    Refresh();
}

void PauseOverlay::Refresh() {
    PauseControl* pause = Control();
    const bool paused = pause && pause->IsPaused();
    const int step = pause ? pause->CountdownStep() : 0;
    SetActiveIfChanged(m_overlay.Get(), paused);
    SetActiveIfChanged(m_buttons.Get(), paused && step == 0);
    SetActiveIfChanged(m_home.Get(), Game::User().m_gameCount > 0);
    if (engine::UILabel* countdown = m_countdown.Get()) {
        SetActiveIfChanged(&countdown->gameObject(), step > 0);
        if (step > 0) countdown->m_text = std::to_string(step);
    }
}

void PauseOverlay::LateUpdate() {
    Refresh();
}

// The world stops stepping while the app is away, so the card must be up before the last frame
// is drawn.
void PauseOverlay::OnApplicationPause(bool p_paused) {
    if (!p_paused) return;
    if (PauseControl* pause = Control()) pause->Pause();
    Refresh();
}

}  // namespace Tarvo
