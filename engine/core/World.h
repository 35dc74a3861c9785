// The World runs the frame loop over every live object: the scene that is loaded and the objects
// kept across loads. Exactly one World is current at a time (World::Current()); the backends
// create it, tests create one per test.
//
// One frame step, in this order (pinned by tests/engine/core/LifecycleTest.cpp):
//   1. time advances by the frame's delta (scaled by TimeScale)
//   2. Start for every enabled, active component that has not started, in creation order
//      (components created by a Start get theirs in the same pass)
//   3. Update for every started, enabled, active component, in creation order; components created
//      during the pass wait for the next frame
//   4. delayed calls that have come due, in due order (then in scheduling order)
//   5. subsystems' AfterUpdate (physics moves bodies and reports contacts here)
//   6. LateUpdate, as Update
//   7. the destroy point: requested destructions run (OnDisable, OnDestroy, handles die)
//   8. a requested scene load runs: every object not kept across loads is torn down, then the
//      new scene is built in one construction batch (Awake and OnEnable after the whole build)
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Engine services that hook into the frame (physics, audio...). Owned by the World.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void AfterUpdate(float deltaTime) { (void)deltaTime; }
    // A component is about to be destroyed; drop any raw pointer to it.
    virtual void OnComponentDestroyed(Component& component) { (void)component; }
};

class ComponentRegistryBase {
public:
    virtual ~ComponentRegistryBase() = default;

private:
    friend class World;
    virtual void DropDead() = 0;
};

// The components of one kind (T and its subclasses) in a World, in the order a walk over every
// object would meet them: objects in creation order, each object's components in the order they
// were added. A component enters in its JoinLists (when it is added, before Awake) and leaves at the
// destroy point that frees it; until then a destroyed one stays listed with IsAlive() false. Being
// listed says nothing of enabled or active: a walker tests those itself.
template <class T>
class ComponentRegistry final : public ComponentRegistryBase {
public:
    [[nodiscard]] const std::vector<T*>& Items() const { return _items; }
    void Add(T& component);

private:
    void DropDead() override {
        _items.erase(std::remove_if(_items.begin(), _items.end(),
                                    [](T* c) { return !static_cast<const Component*>(c)->IsAlive(); }),
                     _items.end());
    }
    std::vector<T*> _items;
};

// A template is a factory: it builds an object tree (root returned) in the current world.
struct Template {
    std::string name;
    std::function<GameObject&()> build;
    [[nodiscard]] bool Valid() const { return static_cast<bool>(build); }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(const std::string& name) const;
    // Deferred to the end of the current frame step (or the next one when called outside a step).
    // An unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, never from inside a frame step.
    void LoadSceneNow(const std::string& name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return _activeScene; }
    [[nodiscard]] int SceneLoadCount() const { return _sceneLoads; }
    [[nodiscard]] bool SceneLoadPending() const { return !_pendingScene.empty(); }
    // True from a scene load until the next step has run its objects' Start. Such a scene is not fit
    // to be drawn: every screen still shows as built, before its controller has picked one.
    [[nodiscard]] bool SceneStartsPending() const { return _sceneStartsPending; }
    // Called at every scene load once the old scene is gone and before the new one is built (time
    // and the random source as the builder will find them): a replay takes or restores its
    // starting state here. Empty: none.
    void SetSceneBuildHook(std::function<void(const std::string& name)> hook) {
        _sceneBuildHook = std::move(hook);
    }

    void RegisterTemplate(Template t);
    [[nodiscard]] const Template* FindTemplate(const std::string& name) const;
    // Every registered template's name, in name order (out is cleared first).
    void TemplateNames(std::vector<std::string>& out) const;
    GameObject& Instantiate(const Template& t, Vec3 position = {}, Quat rotation = {},
                            Transform* parent = nullptr);
    // By registered name; an unknown name is logged and an empty object of that name stands in.
    GameObject& Instantiate(const std::string& name, Vec3 position = {}, Quat rotation = {},
                            Transform* parent = nullptr);

    void Step(float unscaledDeltaTime);
    void SetPaused(bool paused);  // delivers OnApplicationPause; a paused app does not step
    [[nodiscard]] bool Paused() const { return _paused; }

    // Objects built between Begin and End wake up (Awake, OnEnable) together at the outermost End.
    void BeginConstruction();
    void EndConstruction();

    template <class T>
    T& AddSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        _subsystems.push_back(std::move(s));
        return ref;
    }
    // Every subsystem of type T, in registration order.
    template <class T>
    void GetSubsystems(std::vector<T*>& out) const {
        for (auto& s : _subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
    }
    template <class T>
    T* GetSubsystem() const {
        // Hot paths ask every frame; subsystems are only ever appended, so a found one stays the
        // first of its type until the World goes.
        const std::type_info* key = &typeid(T);
        for (const auto& found : _foundSubsystems)
            if (found.type == key) return static_cast<T*>(found.subsystem);
        for (auto& s : _subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                _foundSubsystems.push_back({key, t});
                return t;
            }
        return nullptr;
    }

    // The registry of T, made empty on first use. Components of kinds a subsystem walks each frame
    // join theirs by themselves (see Component::JoinLists).
    template <class T>
    ComponentRegistry<T>& Registry() {
        if (auto* found = FindSlot(typeid(T))) return static_cast<ComponentRegistry<T>&>(*found);
        _registries.push_back({&typeid(T), typeid(T), std::make_unique<ComponentRegistry<T>>()});
        return static_cast<ComponentRegistry<T>&>(*_registries.back().registry);
    }
    // Null while no component of kind T ever joined.
    template <class T>
    [[nodiscard]] const ComponentRegistry<T>* FindRegistry() const {
        return static_cast<const ComponentRegistry<T>*>(FindSlot(typeid(T)));
    }
    // True when a comes before b in a walk over every object's components.
    [[nodiscard]] static bool WalkOrder(const Component& a, const Component& b) {
        return a._owner->_serial != b._owner->_serial ? a._owner->_serial < b._owner->_serial
                                                      : a._serial < b._serial;
    }

    struct TimeState {
        float deltaTime = 0;          // scaled, seconds
        float unscaledDeltaTime = 0;  // seconds
        float smoothDeltaTime = 0;    // exponentially smoothed deltaTime
        float timeScale = 1;
        double time = 0;  // scaled seconds since the world started
        double unscaledTime = 0;
        double sceneStartTime = 0;  // `time` when the current scene was loaded
        uint64_t frameCount = 0;
        int targetFrameRate = 60;
    };
    TimeState& Time() { return _time; }
    [[nodiscard]] const TimeState& Time() const { return _time; }

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    template <class T>
    [[nodiscard]] T* FindComponent() const {
        for (auto& o : _objects)
            if (!o->DestroyRequested())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out) const {
        for (auto& o : _objects)
            if (!o->DestroyRequested())
                for (auto& c : o->Components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    }

    // Changes whenever a component is added, destroyed, enabled or disabled, an object is
    // (de)activated or re-parented: caches of "which component is where" compare it.
    [[nodiscard]] uint64_t StructureStamp() const { return _structureStamp; }
    void TouchStructure() { ++_structureStamp; }

    // Moves of the transforms watched since the last ClearWatches (Transform::Watch).
    [[nodiscard]] uint64_t WatchedMoves() const { return _transformCounters.watchedMoves; }
    void ClearWatches() { ++_transformCounters.watchEpoch; }

    // Internal, used by GameObject/Component.
    TransformCounters& TransformStamps() { return _transformCounters; }
    GameObject& CreateObject(std::string name);
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void MarkPersistent(GameObject& object);
    void OnComponentAttached(Component& component);
    void ScheduleInvoke(Component& owner, float seconds, std::function<void()> fn);
    void CancelInvokes(const Component& owner);
    void WakeComponent(Component& c);
    void DisableComponent(Component& c);

private:
    struct DelayedCall {
        Ref<Component> owner;
        double due;
        uint64_t order;
        std::function<void()> fn;
    };

    void RunStarts();
    void JoinFrameLists(Component& c);
    void RunDelayedCalls();
    void FlushDestroyed(bool freeMemory = true);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeObjects();
    void DoSceneLoad(const std::string& name);
    template <class Fn>
    // idle (may be null): a flag that, while set, passes the component by.
    void ForEachLiveComponent(std::vector<Component*>& list, Fn&& fn, bool Component::*skip,
                              bool Component::*idle);

    static World* s_current;
    World* _previous = nullptr;

    std::map<std::string, SceneBuilder> _scenes;
    std::map<std::string, Template> _templates;
    std::string _activeScene;
    std::string _pendingScene;
    int _sceneLoads = 0;

    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<Component*> _components;                // creation order; compacted at the destroy point
    std::vector<Component*> _pendingWake;
    std::vector<Component*> _unstarted;  // creation order; those waiting for their Start
    // Started components in creation order (they join at their Start: menus hold hundreds that never
    // start); a component leaves a list once it turns out to have no such step.
    std::vector<Component*> _updatables;
    std::vector<Component*> _lateUpdatables;
    int _constructionDepth = 0;
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    bool _dirtyObjects = false;
    bool _inStep = false;
    bool _sceneStartsPending = false;

    std::vector<DelayedCall> _delayed;
    uint64_t _nextInvokeOrder = 1;

    std::vector<std::unique_ptr<Subsystem>> _subsystems;
    struct FoundSubsystem {
        const std::type_info* type;
        void* subsystem;  // the T* GetSubsystem<T> answered
    };
    mutable std::vector<FoundSubsystem> _foundSubsystems;
    struct RegistrySlot {
        const std::type_info* info;  // the one it was made with
        std::type_index type;
        std::unique_ptr<ComponentRegistryBase> registry;
    };
    // Registries are looked up many times a frame. Comparing type_info objects may compare their
    // names, so the same object is looked for first; the full comparison is left for a miss.
    [[nodiscard]] ComponentRegistryBase* FindSlot(const std::type_info& p_type) const {
        for (const auto& r : _registries)
            if (r.info == &p_type) return r.registry.get();
        for (const auto& r : _registries)
            if (r.type == p_type) return r.registry.get();
        return nullptr;
    }
    std::vector<RegistrySlot> _registries;
    uint64_t _objectSerials = 0, _componentSerials = 0;
    TimeState _time;
    std::function<void(const std::string&)> _sceneBuildHook;
    bool _paused = false;
    uint64_t _structureStamp = 1;
    uint64_t _startsCheckedAt = 0;  // _structureStamp at the last RunStarts pass
    TransformCounters _transformCounters;
};

template <class T>
void ComponentRegistry<T>::Add(T& component) {
    // Nearly always the newest object's: the walk back from the end stops at once.
    auto at = _items.end();
    while (at != _items.begin() && World::WalkOrder(component, **(at - 1))) --at;
    _items.insert(at, &component);
}

// Unity-style static time accessors for game code; all read World::Current().
struct Time {
    static float DeltaTime() { return World::Current().Time().deltaTime; }
    static float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
    static float SmoothDeltaTime() { return World::Current().Time().smoothDeltaTime; }
    static void SetTimeScale(float s) { World::Current().Time().timeScale = s; }
    static double Now() { return World::Current().Time().time; }
    static double TimeSinceLevelLoad() {
        auto& t = World::Current().Time();
        return t.time - t.sceneStartTime;
    }
    static uint64_t FrameCount() { return World::Current().Time().frameCount; }
    static int TargetFrameRate() { return World::Current().Time().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { World::Current().Time().targetFrameRate = fps; }
};

}  // namespace engine
