// The dog's wanted heading on the ground plane, written each frame by the joystick (the user's dog)
// or by the brain (opponents). Frozen while the dog digs.
#pragma once

#include "engine/math/Vec.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class PlayerInput : public PlayerBase {
public:
    // Stores (d.x, 0, d.y); ignored while the dog digs, so the heading keeps its last value.
    void SetDirection(engine::Vec2 p_direction);
    [[nodiscard]] engine::Vec3 Direction() const { return _direction; }

private:
    engine::Vec3 _direction;
};

}  // namespace Tarvo
