/*
 * Hands the profile's match count to Attribution::PassLevel on every state event, with no filter
 * of its own here.
 */
#include "game/flow/AttributionMilestones.h"

#include "game/core/NotificationSystem.h"
#include "game/privacy/Attribution.h"
#include "game/progression/Game.h"

namespace Tarvo {

void AttributionMilestones::Awake() {
    NotificationSystem::Subscribe(this);
}

void AttributionMilestones::HandleEvent(const GameStateUpdateEvent&) {
    Attribution::PassLevel(Game::User().m_gameCount);
}

}  // namespace Tarvo
