// Ball: a prop with a rigid body that dogs knock about by running into it.
//
// Whenever it starts or keeps touching a dog (an object on kLayerDog), it is kicked from the
// dog's position p: unless it was kicked less than 0.2 seconds ago, m_onKick runs and its body
// gets the impulse m_coef x (ball position - p), pushing it away from the dog, harder the farther
// apart the two centres are. The body keeps motion in the ground plane, so a height difference
// between the centres does not lift the ball.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"

namespace Tarvo {

class Ball : public engine::Component {
public:
    static constexpr double kKickInterval = 0.2;  // seconds between two kicks

    float m_coef = 1;                // impulse per world unit of distance
    std::function<void()> m_onKick;  // the kick sound's hook; optional

    void OnContactEnter(engine::GameObject& p_other) override { Touch(p_other); }
    void OnContactStay(engine::GameObject& p_other) override { Touch(p_other); }

    // Kicks from p_from unless the last kick is under kKickInterval ago; true when it kicked.
    bool Kick(engine::Vec3 p_from);

protected:
    void Start() override;

private:
    void Touch(engine::GameObject& p_other);

    engine::Ref<engine::RigidBody> _body;
    double _lastTs = 0;    // seconds since the scene was loaded, of the last kick
    bool _kicked = false;  // no kick yet: the first contact always kicks
};

// A ball for a scene: its collider, body and kick, and the kick's sound from the ball itself.
struct BallDesc {
    engine::Vec3 position;  // world units
    float drag = 0;         // the body's, 1/s
    float bounciness = 0;   // the body's, 0 to 1
    float kick = 1;         // Ball::m_coef
};
// p_presentation adds its model and its disc in the top-down view.
engine::GameObject& CreateBall(const BallDesc& p_desc, bool p_presentation);

}  // namespace Tarvo
