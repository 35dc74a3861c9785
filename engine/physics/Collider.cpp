#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* Collider::AttachedBody() const {
    uint64_t stamp = gameObject().world().StructureStamp();
    if (stamp == _bodyStamp) return _body.Get();
    _bodyStamp = stamp;
    _body = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* body = t->gameObject().GetComponent<RigidBody>(); body && body->Enabled()) {
            _body = body;
            break;
        }
    return _body.Get();
}

void Collider::OnEnable() {
    Physics::Of(gameObject().world()).Register(*this);
}

void Collider::OnDisable() {
    if (auto* physics = gameObject().world().GetSubsystem<PhysicsWorld>()) physics->Unregister(*this);
}

const collision::Shape& Collider::CachedWorldShape() const {
    uint64_t stamp = transform().ChainStamp();
    if (!_cached || stamp != _cachedStamp) {
        _cachedShape = WorldShape();
        _cachedStamp = stamp;
        _cached = true;
        ++_shapeVersion;
    }
    return _cachedShape;
}

void Collider::ShapeChanged() {
    _cached = false;
    if (auto* physics = gameObject().world().GetSubsystem<PhysicsWorld>()) physics->NoteReshape();
}

Vec3 Collider::WorldPoint(Vec3 p_local) const {
    return WorldPoint(p_local, transform().Rotation().YawDegrees());
}

Vec3 Collider::WorldPoint(Vec3 p_local, float p_yawDegrees) const {
    const Transform& t = transform();
    return t.Position() + Quat::Yaw(p_yawDegrees) * Vec3::Scale(t.LossyScale(), p_local);
}

collision::Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    Vec3 s = t.LossyScale();
    float yaw = t.Rotation().YawDegrees();  // once: the placement and the axes both need it
    return collision::Shape::Box(WorldPoint(Center(), yaw), Vec3::Scale(s, _size) * 0.5f, yaw);
}

collision::Shape SphereCollider::WorldShape() const {
    Vec3 s = transform().LossyScale();
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return collision::Shape::Sphere(WorldPoint(Center()), _radius * k);
}

}  // namespace engine
