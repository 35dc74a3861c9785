// A simple rigid body: the ball that dogs knock about, and the dogs themselves.
//
// Dynamic bodies (m_isKinematic false) integrate their velocity with drag and are pushed out of
// the solid colliders of static objects and kinematic bodies; two dynamic bodies push each other
// apart by mass. Game code may also move a dynamic body's object directly (a dog is moved by
// setting its position each frame): the next step sweeps the body from where the last step left
// it to its new place in short sub-steps, so it stops at walls however far it was moved. Use
// Teleport for a jump that must not be swept (a respawn).
//
// Kinematic bodies are never pushed; they push dynamic ones. Motion is planar: the y part of
// velocity and impulses is dropped (the arena is flat and nothing falls or jumps).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"

namespace engine {

class PhysicsWorld;

class RigidBody final : public Component {
public:
    bool m_isKinematic = false;
    float m_mass = 1;        // > 0; a bad value is logged once and 1 is used
    float m_drag = 0;        // 1/s; velocity shrinks by 1 / (1 + drag * dt) each step
    float m_bounciness = 0;  // 0 stops the motion into a wall, 1 reflects it fully
    Vec3 m_velocity;         // world units per second

    // Adds p_impulse / mass to the velocity; a kinematic body ignores it.
    void AddImpulse(Vec3 p_impulse);
    // Moves the object to p_position without sweeping through what lies between.
    void Teleport(Vec3 p_position);
    [[nodiscard]] float Mass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vec3 _lastPosition;  // where the last step left the body
    bool _hasLastPosition = false;
    Vec3 _work;           // position during a step
    int _shapeBegin = 0;  // this body's run in the step's shape index list
    int _shapeEnd = 0;
    mutable bool _warnedMass = false;
};

}  // namespace engine
