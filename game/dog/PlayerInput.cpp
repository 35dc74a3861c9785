/*
 * Keeps a dog's wanted heading, refusing changes while the sibling detector's dig timer is above
 * 0.
 */
#include "game/dog/PlayerInput.h"

#include "game/dog/PlayerDetector.h"

namespace Tarvo {

void PlayerInput::SetDirection(engine::Vec2 p_direction) {
    if (PlayerDetector* detector = m_playerDetector(); detector && detector->Dig() > 0) return;
    _direction = {p_direction.x, 0, p_direction.y};
}

}  // namespace Tarvo
