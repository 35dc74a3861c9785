#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Sixty of these steps make one second, so a speed in units per second can be checked as a
// distance after 60 frames.
constexpr float kDt = 1.0f / 60.0f;

// p_size holds full side lengths: a box of size 2 at the origin ends at x = 1. The collider is
// added last, when layer and pose are already set, so it never exists at the wrong place.
GameObject& MakeBox(const std::string& p_name, Vec3 p_pos, Vec3 p_size, int p_layer = 0,
                    bool p_trigger = false, float p_yaw = 0) {
    auto& o = GameObject::Create(p_name);
    o.SetLayer(p_layer);
    o.transform().SetPosition(p_pos);
    o.transform().SetRotation(Quat::Yaw(p_yaw));
    o.AddComponent<BoxCollider>(p_size, Vec3{}, p_trigger);
    return o;
}

// Takes no yaw, as turning a sphere about its own centre changes nothing.
GameObject& MakeSphere(const std::string& p_name, Vec3 p_pos, float p_radius, int p_layer = 0,
                       bool p_trigger = false) {
    auto& o = GameObject::Create(p_name);
    o.SetLayer(p_layer);
    o.transform().SetPosition(p_pos);
    o.AddComponent<SphereCollider>(p_radius, Vec3{}, p_trigger);
    return o;
}

// Moves its object by a fixed step every Update, as the dog's movement does.
class Mover : public Component {
public:
    // The step is in units per frame, not per second, so 0.1 moves an object 6 units in 60 frames.
    explicit Mover(Vec3 p_step) : m_step(p_step) {}
    // Public so that a test can change or stop the motion between frames.
    Vec3 m_step;

protected:
    // Starts from the position physics left, not from a running total, so a body held at a wall
    // asks for the same small step again each frame and gathers no hidden distance.
    void Update() override { transform().SetPosition(transform().Position() + m_step); }
};

// Writes every physics callback into a shared trace as "<self>.<event>:<other>".
class Recorder : public Component {
public:
    // Keeps only the address, so the vector must stay alive for as long as the world is stepped.
    // Several recorders share one trace, which is how both sides of a pair show up in it.
    explicit Recorder(std::vector<std::string>& p_trace) : _trace(&p_trace) {}
    void OnContactEnter(GameObject& p_other) override { Add("Enter", p_other); }
    void OnContactStay(GameObject& p_other) override { Add("Stay", p_other); }
    void OnContactExit(GameObject& p_other) override { Add("Exit", p_other); }
    void OnTriggerEnter(GameObject& p_other) override { Add("TriggerEnter", p_other); }
    void OnTriggerExit(GameObject& p_other) override { Add("TriggerExit", p_other); }

private:
    // The names are copied into the line at the time of the call, so a trace stays readable after
    // either object is gone.
    void Add(const char* p_what, GameObject& p_other) {
        _trace->push_back(gameObject().Name() + "." + p_what + ":" + p_other.Name());
    }
    std::vector<std::string>* _trace;
};

class PhysicsTest : public ::testing::Test {
protected:
    // Steps the fixture's world only; a test that makes its own World has to step that one itself.
    void Run(int p_frames) {
        for (int i = 0; i < p_frames; ++i) world.Step(kDt);
    }
    // GoogleTest builds a new fixture for each test, so no object or contact carries over from one
    // to the next.
    World world;
};

// No step is run here, so the queries must find colliders that were added since the world was
// made.
TEST_F(PhysicsTest, OverlapSphereHonoursLayerMaskTriggerFlagAndShape) {
    // One object and one query per case. For spheres only size.x counts and the yaw is not used.
    struct Case {
        const char* name;
        bool sphere;  // else box
        Vec3 pos;
        Vec3 size;  // box size, or sphere radius in x
        float yaw;
        int layer;
        bool trigger;
        Vec3 query;
        float radius;
        LayerMask mask;
        bool includeTriggers;
        bool expected;
    };
    // Reach is measured from the surface: the box of width 2 ends at x = 1, so from x = 2.5 the
    // gap is 1.5, which radius 1.6 covers and 1.4 does not. The 45 degree box has its corner at
    // about 1.414, so a query at 1.3 hits it, though the unturned box would end at 1. Layer 40 is
    // not matched even by kAllLayers.
    const Case cases[] = {
        {"box on the masked layer",
         false,
         {0, 0, 0},
         {2, 1, 2},
         0,
         8,
         false,
         {2.5f, 0, 0},
         1.6f,
         LayerBit(8),
         false,
         true},
        {"box on another layer",
         false,
         {0, 0, 0},
         {2, 1, 2},
         0,
         8,
         false,
         {2.5f, 0, 0},
         1.6f,
         LayerBit(9),
         false,
         false},
        {"mask of several layers",
         false,
         {0, 0, 0},
         {2, 1, 2},
         0,
         8,
         false,
         {0, 0, 0},
         1,
         LayerBit(3) | LayerBit(8),
         false,
         true},
        {"box out of reach",
         false,
         {0, 0, 0},
         {2, 1, 2},
         0,
         8,
         false,
         {2.5f, 0, 0},
         1.4f,
         kAllLayers,
         false,
         false},
        {"trigger skipped", false, {0, 0, 0}, {2, 1, 2}, 0, 8, true, {0, 0, 0}, 1, kAllLayers, false, false},
        {"trigger included", false, {0, 0, 0}, {2, 1, 2}, 0, 8, true, {0, 0, 0}, 1, kAllLayers, true, true},
        {"solid with triggers included",
         false,
         {0, 0, 0},
         {2, 1, 2},
         0,
         8,
         false,
         {0, 0, 0},
         1,
         kAllLayers,
         true,
         true},
        {"long box along x reaches",
         false,
         {0, 0, 0},
         {4, 1, 0.4f},
         0,
         0,
         false,
         {2.5f, 0, 0},
         0.6f,
         kAllLayers,
         false,
         true},
        {"same box turned 90 misses",
         false,
         {0, 0, 0},
         {4, 1, 0.4f},
         90,
         0,
         false,
         {2.5f, 0, 0},
         0.6f,
         kAllLayers,
         false,
         false},
        {"turned box reaches along z",
         false,
         {0, 0, 0},
         {4, 1, 0.4f},
         90,
         0,
         false,
         {0, 0, 2.5f},
         0.6f,
         kAllLayers,
         false,
         true},
        {"corner of a 45 degree box",
         false,
         {0, 0, 0},
         {2, 1, 2},
         45,
         0,
         false,
         {1.3f, 0, 0},
         0.1f,
         kAllLayers,
         false,
         true},
        {"box high above the sphere",
         false,
         {0, 5, 0},
         {2, 1, 2},
         0,
         0,
         false,
         {0, 0, 0},
         2,
         kAllLayers,
         false,
         false},
        {"sphere just apart",
         true,
         {3, 0, 0},
         {1, 0, 0},
         0,
         0,
         false,
         {0, 0, 0},
         1.99f,
         kAllLayers,
         false,
         false},
        {"sphere overlapping",
         true,
         {3, 0, 0},
         {1, 0, 0},
         0,
         0,
         false,
         {0, 0, 0},
         2.01f,
         kAllLayers,
         false,
         true},
        {"object layer out of range",
         true,
         {0, 0, 0},
         {1, 0, 0},
         0,
         40,
         false,
         {0, 0, 0},
         1,
         kAllLayers,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;  // one world per case keeps the cases apart
        GameObject& o = c.sphere ? MakeSphere("s", c.pos, c.size.x, c.layer, c.trigger)
                                 : MakeBox("b", c.pos, c.size, c.layer, c.trigger, c.yaw);
        // The yes-or-no query and the listing one below get the same arguments, so they cannot
        // disagree unnoticed.
        EXPECT_EQ(PhysicsWorld::OverlapSphere(c.query, c.radius, c.mask, c.includeTriggers), c.expected);
        std::vector<Collider*> hits{nullptr, nullptr};  // stale content must be cleared
        int n = PhysicsWorld::OverlapSphereAll(c.query, c.radius, c.mask, c.includeTriggers, hits);
        // Asserted rather than expected, because hits[0] is read further down and must exist.
        ASSERT_EQ(n, c.expected ? 1 : 0);
        ASSERT_EQ(hits.size(), static_cast<size_t>(n));
        if (n == 1) {
            EXPECT_EQ(&hits[0]->gameObject(), &o);
        }
    }
}

// The expected ranges come from the world scale: both the collider's size and its centre are
// multiplied by the parent's 2.
TEST_F(PhysicsTest, ColliderFollowsScaleCentreAndParent) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetPosition({10, 0, 0});
    auto& child = GameObject::Create("child");
    // With false the child keeps its local pose, so it lands on the parent at x = 10 and takes its
    // scale. Keeping the world pose instead would leave it at the origin, and the numbers below
    // would not hold.
    child.transform().SetParent(&parent.transform(), false);
    auto& box = child.AddComponent<BoxCollider>(Vec3{1, 1, 1}, Vec3{1, 0, 0});
    // Centre (1,0,0) scaled by 2 lies at x = 12; the box is 2 wide: x in [11, 13].
    EXPECT_TRUE(PhysicsWorld::OverlapSphere({13.4f, 0, 0}, 0.5f, kAllLayers, false));
    // The query above reaches down to x = 12.9, inside the box's end at 13; this one stops at
    // 13.1.
    EXPECT_FALSE(PhysicsWorld::OverlapSphere({13.6f, 0, 0}, 0.5f, kAllLayers, false));
    // Editing the size is seen at once, as a skin scale applied at match start needs.
    box.SetSize(box.Size() * 0.5f);
    // The centre offset becomes 0.5 and the size 0.5, both doubled by the scale: centre at x = 11,
    // width 1.
    box.SetCenter(box.Center() * 0.5f);  // now x in [10.5, 11.5]
    // Reaches down to 11.7, beyond the new end at 11.5 but well inside the old box, so a shape
    // kept from before the edit would fail here. The next query reaches 11.3 and must hit.
    EXPECT_FALSE(PhysicsWorld::OverlapSphere({12.2f, 0, 0}, 0.5f, kAllLayers, false));
    EXPECT_TRUE(PhysicsWorld::OverlapSphere({11.8f, 0, 0}, 0.5f, kAllLayers, false));
}

// A sphere stays a sphere under an uneven scale: its radius grows with the largest axis, whichever
// it is and whatever its sign, so it always covers the scaled object.
TEST_F(PhysicsTest, SphereUnderAnUnevenScaleTakesItsLargestAxis) {
    struct Case {
        Vec3 scale;
        float radius;  // world units, for a radius of 1
    };
    const Case cases[] = {
        {{3, 1, 1}, 3},  {{1, 2.5f, 1}, 2.5f},       {{0.5f, 0.5f, 2}, 2},
        {{-4, 1, 2}, 4}, {{0.5f, 0.5f, 0.5f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale.x) + "," + std::to_string(c.scale.y) + "," +
                     std::to_string(c.scale.z));
        World w;
        auto& ball = MakeSphere("ball", {0, 0, 0}, 1);
        ball.transform().SetLocalScale(c.scale);
        // A probe of radius 0.1 along x: touching only within the scaled radius.
        EXPECT_TRUE(PhysicsWorld::OverlapSphere({c.radius + 0.05f, 0, 0}, 0.1f, kAllLayers, false));
        EXPECT_FALSE(PhysicsWorld::OverlapSphere({c.radius + 0.15f, 0, 0}, 0.1f, kAllLayers, false));
    }
}

// A collider's world centre is its object's position plus its scaled centre turned by the object's
// yaw. Centres on the vertical axis skip the turn; the centre must still come out as the turn
// gives it, to the bit (signed zeros and NaNs included), which the headless replays rely on.
TEST_F(PhysicsTest, WorldCentreIsTheTurnedCentreToTheBit) {
    struct Case {
        const char* name;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 centre;
    };
    const float inf = INFINITY;
    // Adding zeros can change a sign: -0 + 0 gives +0 while -0 + -0 stays -0, so a shortcut that
    // just copies x or z may differ from the full turn in one bit. Infinite and not-a-number
    // factors matter because 0 times infinity is NaN, which lets one axis spoil another; a skipped
    // multiplication would hide that.
    const Case cases[] = {
        {"on the axis, turned", {3.5f, 0.25f, -7.25f}, Quat::Yaw(37), {1.4f, 1.4f, 1.4f}, {0, 0.5f, 0}},
        {"on the axis, turned half round", {-12, 0, 9}, Quat::Yaw(180), {1, 1, 1}, {0, 0.35f, 0}},
        {"on the axis, turned back", {0.1f, 0, 0.1f}, Quat::Yaw(-179.9f), {1, 2, 1}, {-0.0f, 0.5f, 0}},
        {"on the axis at x = 0", {0, 0, 4}, Quat::Yaw(-90), {1, 1, 1}, {0, 0.5f, 0}},
        {"on the axis at x = -0", {-0.0f, 0, 4}, Quat::Yaw(-90), {1, 1, 1}, {0, 0.5f, 0}},
        {"on the axis at z = -0", {2, 0, -0.0f}, Quat::Yaw(45), {1, 1, 1}, {0, 0.5f, 0}},
        {"at the object's origin", {2, 1, 3}, Quat::Yaw(45), {1, 1, 1}, {0, 0, 0}},
        {"off the axis", {2, 0, 3}, Quat::Yaw(45), {1, 1, 1}, {0.5f, 0.5f, 0}},
        {"off the axis along z", {2, 0, 3}, Quat::Yaw(45), {1, 1, 1}, {0, 0.5f, -0.25f}},
        {"infinite scale", {2, 0, 3}, Quat::Yaw(30), {1, inf, 1}, {0, 0.5f, 0}},
        {"not-a-number scale", {2, 0, 3}, Quat::Yaw(30), {NAN, 1, 1}, {0, 0.5f, 0}},
        {"not-a-number rotation", {2, 0, 3}, Quat{0, NAN, 0, 1}, {1, 1, 1}, {0, 0.5f, 0}},
        {"huge rotation", {2, 0, 3}, Quat{0, 3e30f, 0, 3e30f}, {1, 1, 1}, {0, 0.5f, 0}},
    };
    // Compares bytes because == takes -0 and +0 as equal and a NaN as unequal to itself, the
    // opposite of what is needed here.
    auto same = [](Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& o = GameObject::Create("o");
        o.transform().SetPosition(c.position);
        o.transform().SetRotation(c.rotation);
        o.transform().SetLocalScale(c.scale);
        // Box and sphere sit on the same object with the same centre, so one expected value serves
        // for both kinds of shape.
        auto& box = o.AddComponent<BoxCollider>(Vec3{1, 1, 1}, c.centre);
        auto& sphere = o.AddComponent<SphereCollider>(0.5f, c.centre);
        const Transform& t = o.transform();
        // The full calculation without any shortcut: scale the centre, turn it by the yaw alone,
        // add the position. It reads the pose back from the transform and goes through YawDegrees,
        // so that the rounding of those steps is part of the expected bits.
        Vec3 turned =
            t.Position() + Quat::Yaw(t.Rotation().YawDegrees()) * Vec3::Scale(t.LossyScale(), c.centre);
        Vec3 boxCentre = box.WorldShape().center, sphereCentre = sphere.WorldShape().center;
        EXPECT_TRUE(same(boxCentre, turned)) << boxCentre.x << " " << boxCentre.y << " " << boxCentre.z;
        EXPECT_TRUE(same(sphereCentre, turned))
            << sphereCentre.x << " " << sphereCentre.y << " " << sphereCentre.z;
    }
}

// NaN has its own check because it compares false with everything, so a plain test for radius < 0
// would let it through.
TEST_F(PhysicsTest, NegativeOrNaNRadiusIsRefused) {
    MakeSphere("s", {}, 1);
    std::vector<Collider*> hits;
    EXPECT_THROW((void)PhysicsWorld::OverlapSphere({}, -1, kAllLayers, true), std::invalid_argument);
    EXPECT_THROW(PhysicsWorld::OverlapSphereAll({}, NAN, kAllLayers, true, hits), std::invalid_argument);
}

// The stopping place is the wall's face less the body's half width: 5 - 0.5 = 4.5 for both shapes.
TEST_F(PhysicsTest, BodyDrivenIntoAWallStopsAtItsSurfaceAtAnySpeed) {
    // A wall 0.5 thick facing -x at x = 5; the body starts at x = 0 and is moved every frame.
    struct Case {
        const char* name;
        bool sphere;
        float stepPerFrame;
        float wallYaw;
    };
    // At 3 per frame the sphere goes from x = 3 to x = 6, where it spans 5.5 to 6.5 and merely
    // touches the wall's far side: a test of end positions alone would miss the wall. At 0.9 the
    // box would go from 4.5 to 5.4, past the wall's middle at 5.25, where the nearer way out is
    // the wrong side.
    const Case cases[] = {
        {"box, walking pace", false, 0.1f, 0},
        {"sphere, walking pace", true, 0.1f, 0},
        {"box, faster than the wall is thick", false, 0.9f, 0},
        {"sphere, far faster than body plus wall", true, 3.0f, 0},
        {"box against a wall turned 180", false, 2.5f, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        MakeBox("wall", {5.25f, 0, 0}, {0.5f, 2, 20}, 8, false, c.wallYaw);
        auto& dog = c.sphere ? MakeSphere("dog", {0, 0, 0}, 0.5f) : MakeBox("dog", {0, 0, 0}, {1, 1, 1});
        dog.AddComponent<RigidBody>();
        dog.AddComponent<Mover>(Vec3{c.stepPerFrame, 0, 0});
        // The slowest body needs 45 frames to get there; the rest of the 120 press it against the
        // wall.
        for (int i = 0; i < 120; ++i) {
            w.Step(kDt);
            // Checked in each frame, since a body that sinks in and is pushed out later would
            // still pass the final check.
            ASSERT_LE(dog.transform().Position().x, 4.5f + 1e-4f) << "frame " << i;
        }
        // The bound above only rules out going too far; this also rules out stopping short.
        EXPECT_NEAR(dog.transform().Position().x, 4.5f, 1e-3f);
        EXPECT_NEAR(dog.transform().Position().z, 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsTest, WallChangedBetweenStepsStopsTheBodyWhereItIsNow) {
    // The wall starts out of the way; after a few steps it is brought to face -x at x = 5.
    struct Case {
        const char* name;
        std::function<void(GameObject& wall, GameObject& holder)> change;
    };
    // Each change blocks the path in another way. The holder case never touches the wall's own
    // transform. In the grown case the move to z = 30 is not enough, as a wall 20 long would span
    // z = 20 to 40; only the length of 80, spanning -10 to 70, reaches the body at z = 0.
    const Case cases[] = {
        {"moved",
         [](GameObject& wall, GameObject&) {
             wall.transform().SetPosition({5.25f, 0, 0});
         }},
        {"its holder moved",
         [](GameObject&, GameObject& holder) {
             holder.transform().SetPosition({0, 0, 0});
         }},
        {"grown",
         [](GameObject& wall, GameObject&) {
             wall.transform().SetPosition({5.25f, 0, 30});
             wall.GetComponent<BoxCollider>()->SetSize({0.5f, 2, 80});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject& holder = GameObject::Create("holder");
        holder.transform().SetPosition({0, 0, 40});
        GameObject& wall = MakeBox("wall", {5.25f, 0, 40}, {0.5f, 2, 20}, 8);
        // With true the wall keeps its world pose, which makes its local position (5.25, 0, 0).
        // Moving the holder to the origin therefore puts it right in the body's way.
        wall.transform().SetParent(&holder.transform(), true);
        auto& dog = MakeSphere("dog", {0, 0, 0}, 0.5f);
        dog.AddComponent<RigidBody>();
        dog.AddComponent<Mover>(Vec3{0.1f, 0, 0});
        // Steps with the wall still out of the way, so that anything the world keeps about it
        // between steps is already there when the change comes.
        for (int i = 0; i < 3; ++i) w.Step(kDt);
        c.change(wall, holder);
        // Unblocked, the body would get to x = 0.3 + 6 = 6.3, past the wall, so a wall still taken
        // to be at its old place shows in the result.
        for (int i = 0; i < 60; ++i) w.Step(kDt);
        EXPECT_NEAR(dog.transform().Position().x, 4.5f, 1e-3f);
    }
}

TEST_F(PhysicsTest, BodyGrownBetweenStepsStopsByItsNewSize) {
    // A short post faces -x at x = 5; the body runs into it, grown after a few steps (as a skin
    // scales the dog's box at the match start). The post is small, so that the pair's bounding
    // circles reach only as far as the body's new size.
    struct Case {
        const char* name;
        std::function<void(GameObject& body)> grow;
        float expectedX;  // where the body's centre stops
    };
    // The face at x = 5 less the new radius: 5 - 1.25 = 3.75, and for the scale 5 - 0.5 * 3 = 3.5.
    // Stopping by the old size would give 4.5.
    const Case cases[] = {
        {"sphere radius", [](GameObject& b) { b.GetComponent<SphereCollider>()->SetRadius(1.25f); }, 3.75f},
        {"object scale",
         [](GameObject& b) {
             b.transform().SetLocalScale({3, 3, 3});
         },
         3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        MakeBox("post", {5.25f, 0, 0}, {0.5f, 2, 1});
        auto& body = MakeSphere("body", {0, 0, 0}, 0.5f);
        body.AddComponent<RigidBody>();
        body.AddComponent<Mover>(Vec3{0.1f, 0, 0});
        for (int i = 0; i < 3; ++i) w.Step(kDt);
        c.grow(body);
        for (int i = 0; i < 60; ++i) w.Step(kDt);
        EXPECT_NEAR(body.transform().Position().x, c.expectedX, 1e-3f);
    }
}

// Only the part of the motion that goes into the wall may be lost. Sixty frames ask for 12 units
// along x, cut at 4.5, and 6 along z, which must come through whole.
TEST_F(PhysicsTest, BodySlidesAlongAWallItMeetsAtAnAngle) {
    MakeBox("wall", {5.25f, 0, 0}, {0.5f, 2, 40}, 8);
    auto& dog = MakeSphere("dog", {0, 0, 0}, 0.5f);
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Mover>(Vec3{0.2f, 0, 0.1f});
    Run(60);
    EXPECT_NEAR(dog.transform().Position().x, 4.5f, 1e-3f);
    EXPECT_NEAR(dog.transform().Position().z, 6.0f, 1e-3f);  // the sideways part is kept
}

// The same overlap is tried with the flag on and off, then a kinematic body is driven into a
// dynamic one.
TEST_F(PhysicsTest, KinematicBodyIsNotPushedButPushesDynamicOnes) {
    MakeBox("wall", {0, 0, 0}, {2, 2, 2});
    auto& digger = MakeBox("digger", {0.5f, 0, 0}, {1, 1, 1});
    auto& body = digger.AddComponent<RigidBody>();
    body.m_isKinematic = true;
    Run(3);
    // Exact equality: the box lies inside the wall for three steps and may not shift even by a
    // rounding error.
    EXPECT_EQ(digger.transform().Position(), (Vec3{0.5f, 0, 0}));

    // Back to dynamic: the wall pushes it out on the nearer side.
    body.m_isKinematic = false;
    // The wall ends at x = 1 and the box is nearest to that side, so it comes out to 1 + 0.5 = 1.5
    // in a single step.
    Run(1);
    EXPECT_NEAR(digger.transform().Position().x, 1.5f, 1e-4f);

    // Set at z = 5, clear of the wall and the digger, so only the ball is in the pusher's way.
    auto& pusher = MakeBox("pusher", {-5, 0, 5}, {1, 1, 1});
    pusher.AddComponent<RigidBody>().m_isKinematic = true;
    auto& ball = MakeSphere("ball", {-3, 0, 5}, 0.5f);
    ball.AddComponent<RigidBody>();
    pusher.AddComponent<Mover>(Vec3{0.25f, 0, 0});
    Run(12);  // pusher front at -5 + 3 + 0.5 = -1.5
    EXPECT_NEAR(pusher.transform().Position().x, -2.0f, 1e-4f);
    // The ball rests against the front at -1.5, its centre one radius further on.
    EXPECT_NEAR(ball.transform().Position().x, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, ImpulseMovesABallAndDragSlowsIt) {
    struct Case {
        float drag;
    };
    // Starts at infinity so that the first case passes the comparison. The drags must stay in
    // rising order, as each case has to travel less far than the one before.
    float previousDistance = INFINITY;
    for (Case c : {Case{0}, Case{0.5f}, Case{3}}) {
        SCOPED_TRACE(c.drag);
        World w;
        auto& ball = MakeSphere("ball", {}, 0.5f);
        auto& body = ball.AddComponent<RigidBody>();
        body.m_mass = 2;
        body.m_drag = c.drag;
        body.AddImpulse({4, 3, 0});  // 2 units/s along x; no vertical motion
        // The impulse is divided by the mass, 4 / 2 = 2, and its vertical part is dropped.
        EXPECT_EQ(body.m_velocity, (Vec3{2, 0, 0}));
        float lastSpeed = body.m_velocity.x;
        for (int i = 0; i < 60; ++i) {
            w.Step(kDt);
            // Without drag the speed has no reason to fall, so a strict decrease can be asked only
            // of the other cases.
            if (c.drag > 0) {
                EXPECT_LT(body.m_velocity.x, lastSpeed);
            }
            lastSpeed = body.m_velocity.x;
        }
        float distance = ball.transform().Position().x;
        EXPECT_EQ(ball.transform().Position().y, 0.0f);
        if (c.drag == 0) {
            // One second at 2 units per second.
            EXPECT_NEAR(distance, 2.0f, 1e-3f);
        }
        EXPECT_LT(distance, previousDistance);
        previousDistance = distance;
    }
}

TEST_F(PhysicsTest, KinematicBodyIgnoresImpulseAndBadMassIsLoggedOnce) {
    auto& ball = MakeSphere("ball", {}, 0.5f);
    auto& body = ball.AddComponent<RigidBody>();
    body.m_isKinematic = true;
    body.AddImpulse({1, 0, 0});
    EXPECT_EQ(body.m_velocity, Vec3{});

    // Begins just before the mass is made invalid, so the count covers only what the two impulses
    // log.
    log::Capture capture;
    body.m_isKinematic = false;
    body.m_mass = 0;
    body.AddImpulse({1, 0, 0});
    body.AddImpulse({1, 0, 0});
    // A mass of 0 is treated as 1: two impulses of 1 add up to a speed of 2 and no division by
    // zero reaches the velocity.
    EXPECT_EQ(body.m_velocity, (Vec3{2, 0, 0}));
    EXPECT_EQ(capture.Count("Physics:"), 1);
}

// The push is shared in inverse proportion to mass. Of the overlap of 0.3 the mass of 1 takes
// 0.225 and the mass of 3 takes 0.075, which gives 0.7 + 0.075 = 0.775.
TEST_F(PhysicsTest, DynamicBodiesPushEachOtherApartByMass) {
    auto& light = MakeSphere("light", {0, 0, 0}, 0.5f);
    light.AddComponent<RigidBody>().m_mass = 1;
    auto& heavy = MakeSphere("heavy", {0.7f, 0, 0}, 0.5f);
    heavy.AddComponent<RigidBody>().m_mass = 3;
    Run(1);
    // Overlap 0.3: the light one takes three quarters of the push.
    EXPECT_NEAR(light.transform().Position().x, -0.225f, 1e-4f);
    EXPECT_NEAR(heavy.transform().Position().x, 0.775f, 1e-4f);
}

TEST_F(PhysicsTest, TeleportIsNotSweptThroughWalls) {
    MakeBox("wall", {5, 0, 0}, {0.5f, 2, 20});
    auto& dog = MakeSphere("dog", {0, 0, 0}, 0.5f);
    auto& body = dog.AddComponent<RigidBody>();
    // A step before the jump gives the body an earlier place from which a sweep could start.
    Run(1);
    body.Teleport({10, 0, 0});
    Run(1);
    // A swept move would have stopped at the wall's face, at 4.75 - 0.5 = 4.25. The comparison is
    // exact because nothing may correct the new position.
    EXPECT_EQ(dog.transform().Position().x, 10.0f);
}

// Each frame's callbacks, in any order between the two sides of a pair.
std::vector<std::string> Frame(World& p_world, std::vector<std::string>& p_trace) {
    // Emptied before the step, so the result holds this one frame's callbacks and none from
    // before.
    p_trace.clear();
    p_world.Step(kDt);
    // Sorting removes the order in which the two sides are told, so expected lists have to be
    // written in sorted order too, "dog" before "wall".
    std::sort(p_trace.begin(), p_trace.end());
    return p_trace;
}

using Lines = std::vector<std::string>;

// Steps of 0.5 are exact in binary, so the sphere reaches x = 2 without rounding and its rim meets
// the face at 2.5 exactly. A gap of zero already counts as contact, though it is no overlap for a
// query.
TEST_F(PhysicsTest, ContactsReportEnterStayExitToBothSides) {
    std::vector<std::string> trace;
    auto& wall = MakeBox("wall", {3, 0, 0}, {1, 2, 4});  // face at x = 2.5
    wall.AddComponent<Recorder>(trace);
    auto& dog = MakeSphere("dog", {0, 0, 0}, 0.5f);
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Recorder>(trace);
    auto& mover = dog.AddComponent<Mover>(Vec3{0.5f, 0, 0});

    EXPECT_EQ(Frame(world, trace), Lines{});  // x = 0.5 .. 1.5: apart
    EXPECT_EQ(Frame(world, trace), Lines{});
    EXPECT_EQ(Frame(world, trace), Lines{});
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.Enter:wall", "wall.Enter:dog"}));  // x = 2: touching
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.Stay:wall", "wall.Stay:dog"}));    // pressed, held back
    mover.m_step = {};
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.Stay:wall", "wall.Stay:dog"}));  // resting against it
    // Takes the sphere to x = 1, a full unit clear of the wall, so Exit comes in that same frame
    // and nothing in the next.
    mover.m_step = {-1, 0, 0};
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.Exit:wall", "wall.Exit:dog"}));
    EXPECT_EQ(Frame(world, trace), Lines{});
}

TEST_F(PhysicsTest, BigBodyTouchingAPostAtItsRimReportsTheContact) {
    // The post stands a few grid cells from the body's centre, just inside its reach, on each side
    // in turn: the contact is found only if the search reaches out by the body's whole size.
    struct Case {
        const char* name;
        bool sphere;
        float size;   // radius, or the box's full side
        float reach;  // centre to the rim along the side looked at
    };
    const Case cases[] = {
        {"sphere", true, 5.0f, 5.0f},
        {"box", false, 9.0f, 4.5f},
        {"small sphere", true, 0.5f, 0.5f},
    };
    // Both directions of both axes are tried, as a search whose extents are rounded wrongly may
    // fail on one side only.
    const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Case& c : cases)
        for (Vec3 side : sides) {
            SCOPED_TRACE(std::string(c.name) + " side " + std::to_string(side.x) + "," +
                         std::to_string(side.z));
            World w;
            std::vector<std::string> trace;
            auto& body = c.sphere ? MakeSphere("body", {0.3f, 0, -0.2f}, c.size)
                                  : MakeBox("body", {0.3f, 0, -0.2f}, {c.size, 2, c.size});
            body.AddComponent<RigidBody>();
            body.AddComponent<Recorder>(trace);
            // A thin post whose near face is 0.005 beyond the rim: within the contact offset.
            Vec3 at = Vec3{0.3f, 0, -0.2f} + side * (c.reach + 0.005f + 0.1f);
            // The post is 0.2 thick, so the 0.1 in its position is half of that and leaves the
            // near face 0.005 from the rim.
            MakeBox("post", at, {0.2f, 2, 0.2f}).AddComponent<Recorder>(trace);
            // No Mover is involved: the two only stand close together, and the first step must
            // already report the pair.
            EXPECT_EQ(Frame(w, trace), (Lines{"body.Enter:post", "post.Enter:body"}));
        }
}

// The zone spans x = 2 to 4 and the sphere moves 1 per frame. At x = 2 it reaches in, at 4 it
// still covers 3.5 to 4.5, and at 5 its rim is at 4.5 and it has left.
TEST_F(PhysicsTest, TriggersReportEnterAndExitAndNeverPush) {
    std::vector<std::string> trace;
    auto& zone = MakeBox("zone", {3, 0, 0}, {2, 2, 2}, 0, true);
    zone.AddComponent<Recorder>(trace);
    auto& dog = MakeSphere("dog", {0, 0, 0}, 0.5f);
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Recorder>(trace);
    dog.AddComponent<Mover>(Vec3{1, 0, 0});
    EXPECT_EQ(Frame(world, trace), Lines{});  // x = 1
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.TriggerEnter:zone", "zone.TriggerEnter:dog"}));
    EXPECT_EQ(Frame(world, trace), Lines{});  // inside: no stay for triggers
    // Exactly three steps of 1: a solid box would have held the sphere at x = 1.5.
    EXPECT_EQ(dog.transform().Position().x, 3.0f);
    EXPECT_EQ(Frame(world, trace), Lines{});  // x = 4, still touching the zone's side
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.TriggerExit:zone", "zone.TriggerExit:dog"}));
}

// A ball that two dogs touch in the same step hears of them in the order the dogs were made,
// whichever handle slots they got: a slot is the one some earlier object freed, so an order by
// slot would change with every menu, label or bit of art made before (and a ball kicked by the
// first dog to touch it would roll another way). A spare object made and freed in between hands
// its slots to what comes next, so a later dog can hold a lower slot than an earlier one.
TEST_F(PhysicsTest, PairsAreReportedInTheOrderTheirCollidersWereMadeWhateverTheirHandleSlots) {
    struct Case {
        const char* name;
        const char* steps;  // a, b: a dog; o: the ball; s: a spare object; x: the oldest spare freed
        bool bBelowA;       // whether the steps give b's collider the lower slot
    };
    const Case cases[] = {
        {"fresh slots", "abo", false},
        {"the later dog in a freed lower slot", "saxbo", true},
        {"the ball first, the later dog below it", "sasoxb", true},
        {"both dogs in freed slots, the later one lower", "ssoaxxb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Free slots go out lowest first from here, as in a fresh process.
        ResetProcessState();
        World w;
        std::vector<std::string> trace;
        std::vector<GameObject*> spares;
        size_t freed = 0;
        const Collider* dogs[2] = {nullptr, nullptr};
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'a':  // touching the ball's left side
                    dogs[0] = MakeSphere("a", {-1, 0, 0}, 0.5f).GetComponent<Collider>();
                    break;
                case 'b':  // and its right side
                    dogs[1] = MakeSphere("b", {1, 0, 0}, 0.5f).GetComponent<Collider>();
                    break;
                case 'o': {
                    auto& ball = MakeSphere("ball", {0, 0, 0}, 0.5f);
                    ball.AddComponent<RigidBody>();
                    ball.AddComponent<Recorder>(trace);
                    break;
                }
                case 's':
                    spares.push_back(&MakeBox("spare", {0, 0, 50}, {1, 1, 1}));
                    spares.back()->AddComponent<Mover>(Vec3{});
                    break;
                case 'x':
                    Destroy(*spares[freed++]);
                    break;
            }
        }
        ASSERT_TRUE(dogs[0] && dogs[1]);
        ASSERT_EQ(dogs[1]->HandleIndex() < dogs[0]->HandleIndex(), c.bBelowA) << "the slots the case means";
        w.Step(kDt);
        EXPECT_EQ(trace, (Lines{"ball.Enter:a", "ball.Enter:b"}));
        trace.clear();
        w.Step(kDt);
        EXPECT_EQ(trace, (Lines{"ball.Stay:a", "ball.Stay:b"}));
    }
}

// A collider that turns from solid to trigger (or back) while touching ends the old kind of touch
// and starts the new one in the same frame: nothing listening for one kind is left hanging.
TEST_F(PhysicsTest, SwitchingBetweenSolidAndTriggerWhileTouchingExitsTheOldKindAndEntersTheNew) {
    std::vector<std::string> trace;
    auto& gate = MakeBox("gate", {0, 0, 0}, {2, 2, 2});
    gate.AddComponent<Recorder>(trace);
    auto& dog = MakeSphere("dog", {1.4f, 0, 0}, 0.5f);  // resting against the gate's face
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Recorder>(trace);
    auto* box = gate.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(Frame(world, trace), (Lines{"dog.Enter:gate", "gate.Enter:dog"}));

    box->m_isTrigger = true;
    EXPECT_EQ(Frame(world, trace),
              (Lines{"dog.Exit:gate", "dog.TriggerEnter:gate", "gate.Exit:dog", "gate.TriggerEnter:dog"}));
    EXPECT_EQ(Frame(world, trace), Lines{});  // a trigger has no stay
    box->m_isTrigger = false;
    EXPECT_EQ(Frame(world, trace),
              (Lines{"dog.Enter:gate", "dog.TriggerExit:gate", "gate.Enter:dog", "gate.TriggerExit:dog"}));
    EXPECT_EQ(Frame(world, trace), (Lines{"dog.Stay:gate", "gate.Stay:dog"}));
}

// All three boxes overlap, one of them a trigger, but none has a RigidBody, and a pair needs at
// least one to be reported. Two steps give both Enter and Stay a chance to appear.
TEST_F(PhysicsTest, StaticPairsNeverReport) {
    std::vector<std::string> trace;
    MakeBox("a", {0, 0, 0}, {2, 2, 2}).AddComponent<Recorder>(trace);
    MakeBox("b", {1, 0, 0}, {2, 2, 2}).AddComponent<Recorder>(trace);
    MakeBox("c", {0, 0, 1}, {2, 2, 2}, 0, true).AddComponent<Recorder>(trace);
    Run(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(PhysicsTest, DestroyedColliderNoLongerOverlapsOrCollides) {
    std::vector<std::string> trace;
    auto& rock = MakeSphere("rock", {0, 0, 0}, 1, 8);
    auto& dog = MakeSphere("dog", {1.5f, 0, 0}, 0.5f);
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Recorder>(trace);
    Run(1);
    // The sphere's rim at x = 1 just meets the rock's. The rock carries no Recorder, so only the
    // dog's side is in the trace.
    ASSERT_EQ(trace, (std::vector<std::string>{"dog.Enter:rock"}));
    ASSERT_TRUE(PhysicsWorld::OverlapSphere({0, 0, 0}, 0.1f, LayerBit(8), false));
    trace.clear();

    // The query and the count below run without a step in between: destruction must take effect
    // for both at once.
    Destroy(rock);
    EXPECT_FALSE(PhysicsWorld::OverlapSphere({0, 0, 0}, 0.1f, LayerBit(8), false));
    EXPECT_EQ(Physics::Get().ColliderCount(), 1u);
    // The dog walks through where the rock stood and is told nothing about a gone object.
    dog.AddComponent<Mover>(Vec3{-0.5f, 0, 0});
    Run(3);
    // Three steps of -0.5 lead from 1.5 to 0, the rock's old centre; a rock still in place would
    // have held the dog at 1.5.
    EXPECT_NEAR(dog.transform().Position().x, 0.0f, 1e-5f);
    // Not even an Exit comes for a destroyed object, whereas one that is only deactivated still
    // gets its Exit.
    EXPECT_TRUE(trace.empty());
}

TEST_F(PhysicsTest, ObjectDestroyedDuringAFrameIsGoneForTheRestOfIt) {
    auto& rock = MakeSphere("rock", {0, 0, 0}, 1, 8);
    struct Probe : Component {
        // Both are called without a check, and an empty std::function throws when called, so they
        // must be set before the first step.
        std::function<void()> update, late;
        void Update() override { update(); }
        void LateUpdate() override { late(); }
    };
    auto& probe = GameObject::Create("probe").AddComponent<Probe>();
    // Starts as true so that the test also fails if LateUpdate never runs.
    bool seenLate = true;
    probe.update = [&] { Destroy(rock); };
    probe.late = [&] { seenLate = PhysicsWorld::OverlapSphere({}, 0.5f, kAllLayers, true); };
    // Destruction in Update and the query in LateUpdate fall into the same step. One step is
    // enough, and a second would call Destroy on the rock again.
    Run(1);
    EXPECT_FALSE(seenLate);
}

TEST_F(PhysicsTest, DisabledColliderLeavesAndComesBack) {
    std::vector<std::string> trace;
    auto& rock = MakeSphere("rock", {0, 0, 0}, 1, 8);
    auto& dog = MakeSphere("dog", {1.5f, 0, 0}, 0.5f);
    dog.AddComponent<RigidBody>();
    dog.AddComponent<Recorder>(trace);
    Run(1);
    trace.clear();
    // The query sees the change at once, while the Exit is delivered only by the next step.
    rock.SetActive(false);
    EXPECT_FALSE(PhysicsWorld::OverlapSphere({}, 0.5f, kAllLayers, true));
    Run(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"dog.Exit:rock"}));
    rock.SetActive(true);
    // Active again, the rock is found without a step in between.
    EXPECT_TRUE(PhysicsWorld::OverlapSphere({}, 0.5f, kAllLayers, true));
}

// Repeated calls must give the same instance, the one the world itself holds as its subsystem; a
// second one would have its own colliders and contacts.
TEST_F(PhysicsTest, GetAddsOnePhysicsWorldPerWorld) {
    PhysicsWorld& a = Physics::Get();
    EXPECT_EQ(&Physics::Get(), &a);
    EXPECT_EQ(world.GetSubsystem<PhysicsWorld>(), &a);
    // With no collider in the world, even a wide query answers false rather than failing.
    EXPECT_FALSE(PhysicsWorld::OverlapSphere({}, 100, kAllLayers, true));
}

}  // namespace
