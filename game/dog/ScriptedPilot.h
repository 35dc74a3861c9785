// A simple pilot for the user's dog when nobody holds the controls (the headless simulation): it
// heads for the treasure its nose senses, and otherwise sweeps the arena in long arcs, turning
// away from the fence. It steers through the engine's input like a player's keyboard would. A dog
// that barely moves while it heads for a treasure (pressed against a rock in between) sidesteps for
// a moment, to one side and then the other, as a player would: the tutorial has no clock, so a
// pilot that pushed for ever would never end it.
#pragma once

#include "engine/math/Vec.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class ScriptedPilot : public PlayerBase {
public:
    [[nodiscard]] engine::Vec2 Heading() const { return _heading; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 _heading{0, 1};
    float _turn = 1.0f;  // sweep direction
    float _timer = 0;
    static constexpr float kWatchSeconds = 1.5f;     // how long a stay is watched
    static constexpr float kStuckDistance = 0.4f;    // metres; a free dog covers several in that time
    static constexpr float kSidestepSeconds = 0.8f;  // how long it steers round
    engine::Vec3 _watchFrom;
    float _watch = 0;
    float _sidestep = 0;  // seconds of sidestep left
    float _side = 1.0f;   // which way the next sidestep goes
};

}  // namespace Tarvo
