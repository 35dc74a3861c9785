/*
 * Two flags carry the scene from start to reload: the treasure event opens Update's polling for a
 * start, which goes on only while the state is Menu, and the first game over blocks a second scene
 * load from later state events.
 */
#include "game/flow/MatchStarter.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {

void MatchStarter::Awake() {
    NotificationSystem::Subscribe(this);
}

void MatchStarter::HandleEvent(const TreasureInitEvent&) {
    _ready = true;
    // The forced-start flag is static and outlives the scene, so it is used up here; left set, it
    // would force the next scene's match too.
    if (Game::m_forceStartGame || Game::User().m_gameCount == 0) {
        Game::m_forceStartGame = false;
        GameController::ForceStartGame();
    }
}

void MatchStarter::HandleEvent(const GameStateUpdateEvent&) {
    if (GameController::State() != GameState::GameOver || !m_reloadAfterGameOver || _reloadScheduled) return;
    _reloadScheduled = true;
    Invoke(2.0f, [this] { gameObject().world().LoadScene("SceneGame"); });
}

void MatchStarter::Update() {
    if (!_ready || GameController::State() != GameState::Menu) return;
    using engine::Input;
    bool play = m_autoStart || Input::PointerReleasedThisFrame() ||
                Input::KeyPressedThisFrame(engine::Key::Space) ||
                Input::KeyPressedThisFrame(engine::Key::Enter);
    if (play && GameController::Instance()) GameController::Instance()->StartGameCounter();
}

}  // namespace Tarvo
