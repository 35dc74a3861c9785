/*
 * Times how long a dog that wants to move stays near one anchor point. Update passes the frame
 * time to Observe, which restarts the stay when the wish ends or the dog gets away, and runs the
 * contact test once per overlong stay to choose the counter.
 */
#include "game/ai/StuckWatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "game/ai/PlayerAISteering.h"
#include "game/core/MatchInfo.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"

namespace Tarvo {

void StuckWatch::Update() {
    Observe(engine::Time::DeltaTime());
}

bool StuckWatch::AgainstWallOrDecoration(engine::Vec3 p_position) {
    if (MatchInfo::Exists()) {
        // With AreaSize() 20 the line is 18.5, so x = -19 touches.
        const float line = MatchInfo::AreaSize() - kContactReach;
        if (std::fabs(p_position.x) >= line || std::fabs(p_position.z) >= line) return true;
    }
    // This query leaves out fence pieces, hence the separate test above.
    PlayerAISteering::NearbyObstacles(p_position, kContactReach, _near, _colliders);
    return !_near.empty();
}

void StuckWatch::Observe(float p_dt) {
    const PlayerDetector* nose = m_playerDetector();
    const PlayerInput* input = m_playerInput();
    const bool wants = MatchInfo::State() == GameState::Started && !(nose && nose->Dig() > 0) && input &&
                       input->Direction().SqrMagnitude() > 0;
    const engine::Vec3 here = transform().Position();
    if (!wants) {
        // Standing by choice (or digging) is no stay; start afresh when it wants to move again.
        _anchored = false;
        _stay = 0;
        _counted = false;
        return;
    }
    if (!_anchored || engine::Vec3::Distance(here, _anchor) > kStuckDistance) {
        _anchor = here;
        _anchored = true;
        _stay = 0;
        _counted = false;
        return;
    }
    // The anchoring call adds no time: with steps of 0.5, the fifth call after it passes 2.0.
    _stay += p_dt;
    if (_stay > kStuckSeconds && !_counted) {
        _counted = true;
        if (AgainstWallOrDecoration(here))
            ++_episodes;
        else
            ++_otherStays;
    }
}

}  // namespace Tarvo
