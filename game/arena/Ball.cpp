/*
 * Turns contact with a dog into a rate-limited push on the ball's body: both contact callbacks run
 * through Touch into Kick.
 */
#include "game/arena/Ball.h"

#include "engine/core/World.h"
#include "game/core/Layers.h"

namespace Tarvo {

void Ball::Start() {
    _body = GetComponent<engine::RigidBody>();
}

void Ball::Touch(engine::GameObject& p_other) {
    if (p_other.Layer() == kLayerDog) Kick(p_other.transform().Position());
}

bool Ball::Kick(engine::Vec3 p_from) {
    double now = engine::Time::TimeSinceLevelLoad();
    // One timer serves all dogs, and a gap of exactly kKickInterval still refuses.
    if (_kicked && now - _lastTs <= kKickInterval) return false;
    _kicked = true;
    _lastTs = now;
    if (m_onKick) m_onKick();
    if (!_body) _body = GetComponent<engine::RigidBody>();  // touched before its first frame
    if (engine::RigidBody* body = _body.Get()) body->AddImpulse((transform().Position() - p_from) * m_coef);
    return true;
}

}  // namespace Tarvo
