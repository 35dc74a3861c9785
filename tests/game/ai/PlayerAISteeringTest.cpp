#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/PlayerAISteering.h"
#include "game/core/Layers.h"
#include "game/core/Utils.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"

namespace Tarvo {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr float kEps = 1e-4f;

void ExpectVec(Vec3 actual, Vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A bare dog (input, movement, steering) in a world of its own, no match running.
class SteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(3);
        dog = &GameObject::Create("Dog");
        dog->SetLayer(kLayerDog);
        input = &dog->AddComponent<PlayerInput>();
        move = &dog->AddComponent<PlayerMove>();
        steering = &dog->AddComponent<PlayerAISteering>();
        world.Step(1.0f / 60.0f);  // Start
    }
    // Places the dog and turns its heading node; yaw 0 faces +z, 90 faces +x.
    void Put(Vec3 position, float yaw) {
        dog->transform().SetPosition(position);
        move->Facing().SetRotation(Quat::Yaw(yaw));
    }
    GameObject& Decoration(Vec3 position, float radius, bool trigger = false) {
        GameObject& o = GameObject::Create("Rock");
        o.SetLayer(kLayerObstacle);
        o.transform().SetPosition(position);
        o.AddComponent<engine::SphereCollider>(radius, Vec3{}, trigger);
        return o;
    }

    engine::World world;
    GameObject* dog = nullptr;
    PlayerInput* input = nullptr;
    PlayerMove* move = nullptr;
    PlayerAISteering* steering = nullptr;
};

TEST_F(SteeringTest, SeekPullsTowardTheTargetAgainstTheCurrentInput) {
    struct Case {
        Vec3 target;
        int deceleration;
        Vec2 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 5}, 0, {0, 0}, {0, 0, 1}},
        {{0, 0, 5}, 0, {1, 0}, {-1, 0, 1}},        // minus what the dog is already told
        {{3, 0, 0}, 2, {0, 0}, {3 / 0.6f, 0, 0}},  // decelerating: distance / (2 * 0.3)
        {{0, 0, 0}, 0, {1, 0}, {0, 0, 0}},         // at the target: zero, not the negated input
    };
    for (const Case& c : cases) {
        Put({}, 0);
        input->SetDirection(c.input);
        ExpectVec(steering->Seek(c.target, c.deceleration), c.expected);
    }
}

TEST_F(SteeringTest, SeekReachesAPoint) {
    // Integrate the seek force as a velocity: the dog must close on the point and stay there.
    Put({-6, 0, -4}, 0);
    const Vec3 target{5, 0, 7};
    Vec3 velocity;
    for (int frame = 0; frame < 600; ++frame) {
        input->SetDirection({velocity.x, velocity.z});
        velocity = Vec3::ClampMagnitude(velocity + steering->Seek(target, 1) * 0.1f, 1.0f);
        dog->transform().SetPosition(dog->transform().Position() + velocity * 0.1f);
    }
    EXPECT_LT(Vec3::Distance(dog->transform().Position(), target), 0.2f);
}

TEST_F(SteeringTest, FleeComparesTheDistanceWithTheSquaredRange) {
    Put({}, 0);
    ExpectVec(steering->Flee({8, 0, 0}, 3), {-1, 0, 0});  // 8 <= 9
    ExpectVec(steering->Flee({10, 0, 0}, 3), {});
}

TEST_F(SteeringTest, PursuitAndEvadeOfStandingDogsAreFinite) {
    // Both dogs still (digging): no prediction instead of a division by zero.
    move->m_speed = 0;
    Put({}, 0);
    Vec3 pursuit = steering->Pursuit({0, 0, 4}, {1, 0, 0}, 0);
    Vec3 evade = steering->Evade({0, 0, 2}, {1, 0, 0}, 0, 3);
    for (float v : {pursuit.x, pursuit.y, pursuit.z, evade.x, evade.y, evade.z})
        EXPECT_TRUE(std::isfinite(v));
    ExpectVec(pursuit, {0, 0, 1});
    ExpectVec(evade, {0, 0, -1});
    // Moving, the prediction leads the target: 4 units at a speed sum of 8 is half a second.
    move->m_speed = 4;
    ExpectVec(steering->Pursuit({0, 0, 4}, {8, 0, 0}, 4), (Vec3{4, 0, 4}).Normalized());
}

TEST_F(SteeringTest, WanderStaysOnItsCircleAheadOfTheDog) {
    Put({3, 0, -2}, 90);  // facing +x
    const Vec3 centre{8, 0, 0};
    for (int call = 0; call < 200; ++call) {
        Vec3 w = steering->Wander();
        EXPECT_NEAR(Vec3::Distance(w, centre), 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(w.y, 0.0f);
        EXPECT_FLOAT_EQ(steering->WanderTarget().y, 0.0f);
    }
    // The target persists: two calls in a row move it by at most the jitter per axis.
    Vec3 before = steering->WanderTarget();
    steering->Wander();
    EXPECT_LE(Vec3::Distance(before, steering->WanderTarget()), 2 * std::sqrt(2.0f) * 0.5f + 1e-3f);
}

TEST_F(SteeringTest, StayInAreaPullsByTheOvershoot) {
    struct Case {
        Vec3 position;
        Vec3 expected;
    };
    const Case cases[] = {{{3, 0, 0}, {}}, {{5, 0, 0}, {}}, {{8, 0, 0}, {-3, 0, 0}}, {{0, 0, -9}, {0, 0, 4}}};
    for (const Case& c : cases) {
        Put(c.position, 0);
        ExpectVec(steering->StayInArea({}, 5), c.expected);
    }
}

TEST_F(SteeringTest, StayAwayPushesOutByTheOverlap) {
    Put({}, 0);
    std::vector<Obstacle> obstacles = {{{2, 0, 0}, 1}, {{0, 0, 10}, 1}};
    ExpectVec(steering->StayAway(obstacles), {-1, 0, 0});  // reach 3, distance 2
}

TEST_F(SteeringTest, ObstacleAvoidancePicksTheObstacleInThePath) {
    // Dog at the origin facing +z; its own radius 2, so an obstacle of radius 1 is in the path
    // while its centre is less than 3 to the side.
    struct Case {
        const char* what;
        std::vector<Obstacle> obstacles;
        int chosen;  // index into obstacles, -1 for none
        Vec3 expected;
    };
    const Case cases[] = {
        {"ahead, a little right: steer left of it", {{{0.5f, 0, 4}, 1}}, 0, Vec3{-0.5f, 0, 6}.Normalized()},
        {"ahead, a little left: steer right of it", {{{-0.5f, 0, 4}, 1}}, 0, Vec3{0.5f, 0, 6}.Normalized()},
        {"off the path", {{{3.5f, 0, 4}, 1}}, -1, {}},
        {"out of range", {{{0, 0, 7.5f}, 1}}, -1, {}},
        {"just behind still counts", {{{0, 0, -1.9f}, 1}}, 0, Vec3{1, 0, 6}.Normalized()},
        {"further behind does not", {{{0, 0, -2.1f}, 1}}, -1, {}},
        {"the nearer hit wins", {{{0.2f, 0, 6}, 1}, {{-0.2f, 0, 4}, 1}}, 1, Vec3{0.8f, 0, 6}.Normalized()},
        {"ties keep the earlier", {{{1, 0, 5}, 1}, {{-1, 0, 5}, 1}}, 0, Vec3{0, 0, 1}},
        {"nothing at all", {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put({}, 0);
        ExpectVec(steering->ObstacleAvoidance(c.obstacles), c.expected);
        const Obstacle* chosen = steering->ClosestIntersectedObstacle();
        if (c.chosen < 0) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            ExpectVec(chosen->m_position, c.obstacles[static_cast<size_t>(c.chosen)].m_position);
        }
    }
}

TEST_F(SteeringTest, ObstacleAvoidanceTurnsWithTheHeadingAndSkipsTheDogItself) {
    Put({10, 0, 10}, 90);  // facing +x: forward is +x, right is -z
    std::vector<Obstacle> obstacles = {{{10, 0, 10}, 1, dog}, {{14, 0, 9.5f}, 1}};
    Vec3 v = steering->ObstacleAvoidance(obstacles);
    // The second lies ahead and 0.5 to the right; avoidance goes forward and to the left (+z).
    ExpectVec(v, Vec3{6, 0, 0.5f}.Normalized());
    ASSERT_NE(steering->ClosestIntersectedObstacle(), nullptr);
    EXPECT_EQ(steering->ClosestIntersectedObstacle()->m_object, nullptr) << "never the dog's own object";
}

TEST_F(SteeringTest, FeelersFollowTheHeading) {
    Put({}, 90);
    steering->InitFeelers();
    const auto& f = steering->Feelers();
    ASSERT_EQ(f.size(), 3u);
    ExpectVec(f[0], {6, 0, 0});
    ExpectVec(f[1], {4, 0, -4});  // 45 degrees to the right
    ExpectVec(f[2], {4, 0, 4});
}

TEST_F(SteeringTest, AvoidWallsPushesInwardFromTheWallsTheFeelersTouch) {
    const std::vector<Vec3> walls = {{-20, 0, 20}, {-20, 0, -20}, {20, 0, -20}, {20, 0, 20}};
    struct Case {
        const char* what;
        Vec3 position;
        float yaw;
        Vec3 expected;
    };
    const float h = 1 / std::sqrt(2.0f);
    const Case cases[] = {
        {"middle of the arena", {}, 0, {}},
        // Front feeler straight into the north wall: inward normal plus its own reflection.
        {"head-on, front feeler only", {0, 0, 15}, 0, {0, 0, -2}},
        // All three feelers reach it; each side feeler reflects to (+-1, 0, -1) / sqrt 2.
        {"head-on, all feelers", {0, 0, 17}, 0, {0, 0, -4 - 2 * h}},
        // Running along the east wall, 3 units off it: only the right feeler touches.
        {"along the east wall", {17, 0, 0}, 0, {-1 - h, 0, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.position, c.yaw);
        ExpectVec(steering->AvoidWalls(walls), c.expected);
    }
}

// Every feeler against every wall through LineIntersection, nothing skipped: what AvoidWalls must
// give to the bit, whichever walls it leaves out early.
Vec3 WallForceByEveryPair(Vec3 p_position, const std::vector<Vec3>& p_feelers,
                          const std::vector<Vec3>& p_walls) {
    Vec3 force;
    const size_t count = p_walls.size();
    for (const Vec3& feeler : p_feelers) {
        float best = std::numeric_limits<float>::max();
        size_t bestWall = count;
        for (size_t j = 0; j < count; ++j) {
            Vec3 meet = p_position;
            if (!Utils::LineIntersection(p_position, p_position + feeler, p_walls[j],
                                         p_walls[(j + 1) % count], meet))
                continue;
            float d = Vec3::Distance(p_position, meet);
            if (d < best) best = d, bestWall = j;
        }
        if (bestWall == count) continue;
        Vec3 n = (-(p_walls[bestWall] + p_walls[(bestWall + 1) % count])).Normalized();
        Vec3 push = n + (feeler - n * (2.0f * Vec3::Dot(feeler, n))).Normalized();
        force.x += push.x;
        force.z += push.z;
    }
    return {force.x, 0, force.z};
}

TEST_F(SteeringTest, AvoidWallsMatchesTryingEveryFeelerOnEveryWall) {
    const std::vector<Vec3> square = {{-20, 0, 20}, {-20, 0, -20}, {20, 0, -20}, {20, 0, 20}};
    const std::vector<Vec3> small = {{-8, 0, 8}, {-8, 0, -8}, {8, 0, -8}, {8, 0, 8}};
    const std::vector<Vec3> triangle = {{0, 0, 12}, {-12, 0, -6}, {12, 0, -6}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 position;
        float yaw;
    };
    const Case cases[] = {
        {"middle", {}, 0},
        {"front tip exactly on the north wall", {0, 0, 14}, 0},
        {"front tip just short of it", {0, 0, std::nextafter(14.0f, 0.0f)}, 0},
        {"right tip exactly on the east wall", {16, 0, 0}, 0},
        {"into a corner", {17, 0, 17}, 45},
        {"backing into a corner", {-18, 0, -18}, 45},
        {"along the west wall", {-17, 0, 3}, 180},
        {"outside the fence", {25, 0, 0}, 270},
        {"on a corner", {20, 0, 20}, 10},
        {"position not a number", {nan, 0, 0}, 0},
    };
    // The walls change between calls too: what was kept of the last ones must not be used.
    for (const auto* walls : {&square, &small, &triangle, &square}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.what << ", " << walls->size() << " walls of " << (*walls)[0].z);
            Put(c.position, c.yaw);
            Vec3 got = steering->AvoidWalls(*walls);
            Vec3 want = WallForceByEveryPair(dog->transform().Position(), steering->Feelers(), *walls);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << "got " << got.x << ", " << got.z << " want " << want.x << ", " << want.z;
        }
    }
}

TEST_F(SteeringTest, HideSeeksTheNearestSpotBehindAnObstacleOrEvades) {
    Put({}, 0);
    std::vector<Obstacle> obstacles = {{{10, 0, 0}, 1}, {{0, 0, 4}, 1}};
    ExpectVec(PlayerAISteering::GetHidingPosition(obstacles[1], {0, 0, -2}), {0, 0, 7});
    ExpectVec(steering->Hide(obstacles, {0, 0, -2}, {}, 0, 3), {0, 0, 1});
    ExpectVec(steering->Hide({}, {0, 0, 2}, {}, 0, 3), {0, 0, -1});
}

TEST_F(SteeringTest, NearbyObstaclesSeeSolidDecorationsOnly) {
    Put({}, 0);
    Decoration({3, 0, 0}, 1.0f);
    Decoration({-3, 0, 0}, 0.4f, true);  // a flower: dogs run over it
    GameObject& log = GameObject::Create("Log");
    log.SetLayer(kLayerObstacle);
    log.transform().SetPosition({0, 0, -3});
    log.AddComponent<engine::BoxCollider>(Vec3{2.4f, 0.6f, 0.6f}, Vec3{0, 0.3f, 0});
    GameObject& other = GameObject::Create("Crate");  // not on the obstacle layer
    other.transform().SetPosition({0, 0, 3});
    other.AddComponent<engine::SphereCollider>(1.0f);
    Decoration({30, 0, 0}, 1.0f);  // out of reach
    world.Step(1.0f / 60.0f);

    std::vector<Obstacle> found;
    std::vector<engine::Collider*> scratch;
    PlayerAISteering::NearbyObstacles({}, 6, found, scratch);
    ASSERT_EQ(found.size(), 2u);
    ExpectVec(found[0].m_position, {3, 0, 0});
    EXPECT_FLOAT_EQ(found[0].m_size, 1.0f);
    ExpectVec(found[1].m_position, {0, 0, -3});
    EXPECT_NEAR(found[1].m_size, std::sqrt(1.2f * 1.2f + 0.3f * 0.3f), 1e-4f)
        << "a box by its bounding circle";
    EXPECT_EQ(found[1].m_object, &log);
}

// The cached copy of the decorations is not taken again while nothing it came from has changed;
// each change below must still reach the dog at the next refresh.
TEST_F(SteeringTest, NearbyObstaclesCachedSeesAChangedDecorationAtTheNextRefresh) {
    struct Case {
        const char* what;
        void (*change)(GameObject& p_rock);
        float size;  // of the one obstacle found after the refresh; 0: none
    };
    const Case cases[] = {
        {"unchanged", [](GameObject&) {}, 1.0f},
        {"moved away",
         [](GameObject& p_rock) {
             p_rock.transform().SetPosition({40, 0, 0});
         },
         0},
        {"reshaped",
         [](GameObject& p_rock) { p_rock.GetComponent<engine::SphereCollider>()->SetRadius(2.5f); }, 2.5f},
        {"scaled",
         [](GameObject& p_rock) {
             p_rock.transform().SetLocalScale({2, 2, 2});
         },
         2.0f},
        {"made a trigger",
         [](GameObject& p_rock) { p_rock.GetComponent<engine::SphereCollider>()->m_isTrigger = true; }, 0},
        {"moved to another layer", [](GameObject& p_rock) { p_rock.SetLayer(kLayerDefault); }, 0},
        {"switched off", [](GameObject& p_rock) { p_rock.SetActive(false); }, 0},
        {"replaced by a bigger one",
         [](GameObject& p_rock) {
             engine::Destroy(*p_rock.GetComponent<engine::SphereCollider>());
             p_rock.AddComponent<engine::SphereCollider>(1.5f);
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put({}, 0);
        GameObject& rock = Decoration({3, 0, 0}, 1.0f);
        // The last case's rock went as this one came: the copy is due again only after a while.
        for (uint64_t i = 0; i < PlayerAISteering::kObstacleRefreshFrames; ++i) world.Step(1.0f / 60.0f);
        std::vector<Obstacle> found;
        steering->NearbyObstaclesCached(6, found);
        ASSERT_EQ(found.size(), 1u);

        c.change(rock);
        for (uint64_t i = 0; i < PlayerAISteering::kObstacleRefreshFrames; ++i) world.Step(1.0f / 60.0f);
        steering->NearbyObstaclesCached(6, found);
        if (c.size == 0) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_FLOAT_EQ(found[0].m_size, c.size);
        }
        engine::Destroy(rock);
        world.Step(1.0f / 60.0f);
    }
}

// The cached pass goes by the copy ordered along x; it must find what a check of every decoration
// finds, in the same order, and again once the decorations have moved (the order is taken anew).
TEST_F(SteeringTest, NearbyObstaclesCachedFindsWhatAFullPassFindsAfterTheDecorationsMove) {
    std::vector<GameObject*> rocks;
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>((i * 37) % 41) - 20.0f + 0.13f * static_cast<float>(i % 5);
        const float z = static_cast<float>((i * 23) % 39) - 19.0f;
        rocks.push_back(&Decoration({x, 0, z}, 0.5f + 0.4f * static_cast<float>(i % 7)));
    }
    auto check = [&](const char* p_when) {
        SCOPED_TRACE(p_when);
        std::vector<Obstacle> all, found;
        std::vector<engine::Collider*> scratch;
        PlayerAISteering::NearbyObstacles({}, 1e4f, all, scratch);
        ASSERT_EQ(all.size(), rocks.size());
        int nonEmpty = 0;
        for (float px = -24; px <= 24; px += 3.7f)
            for (float pz = -24; pz <= 24; pz += 4.1f) {
                const Vec3 at{px, 0, pz};
                Put(at, 0);
                steering->NearbyObstaclesCached(6, found);
                std::vector<const GameObject*> expected, got;
                for (const Obstacle& o : all)
                    if (Vec3::Distance(o.m_position, at) < 6 + o.m_size) expected.push_back(o.m_object);
                for (const Obstacle& o : found) got.push_back(o.m_object);
                EXPECT_EQ(got, expected) << "at " << px << ", " << pz;
                nonEmpty += expected.empty() ? 0 : 1;
            }
        EXPECT_GT(nonEmpty, 10);
    };
    check("first copy");
    // Every rock crosses to another x; the collider count stays, so only the refresh sees it.
    for (GameObject* rock : rocks) {
        const Vec3 p = rock->transform().Position();
        rock->transform().SetPosition({3.0f - 0.8f * p.x, 0, p.z});
    }
    for (uint64_t i = 0; i < PlayerAISteering::kObstacleRefreshFrames; ++i) world.Step(1.0f / 60.0f);
    check("after the move");
}

}  // namespace
}  // namespace Tarvo
