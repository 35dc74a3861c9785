// Sends the attribution kit its match milestones: "Pass Level N" on every match state change while
// the profile's match count N is a milestone (1, 3, 5, 10, 20, 50, 100). The state itself is not
// looked at, so the event for a count goes out on the game over that reaches it and again on each
// state change of the next match. Lives on the app root for the whole run.
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Events.h"

namespace Tarvo {

class AttributionMilestones final : public engine::Component {
public:
    void HandleEvent(const GameStateUpdateEvent& p_event);

protected:
    void Awake() override;
};

}  // namespace Tarvo
