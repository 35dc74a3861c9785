// Starts the match of a freshly loaded game scene and moves on to the next one: once the treasure
// field has announced itself, a pending forced start (or the tutorial) begins at once; otherwise
// the player's tap, Space or Enter starts it. Two seconds after the game over the game scene is
// loaded afresh for the next match.
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Events.h"

namespace Tarvo {

class MatchStarter final : public engine::Component {
public:
    // Start without waiting for the player (the headless simulation).
    bool m_autoStart = false;
    // Load the next match after the game over (off in tests that inspect the finished match).
    bool m_reloadAfterGameOver = true;

    void HandleEvent(const TreasureInitEvent& p_event);
    void HandleEvent(const GameStateUpdateEvent& p_event);

    [[nodiscard]] bool Ready() const { return _ready; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool _ready = false;
    bool _reloadScheduled = false;
};

}  // namespace Tarvo
