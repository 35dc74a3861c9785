// A simple pilot for the user's dog when nobody holds the controls (the headless simulation): it
// heads for the treasure its nose senses, and otherwise sweeps the arena in long arcs, turning
// away from the fence. It steers through the engine's input like a player's keyboard would.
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
};

}  // namespace Tarvo
