#include "game/hud/PauseOverlay.h"

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/presentation/PauseControl.h"

namespace Tarvo {

void PauseOverlay::LateUpdate() {
    if (!_pause && --_searchCooldown <= 0) {
        _pause = gameObject().world().FindComponent<PauseControl>();
        _searchCooldown = 30;  // a scene without one is not searched every frame
    }
    PauseControl* pause = _pause.Get();
    SetActiveIfChanged(m_overlay.Get(), pause && pause->IsPaused());
}

}  // namespace Tarvo
