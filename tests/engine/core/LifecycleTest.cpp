// Pins the component lifecycle order written down in engine/core/World.h and GameObject.h.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Records component callbacks as strings in one shared trace and compares that sequence with the
// order the world is expected to keep through scene loads, steps, activation, delayed calls,
// destruction and pausing. Tracer components append to the trace, and their hooks let a test act
// from inside a callback. The fixture empties the trace before a test, and tests empty it again to
// drop set-up callbacks before the part they compare. Objects are created without naming a world,
// so a World must exist first. The last tests leave the trace aside and check Ref handles and
// Transform placement directly.
std::vector<std::string> g_trace;

// A hook runs after its callback has logged itself, so whatever the hook logs or triggers follows
// that entry: "A.Update" comes before "destroy requested".
class Tracer : public Component {
public:
    explicit Tracer(std::string name) : _name(std::move(name)) {}
    std::function<void(Tracer&)> onUpdate;
    std::function<void(Tracer&)> onStart;
    std::function<void(Tracer&)> onAwake;

protected:
    void Awake() override {
        g_trace.push_back(_name + ".Awake");
        // Calling an empty std::function throws, so each of the three hooks is tested before use
        // and a test sets only the ones it needs.
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { g_trace.push_back(_name + ".OnEnable"); }
    void Start() override {
        g_trace.push_back(_name + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        g_trace.push_back(_name + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_trace.push_back(_name + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(_name + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_trace.push_back(_name + (p ? ".Pause" : ".Resume")); }

private:
    std::string _name;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The trace is global and outlives the fixture, while gtest builds a new fixture, and so a new
    // world, for each test. Without this, entries left by an earlier test would spoil the first
    // comparison.
    void SetUp() override { g_trace.clear(); }
    World world;
};

TEST_F(LifecycleTest, SceneBuildWakesEveryComponentBeforeAnyStart) {
    world.RegisterScene("S", [] {
        auto& a = GameObject::Create("a");
        a.AddComponent<Tracer>("A");
        // Nothing may wake while the scene is being built: B is added after A and still exists before A
        // wakes.
        EXPECT_TRUE(g_trace.empty());
        auto& b = GameObject::Create("b");
        b.AddComponent<Tracer>("B");
    });
    world.LoadSceneNow("S");
    // Awake and OnEnable run as a pair per component, not as one pass of Awake followed by one of
    // OnEnable. Start is absent because it waits for the first step.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    g_trace.clear();
    world.Step(0.1f);
    // Within a step each phase finishes for every component before the next phase begins, so A may
    // rely on B having started by A's first Update.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                                 "B.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameOrderWithDelayedCallsAndDeferredDestroy) {
    auto& o = GameObject::Create("o");
    auto& a = o.AddComponent<Tracer>("A");
    // A zero delay falls due in this same frame, between Update and LateUpdate, so only the
    // destroy request can keep "invoke" out of the trace. Destroy called from Update merely marks
    // the component: "destroy requested" is logged before OnDisable and OnDestroy.
    a.onUpdate = [](Tracer& t) {
        t.Invoke(0.0f, [] { g_trace.push_back("invoke"); });
        Destroy(t);
        g_trace.push_back("destroy requested");
    };
    // A component added outside a scene build has already woken by now; clearing drops its Awake
    // and OnEnable so that the trace covers the step alone.
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Start", "A.Update", "destroy requested", "A.OnDisable",
                                                 "A.OnDestroy"}))
        << "a delayed call of a component destroyed in the same frame never runs, and LateUpdate is skipped";
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto& o = GameObject::Create("o");
    auto& a = o.AddComponent<Tracer>("A");
    bool once = false;
    a.onUpdate = [&](Tracer& t) {
        // Update runs in both steps; without the guard the second would add another B and change
        // the expected trace. The flag is captured by reference, so it has to outlive both steps.
        if (once) return;
        once = true;
        t.gameObject().AddComponent<Tracer>("B");
    };
    g_trace.clear();
    world.Step(0.1f);
    // B wakes within the frame that adds it but gets no LateUpdate there, since it has not
    // started. In the next step B.Start comes even before A.Update.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivation) {
    world.RegisterScene("S", [] {
        auto& a = GameObject::Create("a");
        // The object must be inactive before the component is added, so that the end of the scene
        // build finds nothing to wake. The step after the load then leaves the trace empty as
        // well.
        a.SetActive(false);
        a.AddComponent<Tracer>("A");
    });
    world.LoadSceneNow("S");
    world.Step(0.1f);
    EXPECT_TRUE(g_trace.empty());
    // Find also returns inactive objects; otherwise this would dereference null.
    world.Find("a")->SetActive(true);
    world.Step(0.1f);
    // No step follows, so the OnDisable at the end of the expected trace comes from the SetActive
    // call itself.
    world.Find("a")->SetActive(false);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update",
                                                 "A.LateUpdate", "A.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentKeepsNoUpdateButRunsDelayedCalls) {
    auto& a = GameObject::Create("o").AddComponent<Tracer>("A");
    world.Step(0.1f);
    a.SetEnabled(false);
    // Due after 0.05 s, so the single 0.1 s step reaches it. Being disabled stops Update and
    // LateUpdate, but not the delayed calls.
    a.Invoke(0.05f, [] { g_trace.push_back("invoke"); });
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"invoke"}));
}

TEST_F(LifecycleTest, DelayedCallsFireInDueOrderAtTheirTime) {
    auto& a = GameObject::Create("o").AddComponent<Tracer>("A");
    // The later call is registered first, so firing in registration order would fail. The steps
    // bring the clock to 0.1, 0.2 and 0.3 s: the first fires "early", whose time is reached
    // exactly, the second fires nothing, and the third passes 0.25 and fires "late".
    a.Invoke(0.25f, [] { g_trace.push_back("late"); });
    a.Invoke(0.1f, [] { g_trace.push_back("early"); });
    // A step of no time gets Start out of the way without using up any of the delays.
    world.Step(0.0f);
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Update", "early", "A.LateUpdate"}));
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Update", "late", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadTearsDownAllButPersistentObjects) {
    world.RegisterScene("S", [] { GameObject::Create("scene").AddComponent<Tracer>("S"); });
    auto& keep = GameObject::Create("keep");
    keep.AddComponent<Tracer>("K");
    auto& child = GameObject::Create("child");
    child.transform().SetParent(&keep.transform());
    DontDestroyOnLoad(keep);
    world.LoadSceneNow("S");
    // This handle refers to the component of the first load. Reloading the same scene creates
    // another object with the same name, so only the handle can tell the old one from the new.
    Ref<Tracer> sceneTracer(world.Find("scene")->GetComponent<Tracer>());
    ASSERT_TRUE(sceneTracer);
    g_trace.clear();
    // Unlike LoadSceneNow, this only asks for the load; the swap happens in the step below.
    world.LoadScene("S");
    world.Step(0.1f);
    EXPECT_FALSE(sceneTracer) << "the old scene's component handle must be null after the load";
    EXPECT_NE(world.Find("keep"), nullptr);
    EXPECT_NE(world.Find("child"), nullptr) << "children of a kept object are kept with it";
    // Old scene torn down, new one built, kept object untouched.
    auto it = std::find(g_trace.begin(), g_trace.end(), "S.OnDestroy");
    ASSERT_NE(it, g_trace.end());
    // The search begins at the OnDestroy entry, so an Awake found here proves that the old scene
    // went before the new one woke.
    EXPECT_NE(std::find(it, g_trace.end(), "S.Awake"), g_trace.end());
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "K.OnDestroy"), 0);
}

// Keeping any object of a tree keeps the whole tree from its root: a kept child cannot outlive the
// parent that places it.
TEST_F(LifecycleTest, KeepingAnyObjectOfATreeKeepsTheWholeTree) {
    for (const char* marked : {"root", "child", "grandchild"}) {
        SCOPED_TRACE(marked);
        // Objects created from here on belong to this newer world rather than the fixture's, as
        // the lookups through it show. A fresh one per round keeps the names unique.
        World w;
        // The scene builds nothing, so any object found after the load must have been kept.
        w.RegisterScene("S", [] {});
        auto& root = GameObject::Create("root");
        auto& child = GameObject::Create("child");
        child.transform().SetParent(&root.transform());
        auto& grandchild = GameObject::Create("grandchild");
        grandchild.transform().SetParent(&child.transform());
        GameObject::Create("sibling").transform().SetParent(&root.transform());
        GameObject::Create("stranger");
        DontDestroyOnLoad(*w.Find(marked));
        w.LoadScene("S");
        w.Step(0.1f);
        for (const char* name : {"root", "child", "grandchild", "sibling"})
            EXPECT_NE(w.Find(name), nullptr) << name;
        EXPECT_EQ(w.Find("stranger"), nullptr);
        ASSERT_NE(w.Find("grandchild"), nullptr);
        // Surviving is not enough: the kept objects must still be linked to each other as before.
        EXPECT_EQ(&w.Find("grandchild")->transform().Parent()->gameObject(), w.Find("child"));
    }
}

TEST_F(LifecycleTest, ASceneIsUnstartedFromItsLoadUntilTheNextStep) {
    world.RegisterScene("S", [] { GameObject::Create("scene").AddComponent<Tracer>("S"); });
    EXPECT_FALSE(world.SceneStartsPending());
    world.LoadSceneNow("S");
    EXPECT_TRUE(world.SceneStartsPending()) << "loaded outside a step";
    world.Step(0.1f);
    EXPECT_FALSE(world.SceneStartsPending());
    world.LoadScene("S");
    EXPECT_FALSE(world.SceneStartsPending()) << "only asked for: the old scene is still whole";
    g_trace.clear();
    world.Step(0.1f);
    EXPECT_TRUE(world.SceneStartsPending()) << "loaded at the end of the step";
    // The load comes at the end of the step, after its Start phase, so the new component has to
    // wait for the next step.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "S.Start"), 0);
    world.Step(0.1f);
    EXPECT_FALSE(world.SceneStartsPending());
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "S.Start"), 1);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenFirst) {
    auto& p = GameObject::Create("p");
    p.AddComponent<Tracer>("P");
    auto& c = GameObject::Create("c");
    c.AddComponent<Tracer>("C");
    c.transform().SetParent(&p.transform());
    Ref<GameObject> childRef(c);
    g_trace.clear();
    // Called outside a step, Destroy on an object takes effect at once: the trace is complete and
    // the child's handle is null with no step in between.
    Destroy(p);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, PauseAndResumeReachAwokenComponents) {
    GameObject::Create("o").AddComponent<Tracer>("A");
    g_trace.clear();
    world.SetPaused(true);
    world.Step(0.1f);  // a paused app does not step
    world.SetPaused(false);
    // A was never stepped, so it has not started; being awake is enough to receive both calls. The
    // missing Start and Update show that the paused step did nothing.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Pause", "A.Resume"}));
}

TEST_F(LifecycleTest, InstantiateWakesTheWholeTemplateTogether) {
    Template t{"pair", []() -> GameObject& {
                   auto& root = GameObject::Create("root");
                   auto& a = root.AddComponent<Tracer>("A");
                   // The hook is set after AddComponent has returned and still runs, which works
                   // only because waking is held back until the builder is done.
                   a.onAwake = [](Tracer& self) {
                       // The sibling added after A must already exist when A wakes.
                       g_trace.push_back(self.gameObject().Components().size() == 2 ? "sibling present"
                                                                                    : "sibling missing");
                   };
                   root.AddComponent<Tracer>("B");
                   return root;
               }};
    auto& obj = world.Instantiate(t, {1, 0, 2});
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Awake", "sibling present", "A.OnEnable", "B.Awake",
                                                 "B.OnEnable"}));
    EXPECT_EQ(obj.transform().Position(), (Vec3{1, 0, 2}));
}

TEST(RefTest, HandleTurnsNullOnDestroyAndIsNotFooledBySlotReuse) {
    World world;
    auto& a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    Destroy(a);
    world.Step(0.0f);
    EXPECT_FALSE(ra);
    auto& b = GameObject::Create("b");  // may reuse a's slot
    // Asked again once b exists: a handle that looked only at the slot would now take b for a.
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
    EXPECT_FALSE(Ref<GameObject>().WasSet());
}

TEST(TransformTest, WorldPositionFollowsParentRotationAndScale) {
    World world;
    auto& p = GameObject::Create("p");
    auto& c = GameObject::Create("c");
    c.transform().SetParent(&p.transform(), false);
    c.transform().SetLocalPosition({0, 0, 1});
    p.transform().SetLocalPosition({10, 0, 0});
    p.transform().SetLocalRotation(Quat::Yaw(90));
    p.transform().SetLocalScale({2, 2, 2});
    // Scale first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), a yaw of 90
    // turns +z to +x giving (2, 0, 0), and the parent's offset makes (12, 0, 0).
    Vec3 w = c.transform().Position();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // The same steps undone: (10, 0, 4) less the parent's position is (0, 0, 4), turning back by
    // 90 gives (-4, 0, 0), and halving gives a local x of -2.
    c.transform().SetPosition({10, 0, 4});
    EXPECT_NEAR(c.transform().LocalPosition().x, -2, 1e-4);
    EXPECT_NEAR(c.transform().LocalPosition().z, 0, 1e-4);
}

// The world placement is kept per transform and worked out again after a move up the chain; a
// child of a root object works out its position alone when only that is asked for. Either way the
// answers must be those of a walk down from the root, to the bit, whatever moved and in whichever
// order the position and the rotation are read.
TEST(TransformTest, PlacementMatchesAWalkFromTheRootAfterEveryChange) {
    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // Works out the expected placement from local values alone, never from the world getters under
    // test. A root's local values are its world values; below it, the offset is scaled, rotated
    // and then added. With the starting values, the child's 0.8 along z becomes 1.12, is turned by
    // 33 degrees and lands near (10.61, 0, 3.44). It is a std::function so that the lambda can
    // call itself by name.
    std::function<Placement(const Transform&)> walk = [&](const Transform& t) -> Placement {
        if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        Placement up = walk(*t.Parent());
        return {up.position + up.rotation * Vec3::Scale(up.scale, t.LocalPosition()),
                up.rotation * t.LocalRotation(), Vec3::Scale(up.scale, t.LocalScale())};
    };
    struct Scene {
        Transform *root, *other, *child, *grandchild;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}},
        {"root moved",
         [](Scene& s) {
             s.root->SetLocalPosition({-3.3f, 0.5f, 7.1f});
         }},
        {"root turned", [](Scene& s) { s.root->SetLocalRotation(Quat::Yaw(-71)); }},
        {"root scaled",
         [](Scene& s) {
             s.root->SetLocalScale({0.3f, 2, 1.7f});
         }},
        {"child moved",
         [](Scene& s) {
             s.child->SetLocalPosition({0.1f, 0, -0.9f});
         }},
        {"child moved by world position",
         [](Scene& s) {
             // The expected value is derived from the local position this call stores, so the case
             // checks that later reads agree with it, not that the child lands on (5, 1, 5).
             s.child->SetPosition({5, 1, 5});
         }},
        {"child turned", [](Scene& s) { s.child->SetLocalRotation(Quat::Yaw(12)); }},
        {"child moved to another root", [](Scene& s) { s.child->SetParent(s.other, false); }},
        {"child made a root", [](Scene& s) { s.child->SetParent(nullptr, true); }},
        {"grandchild moved up to the root", [](Scene& s) { s.grandchild->SetParent(s.root, false); }},
    };
    // Compares bytes, with no tolerance: even 0 and -0 count as different. The transforms must
    // therefore do the same float operations in the same order as the walk.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases)
        for (bool positionFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (positionFirst ? ", position read first" : ", rotation read first"));
            // A new world for each case and read order, so no placement kept from an earlier round
            // can hide a mistake.
            World world;
            Scene s{&GameObject::Create("root").transform(), &GameObject::Create("other").transform(),
                    &GameObject::Create("child").transform(), &GameObject::Create("grandchild").transform()};
            s.root->SetLocalPosition({10, 0, 2.5f});
            s.root->SetLocalRotation(Quat::Yaw(33));
            s.root->SetLocalScale({1.4f, 1.4f, 1.4f});
            s.other->SetLocalPosition({-6, 0, 1});
            s.other->SetLocalRotation(Quat::Yaw(-120));
            s.child->SetParent(s.root, false);
            s.child->SetLocalPosition({0, 0, 0.8f});
            s.grandchild->SetParent(s.child, false);
            s.grandchild->SetLocalPosition({0.25f, 0.5f, 0.3f});
            auto read = [&](const char* p_when) {
                // Parent before child, so the grandchild is read when its parent's placement has
                // just been worked out.
                for (Transform* t : {s.child, s.grandchild}) {
                    Placement expected = walk(*t);
                    Vec3 position;
                    Quat rotation;
                    if (positionFirst) {
                        position = t->Position();
                        rotation = t->Rotation();
                    } else {
                        rotation = t->Rotation();
                        position = t->Position();
                    }
                    EXPECT_TRUE(same(position, expected.position))
                        << p_when << " " << t->gameObject().Name() << " at " << position.x << " "
                        << position.y << " " << position.z;
                    EXPECT_TRUE(same(rotation, expected.rotation)) << p_when << " " << t->gameObject().Name();
                    EXPECT_TRUE(same(t->LossyScale(), expected.scale))
                        << p_when << " " << t->gameObject().Name();
                }
            };
            // This first read makes the transforms keep a placement. Without it nothing could be
            // stale after the change, and a missed update would go unnoticed.
            read("before the change");
            c.change(s);
            read("after the change");
        }
}

}  // namespace
