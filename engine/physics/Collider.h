// Collider components: a box or a sphere attached to a GameObject, solid or a trigger volume.
//
// A collider takes part in physics while it is enabled and its object active: it registers with
// the world's PhysicsWorld on enable and leaves it on disable or destruction. Its world shape is
// read from the transform at every step and query, so moving, turning, scaling or editing
// m_center / m_size / m_radius takes effect at once.
//
// Orientation: only the object's yaw (rotation about +y) turns a box; pitch and roll are
// ignored, as the arena is flat. Scale is the object's lossy scale: a box scales per axis, a
// sphere by the largest axis. The collider belongs to the RigidBody on its own object or on the
// nearest ancestor that has one; without any it is static.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/physics/Collision.h"

namespace engine {

class RigidBody;

class Collider : public Component {
public:
    Vec3 m_center;             // local offset of the shape's centre, object units
    bool m_isTrigger = false;  // a trigger reports OnTriggerEnter/Exit and never pushes

    [[nodiscard]] virtual collision::Shape WorldShape() const = 0;
    // WorldShape, recomputed only when the placement or the shape's fields changed (most colliders
    // of an arena never move).
    [[nodiscard]] const collision::Shape& CachedWorldShape() const;
    // Changes each time CachedWorldShape computes a new shape.
    [[nodiscard]] uint64_t ShapeVersion() const { return _shapeVersion; }
    // The body this collider moves with, or null for a static collider.
    [[nodiscard]] RigidBody* AttachedBody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // World position of a local point, turned by yaw only and scaled by lossy scale.
    [[nodiscard]] Vec3 WorldPoint(Vec3 p_local) const;
    // The shape's own fields beside m_center, for the cache's change test.
    [[nodiscard]] virtual Vec3 ShapeFields() const = 0;

private:
    mutable Ref<RigidBody> _body;
    mutable uint64_t _bodyStamp = 0;
    mutable collision::Shape _cachedShape;
    mutable uint64_t _cachedStamp = 0;
    mutable Vec3 _cachedCenter, _cachedFields;
    mutable bool _cached = false;
    mutable uint64_t _shapeVersion = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 p_size, Vec3 p_center = {}, bool p_isTrigger = false) : m_size(p_size) {
        m_center = p_center;
        m_isTrigger = p_isTrigger;
    }

    Vec3 m_size{1, 1, 1};  // full extent along local x, y, z, object units

    [[nodiscard]] collision::Shape WorldShape() const override;

protected:
    [[nodiscard]] Vec3 ShapeFields() const override { return m_size; }
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float p_radius, Vec3 p_center = {}, bool p_isTrigger = false)
        : m_radius(p_radius) {
        m_center = p_center;
        m_isTrigger = p_isTrigger;
    }

    float m_radius = 0.5f;  // object units

    [[nodiscard]] collision::Shape WorldShape() const override;

protected:
    [[nodiscard]] Vec3 ShapeFields() const override { return {m_radius, 0, 0}; }
};

}  // namespace engine
