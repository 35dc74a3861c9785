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

namespace {
// A point on the vertical axis through the object (the usual centre of a collider: x and z zero, y
// finite and not zero) turns onto itself under any finite yaw: the rotation's x and z come out as
// zeros and its y as the point's own, to the bit. Added to a position whose x and z are not zero,
// those zeros change nothing, so the sine and cosine of the yaw are not needed. (A zero position
// coordinate could take the sign of the rotation's zero: that case takes the long way.)
bool TurnsOntoItself(Vec3 p_scaled, Vec3 p_position) {
    return p_scaled.x == 0 && p_scaled.z == 0 && std::isfinite(p_scaled.y) && p_scaled.y != 0 &&
           p_position.x != 0 && p_position.z != 0;
}
// Small enough that the yaw read from it (an atan2 of products of its parts) is a finite number.
bool Moderate(Quat p_q) {
    constexpr float kLimit = 1.0e9f;  // false for NaN too
    return std::fabs(p_q.x) < kLimit && std::fabs(p_q.y) < kLimit && std::fabs(p_q.z) < kLimit &&
           std::fabs(p_q.w) < kLimit;
}
}  // namespace

Vec3 Collider::WorldPoint(Vec3 p_local) const {
    const Transform& t = transform();
    Vec3 scaled = Vec3::Scale(t.LossyScale(), p_local);
    Vec3 p = t.Position();
    if (TurnsOntoItself(scaled, p) && Moderate(t.Rotation())) return {p.x, p.y + scaled.y, p.z};
    return WorldPoint(p_local, t.Rotation().YawDegrees());
}

Vec3 Collider::WorldPoint(Vec3 p_local, float p_yawDegrees) const {
    const Transform& t = transform();
    Vec3 scaled = Vec3::Scale(t.LossyScale(), p_local);
    Vec3 p = t.Position();
    if (TurnsOntoItself(scaled, p) && std::isfinite(p_yawDegrees)) return {p.x, p.y + scaled.y, p.z};
    return p + Quat::Yaw(p_yawDegrees) * scaled;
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
