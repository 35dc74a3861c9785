#include "game/dog/PlayerBase.h"

#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAISteering.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/match/PlayerDetector.h"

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
PlayerAI* PlayerBase::m_playerAI() const {
    return Sibling(_playerAI);
}
PlayerAISteering* PlayerBase::m_playerAISteering() const {
    return Sibling(_playerAISteering);
}

}  // namespace Tarvo
