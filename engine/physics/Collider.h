// Collider components: a box or a sphere attached to a GameObject, solid or a trigger volume.
//
// A collider takes part in physics while it is enabled and its object active: it registers with
// the world's PhysicsWorld on enable and leaves it on disable or destruction. Its world shape is
// read from the transform at every step and query, so moving, turning, scaling or reshaping it
// (SetCenter, SetSize, SetRadius) takes effect at once. The shape is reached through setters so
// that the physics hears of every change: its queries look up a grid built at the last step.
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
    bool m_isTrigger = false;  // a trigger reports OnTriggerEnter/Exit and never pushes

    // Local offset of the shape's centre, object units.
    [[nodiscard]] Vec3 Center() const { return _center; }
    void SetCenter(Vec3 p_center) {
        _center = p_center;
        ShapeChanged();
    }

    [[nodiscard]] virtual collision::Shape WorldShape() const = 0;
    // WorldShape, recomputed only when the placement or the shape's fields changed (most colliders
    // of an arena never move).
    [[nodiscard]] const collision::Shape& CachedWorldShape() const;
    // Changes each time CachedWorldShape computes a new shape.
    [[nodiscard]] uint64_t ShapeVersion() const { return _shapeVersion; }
    // The body this collider moves with, or null for a static collider.
    [[nodiscard]] RigidBody* AttachedBody() const;

protected:
    Collider() = default;
    Collider(Vec3 p_center, bool p_isTrigger) : m_isTrigger(p_isTrigger), _center(p_center) {}
    void OnEnable() override;
    void OnDisable() override;
    // World position of a local point, turned by yaw only and scaled by lossy scale.
    [[nodiscard]] Vec3 WorldPoint(Vec3 p_local) const;
    [[nodiscard]] Vec3 WorldPoint(Vec3 p_local, float p_yawDegrees) const;  // the object's yaw given
    // Every setter of the shape calls it: the cached shape is dropped and the physics told.
    void ShapeChanged();

private:
    Vec3 _center;
    mutable Ref<RigidBody> _body;
    mutable uint64_t _bodyStamp = 0;
    mutable collision::Shape _cachedShape;
    mutable uint64_t _cachedStamp = 0;
    mutable bool _cached = false;
    mutable uint64_t _shapeVersion = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 p_size, Vec3 p_center = {}, bool p_isTrigger = false)
        : Collider(p_center, p_isTrigger), _size(p_size) {}

    // Full extent along local x, y, z, object units.
    [[nodiscard]] Vec3 Size() const { return _size; }
    void SetSize(Vec3 p_size) {
        _size = p_size;
        ShapeChanged();
    }

    [[nodiscard]] collision::Shape WorldShape() const override;

private:
    Vec3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float p_radius, Vec3 p_center = {}, bool p_isTrigger = false)
        : Collider(p_center, p_isTrigger), _radius(p_radius) {}

    // Object units.
    void SetRadius(float p_radius) {
        _radius = p_radius;
        ShapeChanged();
    }

    [[nodiscard]] collision::Shape WorldShape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
