/*
 * Computes world placements from parent chains and carries changes of enabled, active and parent
 * state to caches and callbacks. A move stamps its transform, and cached placements are checked
 * against the newest stamp up the chain. Activity changes advance a separate hierarchy counter,
 * then walk components and children. Scheduling, waking and destruction are handed to the World.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

const Transform::Placement& Transform::Placed() const {
    if (!_parent) {
        _placed = {_localPosition, _localRotation, _localScale};
        return _placed;
    }
    // Stamps come from one rising counter, so a move anywhere up the chain raises this maximum and
    // outdates the kept placement.
    uint64_t stamp = ChainStamp();
    if (_hasPlaced && stamp == _placedStamp) return _placed;
    const Placement& up = _parent->Placed();
    _placed.position = up.position + up.rotation * Vec3::Scale(up.scale, _localPosition);
    _placed.rotation = up.rotation * _localRotation;
    _placed.scale = Vec3::Scale(up.scale, _localScale);
    _placedStamp = stamp;
    _hasPlaced = true;
    return _placed;
}

Vec3 Transform::PlacedPosition() const {
    // Needs a parent, which Position() checks first. A deeper chain goes through Placed(), so the
    // ancestors' cached placements get reused.
    if (_parent->_parent) return Placed().position;
    if (_hasPlaced && ChainStamp() == _placedStamp) return _placed.position;
    const Transform& up = *_parent;
    return up._localPosition + up._localRotation * Vec3::Scale(up._localScale, _localPosition);
}

void Transform::SetPosition(Vec3 world) {
    if (!_parent) {
        _localPosition = world;
        Touch();
        return;
    }
    Vec3 rel = _parent->Rotation().Inverse() * (world - _parent->Position());
    Vec3 s = _parent->LossyScale();
    // Undoes the parent's scale per axis: with an unrotated parent at x 10 and scale 2, world x 16
    // becomes local 3. A zero scale cannot be inverted, so that axis gets 0.
    _localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
    Touch();
}

void Transform::SetRotation(Quat world) {
    _localRotation = _parent ? _parent->Rotation().Inverse() * world : world;
    Touch();
}

Mat4 Transform::LocalToWorld() const {
    return Mat4::TRS(Position(), Rotation(), LossyScale());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // Read before the link changes, while the old parent still defines the world placement. Scale
    // is not restored, so the world size may change.
    Vec3 pos = Position();
    Quat rot = Rotation();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    ++_counters->hierarchy;
    Touch();
    _owner->world().TouchStructure();
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
}

Transform* Transform::FindDeep(std::string_view name) const {
    // A child is tested before its own subtree, and that whole subtree before the next sibling, so
    // the first match in that order wins.
    for (Transform* c : _children) {
        if (c->gameObject().Name() == name) return c;
        if (Transform* d = c->FindDeep(name)) return d;
    }
    return nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_owner) _owner->world().TouchStructure();
    // Before Awake or on an inactive object only the flag changes. An unattached component stops
    // at the first test, before its null owner is used.
    if (!_awoken || !_owner->ActiveInHierarchy()) return;
    if (enabled && !_enabledCalled) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

void Component::Invoke(float seconds, std::function<void()> fn) {
    _owner->world().ScheduleInvoke(*this, seconds, std::move(fn));
}
void Component::CancelInvokes() {
    _owner->world().CancelInvokes(*this);
}

GameObject::GameObject(World& world, std::string name)
    : _world(&world), _name(std::move(name)), _transform(*this, world.TransformStamps()) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _world->TouchStructure();
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    // Must advance between the two queries, or the second would return the answer cached by the
    // first. Under an inactive parent both are false and no callbacks run.
    ++_transform._counters->hierarchy;
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Snapshot: a handler may add components or children while we walk.
    std::vector<Component*> comps;
    for (auto& c : _components) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        if (nowActive)
            _world->WakeComponent(*c);
        else
            _world->DisableComponent(*c);
    }
    // Copied after the component handlers, so children they added are included. A child switched
    // off itself is skipped with its subtree, whose effective state did not change.
    std::vector<Transform*> children = _transform._children;
    for (Transform* child : children)
        if (child->_owner->_activeSelf) child->_owner->PropagateActive(nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Owner and list entry are in place before the World is told, so code run from there can
    // already reach the object and find the component.
    component->_owner = this;
    Component& ref = *component;
    _components.push_back(std::move(component));
    _world->OnComponentAttached(ref);
}

void Destroy(GameObject& object) {
    object.world().RequestDestroy(object);
}
void Destroy(Component& component) {
    component.gameObject().world().RequestDestroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    object.world().MarkPersistent(object);
}

}  // namespace engine
