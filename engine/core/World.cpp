/*
 * Owns the game objects and takes their components from Awake to OnDestroy. A new component waits
 * in _pendingWake while a construction batch is open, then in _unstarted until RunStarts puts it
 * on the lists that Step walks. Destruction has two stages: the handlers run and the handles die
 * first, and FreeObjects releases the memory later, so the raw pointers in the lists stay readable
 * in between.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {

World* World::s_current = nullptr;

namespace {
template <class Fn>
void Guarded(Component& c, const char* step, Fn&& fn) {
    // A failing component is logged and skipped: one broken handler must not stop the game.
    try {
        fn();
    } catch (const std::exception& e) {
        Log(std::string("Engine: ") + step + " of " + typeid(c).name() + " failed: " + e.what());
    }
}
}  // namespace

// Worlds nest like a stack: each remembers the one before it and its destructor puts that one
// back, so they must be destroyed in reverse order of creation.
World::World() {
    _previous = s_current;
    s_current = this;
}

World::~World() {
    // Tear everything down with the full OnDisable/OnDestroy sequence, roots in creation order.
    std::vector<GameObject*> roots;
    // Gathered in a list of its own because the handlers run below may create objects and so grow
    // _objects.
    for (auto& o : _objects)
        if (!o->transform().Parent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (r->IsAlive()) DestroyNow(*r);
    FreeObjects();
    // Cleared on both sides of the subsystems, so that anything entered here while they are being
    // destroyed goes too.
    _foundSubsystems.clear();
    _subsystems.clear();
    _foundSubsystems.clear();
    // Restored last, so handlers and subsystems that ask for Current() during the teardown still
    // get this world.
    s_current = _previous;
}

// Needs a living world; ask HasCurrent first where there may be none.
World& World::Current() {
    return *s_current;
}
bool World::HasCurrent() {
    return s_current != nullptr;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    _scenes[name] = std::move(builder);
}
bool World::HasScene(const std::string& name) const {
    return _scenes.count(name) > 0;
}

// Only notes the name. Step does the load at its end, so the component that asked is not torn down
// inside its own call. A second request in the same frame replaces the first.
void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log("Scene: unknown scene \"" + name + "\", load ignored");
        return;
    }
    _pendingScene = name;
}

void World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log("Scene: unknown scene \"" + name + "\", load ignored");
        return;
    }
    // Drops an earlier deferred request, which would otherwise replace this scene at the end of
    // the next step.
    _pendingScene.clear();
    DoSceneLoad(name);
}

void World::DoSceneLoad(const std::string& name) {
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (!o->transform().Parent() && !o->Persistent() && o->IsAlive()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (r->IsAlive()) DestroyNow(*r);
    FlushDestroyed();
    // Calls owned by persistent objects stay scheduled across the load; those whose owner has just
    // died go.
    _delayed.erase(std::remove_if(_delayed.begin(), _delayed.end(), [](auto& d) { return !d.owner; }),
                   _delayed.end());
    if (_sceneBuildHook) _sceneBuildHook(name);
    _activeScene = name;
    _time.sceneStartTime = _time.time;
    ++_sceneLoads;
    _sceneStartsPending = true;
    // The whole scene is built as one batch, so each Awake can already find the objects built
    // after its own.
    BeginConstruction();
    try {
        _scenes[name]();
    } catch (const std::exception& e) {
        // The exception ends here so that EndConstruction still runs and the depth stays balanced;
        // whatever was built before the failure is kept and woken.
        Log("Scene: building \"" + name + "\" failed: " + e.what());
    }
    EndConstruction();
}

void World::RegisterTemplate(Template t) {
    std::string key = t.name;
    _templates[key] = std::move(t);
}

const Template* World::FindTemplate(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

void World::TemplateNames(std::vector<std::string>& out) const {
    out.clear();
    for (const auto& entry : _templates) out.push_back(entry.first);
}

GameObject& World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    BeginConstruction();
    GameObject* root = nullptr;
    if (t.Valid()) {
        root = &t.build();
    } else {
        Log("Engine: template \"" + t.name + "\" has no factory; an empty object stands in");
        root = &CreateObject(t.name);
    }
    // The parent comes first and the pose after it, all inside the batch, so an Awake already sees
    // the object where it belongs.
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    EndConstruction();
    return *root;
}

// An unknown name goes on as a template without a factory, so the caller gets an empty object and
// a log line rather than null.
GameObject& World::Instantiate(const std::string& name, Vec3 position, Quat rotation, Transform* parent) {
    const Template* t = FindTemplate(name);
    return Instantiate(t ? *t : Template{name, {}}, position, rotation, parent);
}

void World::BeginConstruction() {
    ++_constructionDepth;
}

void World::EndConstruction() {
    // Batches nest, and only the outermost one wakes: an Instantiate inside a scene builder takes
    // the depth from 1 to 2 and back to 1, and its components wait for the scene to finish.
    if (--_constructionDepth > 0) return;
    _constructionDepth = 0;
    // Index loop: an Awake may add components, which (outside any batch now) wake at once.
    std::vector<Component*> pending;
    pending.swap(_pendingWake);
    for (Component* c : pending)
        if (c->IsAlive()) WakeComponent(*c);
}

GameObject& World::CreateObject(std::string name) {
    // Objects are held by pointer, so the reference returned here stays good when the vector
    // grows.
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    _objects.back()->_serial = ++_objectSerials;
    return *_objects.back();
}

void World::OnComponentAttached(Component& c) {
    TouchStructure();
    // The serial records creation order, which JoinFrameLists later sorts by.
    c._serial = ++_componentSerials;
    c.JoinLists(*this);
    _components.push_back(&c);
    _unstarted.push_back(&c);
    if (_constructionDepth > 0)
        _pendingWake.push_back(&c);
    else
        WakeComponent(c);
}

// May be called again at any time: the flags tell which calls are still due. Awake comes once in a
// lifetime, OnEnable once for each spell of being enabled.
void World::WakeComponent(Component& c) {
    if (_constructionDepth > 0 || !c.IsAlive() || c._destroyRequested) return;
    if (!c._owner->ActiveInHierarchy()) return;
    if (!c._awoken) {
        // Set before the call, so an Awake that fails or leads back here is not run a second time.
        c._awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Tested afresh because Awake may have destroyed or disabled the component, or switched its
    // object off.
    if (c.IsAlive() && c._enabled && !c._enabledCalled && c._owner->ActiveInHierarchy()) {
        c._enabledCalled = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void World::DisableComponent(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Marks the root because a scene load looks at roots alone; one persistent child therefore keeps
// its whole tree.
void World::MarkPersistent(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().Parent()) root = &root->transform().Parent()->gameObject();
    root->_persistent = true;
}

void World::RequestDestroy(GameObject& object) {
    if (object._destroyRequested || !object.IsAlive()) return;
    object._destroyRequested = true;
    TouchStructure();
    _destroyQueue.push_back(&object);
    // Outside a frame step the lifecycle runs at once; memory waits for the next destroy point,
    // so a caller up the stack never holds a dangling pointer.
    if (!_inStep && _constructionDepth == 0) FlushDestroyed(false);
}

void World::RequestDestroy(Component& component) {
    if (component._destroyRequested || !component.IsAlive()) return;
    // From here on the start pass, the frame loop and delayed calls pass it by, even while it is
    // still queued.
    component._destroyRequested = true;
    TouchStructure();
    _componentDestroyQueue.push_back(&component);
    if (!_inStep && _constructionDepth == 0) FlushDestroyed(false);
}

// The handle dies after OnDisable, OnDestroy and the subsystems' notice, so a Ref to the component
// still resolves in all of them. A component that never woke gets no OnDestroy, but the subsystems
// are told all the same.
void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    c._destroyRequested = true;
    DisableComponent(c);
    if (c._awoken) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    for (auto& s : _subsystems) s->OnComponentDestroyed(c);
    c.KillHandle();
    TouchStructure();
    _dirtyObjects = true;
}

void World::DestroyNow(GameObject& object) {
    if (!object.IsAlive()) return;
    object._destroyRequested = true;
    // Children first, then the object's own components in reverse order of creation.
    std::vector<Transform*> children = object.transform()._children;
    for (Transform* child : children) DestroyNow(child->gameObject());
    for (auto it = object._components.rbegin(); it != object._components.rend(); ++it)
        DestroyComponentNow(**it);
    object.transform().SetParent(nullptr, false);
    object.KillHandle();
    _dirtyObjects = true;
}

// Handlers may request further destruction, so the queues are swapped out and the loop goes on
// until both stay empty. An entry that already died, such as a child queued along with its parent,
// is passed over by the liveness test.
void World::FlushDestroyed(bool freeMemory) {
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(_componentDestroyQueue);
        for (Component* c : comps) DestroyComponentNow(*c);
        std::vector<GameObject*> objs;
        objs.swap(_destroyQueue);
        for (GameObject* o : objs) DestroyNow(*o);
    }
    if (freeMemory) FreeObjects();
}

// The order matters: every list of raw pointers asks its entries whether they are alive, so all
// are swept before the memory is released at the end.
void World::FreeObjects() {
    if (!_dirtyObjects) return;
    _dirtyObjects = false;
    for (auto& r : _registries) r.registry->DropDead();
    _components.erase(
        std::remove_if(_components.begin(), _components.end(), [](Component* c) { return !c->IsAlive(); }),
        _components.end());
    _pendingWake.erase(
        std::remove_if(_pendingWake.begin(), _pendingWake.end(), [](Component* c) { return !c->IsAlive(); }),
        _pendingWake.end());
    for (auto* list : {&_unstarted, &_updatables, &_lateUpdatables})
        list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return !c->IsAlive(); }),
                    list->end());
    for (auto& o : _objects) {
        // A dead object is erased whole below, components included; only living ones need single
        // components removed.
        if (!o->IsAlive()) continue;
        auto& cs = o->_components;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->IsAlive(); }), cs.end());
    }
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return !o->IsAlive(); }),
                   _objects.end());
}

// Counts in scaled time, so a time scale of 0 holds the call back. A negative delay counts as 0.
void World::ScheduleInvoke(Component& owner, float seconds, std::function<void()> fn) {
    _delayed.push_back(DelayedCall{Ref<Component>(owner), _time.time + std::max(0.0f, seconds),
                                   _nextInvokeOrder++, std::move(fn)});
}

void World::CancelInvokes(const Component& owner) {
    _delayed.erase(
        std::remove_if(_delayed.begin(), _delayed.end(), [&](auto& d) { return d.owner.Get() == &owner; }),
        _delayed.end());
}

void World::RunDelayedCalls() {
    // Due calls are taken out before any runs, because a call may schedule another; that one waits
    // for the next step even with no delay.
    std::vector<DelayedCall> due;
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (it->due <= _time.time + 1e-9) {
            due.push_back(std::move(*it));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
    // Earliest first, and calls due at the same moment in the order they were scheduled.
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& d : due) {
        // Looked up just before each call, since an earlier one in this pass may have destroyed
        // the owner.
        Component* owner = d.owner.Get();
        if (!owner || owner->_destroyRequested) continue;
        Guarded(*owner, "delayed call", [&] { d.fn(); });
    }
}

void World::JoinFrameLists(Component& c) {
    // In creation order, as if it had been in the lists from the start: the frame loop passes an
    // unstarted component by, so leaving it out until its Start changes nothing but the walk.
    const auto bySerial = [](const Component* a, uint64_t serial) { return a->_serial < serial; };
    // With serials 3 and 8 in the list, 5 goes between them. The search relies on the list being
    // sorted, which inserting this way preserves.
    for (auto* list : {&_updatables, &_lateUpdatables})
        list->insert(std::lower_bound(list->begin(), list->end(), c._serial, bySerial), &c);
}

void World::RunStarts() {
    // A component waits for its Start only while it is asleep, disabled or in an inactive branch,
    // and each of those ends with a structure change: with none since the last pass, nothing can
    // start (menus keep many such components, and looking at them all every frame added up).
    const uint64_t stamp = _structureStamp;
    if (stamp == _startsCheckedAt) return;
    // Index loop: a Start may create components, which get theirs in this same pass.
    for (size_t i = 0; i < _unstarted.size(); ++i) {
        Component* c = _unstarted[i];
        if (c->_started || !c->_awoken || c->_destroyRequested || !c->IsAlive() || !c->IsActiveAndEnabled())
            continue;
        c->_started = true;
        // Joins before its Start runs, so it gets its first Update in this same frame.
        JoinFrameLists(*c);
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    _unstarted.erase(std::remove_if(_unstarted.begin(), _unstarted.end(),
                                    [](Component* c) { return c->_started || !c->IsAlive(); }),
                     _unstarted.end());
    // A Start that changed the structure has the next pass look again.
    _startsCheckedAt = stamp;
}

// The skip flag takes a component off the list for good, while idle passes it over for this frame
// only. Removal waits until the walk is over, so no index shifts under it.
template <class Fn>
void World::ForEachLiveComponent(std::vector<Component*>& list, Fn&& fn, bool Component::*skip,
                                 bool Component::*idle) {
    // Components created during the pass have not started, so they are skipped by the test below.
    size_t n = list.size();
    bool drop = false;
    // The second bound covers a list that shrinks while a callback runs.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->*skip) {
            drop = true;
            continue;
        }
        if (idle && c->*idle) continue;
        if (!c->_started || c->_destroyRequested || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        fn(*c);
    }
    if (drop)
        list.erase(std::remove_if(list.begin(), list.end(), [&](Component* c) { return c->*skip; }),
                   list.end());
}

void World::Step(float unscaledDeltaTime) {
    // While paused nothing moves: no clock, no queued destruction, no deferred scene load.
    if (_paused) return;
    _inStep = true;
    float dt = std::max(0.0f, unscaledDeltaTime);
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    // The first frame is taken as it is; later ones move a fifth of the way: from 0.010, a frame
    // of 0.020 gives 0.012.
    _time.smoothDeltaTime = _time.frameCount == 0
                                ? _time.deltaTime
                                : _time.smoothDeltaTime + (_time.deltaTime - _time.smoothDeltaTime) * 0.2f;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    ++_time.frameCount;

    RunStarts();
    _sceneStartsPending = false;
    ForEachLiveComponent(
        _updatables, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); }, &Component::_noUpdate,
        nullptr);
    // After every Update and before LateUpdate, so LateUpdate sees what the delayed calls and
    // subsystems changed.
    RunDelayedCalls();
    // Index loop: a subsystem may be added while another one steps.
    for (size_t i = 0; i < _subsystems.size(); ++i) _subsystems[i]->AfterUpdate(_time.deltaTime);
    ForEachLiveComponent(
        _lateUpdatables, [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); },
        &Component::_noLateUpdate, &Component::_lateUpdateIdle);
    // Whatever was queued for destruction during the frame goes here, when no list is being
    // walked.
    FlushDestroyed();
    _inStep = false;
    if (!_pendingScene.empty()) {
        std::string next;
        // Emptied before the load, so a LoadScene made by the new scene's own Awake is kept for
        // the next step.
        next.swap(_pendingScene);
        DoSceneLoad(next);
    }
}

void World::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // A copy, because a handler may add components. Disabled components are told too, as long as
    // they have woken.
    std::vector<Component*> comps = _components;
    for (Component* c : comps)
        if (c->IsAlive() && c->_awoken)
            Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// Names need not be unique: the earliest created match wins, and inactive objects count. Each call
// walks the objects in turn, so keep a Ref to the result rather than asking every frame.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : _objects)
        if (o->IsAlive() && !o->DestroyRequested() && o->Name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
