/*
 * Enters a body into its world's physics on enable and withdraws it on disable; impulses and
 * teleports in between only prepare what the next step works from.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

float RigidBody::Mass() const {
    if (m_mass > 0) return m_mass;  // also false for NaN
    if (!_warnedMass) {
        _warnedMass = true;
        Log("Physics: rigid body on \"" + gameObject().Name() +
            "\" has a mass that is not positive; 1 is used");
    }
    return 1.0f;
}

void RigidBody::AddImpulse(Vec3 p_impulse) {
    if (m_isKinematic) return;
    // With mass 2, an impulse of (4, 9, 0) adds (2, 0, 0).
    m_velocity += Vec3{p_impulse.x, 0, p_impulse.z} / Mass();
}

void RigidBody::Teleport(Vec3 p_position) {
    transform().SetPosition(p_position);
    // The sweep's start moves too, leaving the next step no distance to sweep.
    _lastPosition = p_position;
    _hasLastPosition = true;
}

void RigidBody::OnEnable() {
    _hasLastPosition = false;  // whatever happened while disabled is not swept
    Physics::Of(gameObject().world()).Register(*this);
}

void RigidBody::OnDisable() {
    if (auto* physics = gameObject().world().GetSubsystem<PhysicsWorld>()) physics->Unregister(*this);
}

}  // namespace engine
