// Shows the players' layer while the match loads, counts in and runs, and the clock's layer once
// it has started (also after the game over, for the finish sign).
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class HudLayers : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_uiPlayers;
    engine::Ref<engine::GameObject> m_game;

protected:
    void LateUpdate() override;
};

}  // namespace Tarvo
