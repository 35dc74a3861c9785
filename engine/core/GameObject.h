// Scene objects, their transforms and their components.
//
// Ownership: the World owns every GameObject; a GameObject owns its Components and its child
// objects' lifetimes follow it (destroying a parent destroys its children). Everyone else holds
// Ref<T> handles, which turn null when the target is destroyed.
//
// Lifecycle of a component (the order is pinned by tests/engine/core/LifecycleTest.cpp):
//   Awake      when created - but inside a construction batch (a scene build, Instantiate) only
//              after the whole batch is built, in creation order, so every component of a freshly
//              built scene exists (and has subscribed) before anything else runs; on an inactive
//              object, when the object first becomes active.
//   OnEnable   right after Awake, and whenever it becomes enabled and active again.
//   Start      once, at the start of the first frame step in which it is enabled and active,
//              before any Update of that frame.
//   Update, LateUpdate   each frame while enabled and active (see World::Step for the order).
//   OnDisable  when disabled or deactivated, and before OnDestroy.
//   OnDestroy  at the destroy point of the frame (deferred), or when the scene is unloaded.
//   OnApplicationPause(bool)  when the app loses or regains focus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class Component;
class World;

// The counters of a World that its transforms advance as they move.
struct TransformCounters {
    uint64_t stamps = 0;        // every move: Transform::ChainStamp's clock
    uint64_t watchEpoch = 1;    // transforms watched in this epoch count in watchedMoves
    uint64_t watchedMoves = 0;  // moves of watched transforms
    uint64_t hierarchy = 1;     // every SetActive and reparenting: ActiveInHierarchy's cache key
};

class Transform {
public:
    Transform(GameObject& owner, TransformCounters& counters) : _owner(&owner), _counters(&counters) {}

    [[nodiscard]] GameObject& gameObject() const { return *_owner; }

    [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
    [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
    [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 p) { _localPosition = p, Touch(); }
    void SetLocalRotation(Quat q) { _localRotation = q, Touch(); }
    void SetLocalScale(Vec3 s) { _localScale = s, Touch(); }

    // Changes whenever this transform or one of its ancestors is moved, turned, scaled or
    // re-parented: a cache of anything derived from the world placement compares it.
    [[nodiscard]] uint64_t ChainStamp() const {
        uint64_t stamp = 0;
        for (const Transform* t = this; t; t = t->_parent) stamp = stamp > t->_stamp ? stamp : t->_stamp;
        return stamp;
    }

    // For the one cache per World that must hear of a move between its own passes (the physics
    // grid of static colliders): each move of a watched transform advances World::WatchedMoves(),
    // until World::ClearWatches() drops every watch at once.
    void Watch() { _watchEpoch = _counters->watchEpoch; }
    [[nodiscard]] bool Watched() const { return _watchEpoch == _counters->watchEpoch; }

    [[nodiscard]] Vec3 Position() const { return _parent ? PlacedPosition() : _localPosition; }
    [[nodiscard]] Quat Rotation() const { return _parent ? Placed().rotation : _localRotation; }
    [[nodiscard]] Vec3 LossyScale() const { return _parent ? Placed().scale : _localScale; }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // World direction of local +z / +x.
    [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3::Right(); }
    [[nodiscard]] Mat4 LocalToWorld() const;

    [[nodiscard]] Transform* Parent() const { return _parent; }
    // Keeps the world position and rotation when worldPositionStays is true.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    // Depth-first search of the descendants (not this one) by object name.
    [[nodiscard]] Transform* FindDeep(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* _owner;
    void Touch() {
        _stamp = ++_counters->stamps;
        if (_watchEpoch == _counters->watchEpoch) ++_counters->watchedMoves;
    }
    // The world placement, kept until ChainStamp changes (the same arithmetic as recomputing it
    // through the parents on every read, so the values are the same to the bit).
    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Placement& Placed() const;
    // Placed().position; under a root parent, when the kept placement is out of date, worked out
    // alone (the same arithmetic) without the rotation and scale nobody asked for.
    Vec3 PlacedPosition() const;
    TransformCounters* _counters;
    mutable Placement _placed;
    mutable uint64_t _placedStamp = 0;
    mutable bool _hasPlaced = false;
    uint64_t _stamp = 0;
    uint64_t _watchEpoch = 0;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    [[nodiscard]] GameObject& gameObject() const { return *_owner; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool Started() const { return _started; }
    // Destroy was called; the component is torn down at the frame's destroy point.
    [[nodiscard]] bool DestroyRequested() const { return _destroyRequested; }
    // Where the component stands in its World's order of creation. Unlike its handle, whose slot
    // is whichever one some earlier object freed, it does not depend on what else exists or
    // existed, so an order taken from it is the same in every run that builds the same scene.
    [[nodiscard]] uint64_t Serial() const { return _serial; }

    template <class T>
    T* GetComponent() const;

    // Calls fn after `seconds` of scaled game time, unless this component is destroyed first.
    // Delayed calls run whether or not the component is enabled, as long as it exists.
    void Invoke(float seconds, std::function<void()> fn);
    void CancelInvokes();

    // Physics contact callbacks; `other` is the object touched. Called by engine/physics.
    virtual void OnContactEnter(GameObject& other) { (void)other; }
    virtual void OnContactStay(GameObject& other) { (void)other; }
    virtual void OnContactExit(GameObject& other) { (void)other; }
    virtual void OnTriggerEnter(GameObject& other) { (void)other; }
    virtual void OnTriggerExit(GameObject& other) { (void)other; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as having no such step, so the frame loop stops calling it
    // (most components - renderers, colliders, markers - have neither). Overrides never call them.
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // For a component whose LateUpdate has nothing to do for now (a silent sound source): while
    // set, the frame loop passes it by without the call. It keeps its place in the loop, so once
    // cleared it is called in the same order as before.
    void SetLateUpdateIdle(bool idle) { _lateUpdateIdle = idle; }

private:
    friend class GameObject;
    friend class World;
    // Called once as the component joins its object, before its Awake: engine components that a
    // subsystem walks every frame (renderers, cameras, canvases...) enter the World's list of their
    // kind here (World::Registry), so nobody has to scan the scene for them.
    virtual void JoinLists(World& world) { (void)world; }
    GameObject* _owner = nullptr;
    uint64_t _serial = 0;  // the World's count of components added when this one was
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool _destroyRequested = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    bool _lateUpdateIdle = false;
};

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    // Creates an empty active object at the origin in the current world.
    static GameObject& Create(std::string name);

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    [[nodiscard]] Transform& transform() { return _transform; }
    [[nodiscard]] const Transform& transform() const { return _transform; }
    [[nodiscard]] World& world() const { return *_world; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);
    [[nodiscard]] bool Persistent() const { return _persistent; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : _components)
            if (c->IsAlive() && !c->_destroyRequested)
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    // dynamic_cast; for a final class, whose objects are of exactly that type, a comparison of
    // type_info, which costs a fraction of the cast's walk of the class tree.
    template <class T>
    [[nodiscard]] static T* As(Component* p_component) {
        if constexpr (std::is_final_v<T>)
            return typeid(*p_component) == typeid(T) ? static_cast<T*>(p_component) : nullptr;
        else
            return dynamic_cast<T*>(p_component);
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (c->IsAlive() && !c->_destroyRequested)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform.Children()) child->gameObject().GetComponentsInChildren<T>(out);
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    [[nodiscard]] bool DestroyRequested() const { return _destroyRequested; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);

    World* _world;
    uint64_t _serial = 0;  // the World's count of objects created when this one was
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _persistent = false;
    bool _destroyRequested = false;
    // The frame loop asks ActiveInHierarchy of every component each frame; the answer only changes
    // with a SetActive or a reparenting somewhere, which bump TransformCounters::hierarchy.
    mutable bool _activeCached = true;
    mutable uint64_t _activeStamp = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

// Inline: the frame loop and the physics ask these of every component and collider each frame.
inline Transform& Component::transform() const {
    return _owner->transform();
}

inline bool GameObject::ActiveInHierarchy() const {
    const uint64_t stamp = _transform._counters->hierarchy;
    if (_activeStamp == stamp) return _activeCached;
    bool active = true;
    for (const Transform* t = &_transform; t && active; t = t->_parent) active = t->_owner->_activeSelf;
    _activeCached = active;
    _activeStamp = stamp;
    return active;
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

// Deferred destruction: the object (with its children) or component is torn down at the destroy
// point of the current frame; its handles turn null there.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
