// Shows m_overlay while the scene's PauseControl has the game paused (Esc).
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class PauseControl;

class PauseOverlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_overlay;

protected:
    void LateUpdate() override;

private:
    engine::Ref<PauseControl> _pause;
    int _searchCooldown = 0;  // frames until the next look for a PauseControl
};

}  // namespace Tarvo
