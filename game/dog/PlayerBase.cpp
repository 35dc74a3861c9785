/*
 * Each accessor passes its own cache to Sibling, whose component lookup is instantiated here,
 * where the four sibling types are complete rather than only forward declared.
 */
#include "game/dog/PlayerBase.h"

#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"

namespace Tarvo {

Player* PlayerBase::m_player() const {
    return Sibling(_player);
}
PlayerInput* PlayerBase::m_playerInput() const {
    return Sibling(_playerInput);
}
PlayerMove* PlayerBase::m_playerMove() const {
    return Sibling(_playerMove);
}
PlayerDetector* PlayerBase::m_playerDetector() const {
    return Sibling(_playerDetector);
}

}  // namespace Tarvo
