/*
 * Checks how the fence and the random decorations of an arena are laid out. The builders take no
 * world argument: what they make goes into the world created last, which is why some tests open
 * their own. Fence pieces hang under a Level object while decorations have no parent, and that
 * tells them apart when the results are collected as plain records. The scatter draws from the
 * global random stream, so a test that compares layouts or counts has to seed it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Shape2D.h"
#include "game/arena/ArenaBuilder.h"
#include "game/arena/ArenaTemplates.h"
#include "game/config/GameDataDefaults.h"
#include "game/core/Layers.h"

using namespace Tarvo;
using engine::GameObject;
using engine::Vec3;

namespace {

// A fence piece or decoration as placed: name, x, z and yaw (degrees, rounded to whole numbers
// for the fence; the scatter's exact floats are compared as they are).
struct Placed {
    std::string name;
    float x, z, yaw;
    // Orders by all four fields, in step with the equality below, so sorted lists with the same
    // content compare equal.
    bool operator<(const Placed& o) const {
        return std::tie(name, x, z, yaw) < std::tie(o.name, o.x, o.z, o.yaw);
    }
    bool operator==(const Placed& o) const = default;
};

// Height is left out; the layout is judged on the ground plane.
Placed Describe(const GameObject& p_object) {
    Vec3 p = p_object.transform().Position();
    float yaw = p_object.transform().Rotation().YawDegrees();
    return {p_object.Name(), p.x, p.z, yaw};
}

Environment MakeEnvironment(std::vector<std::string> p_objects) {
    Environment env;
    env.m_name = "test";
    env.m_objects = std::move(p_objects);
    env.m_areaObject = "Fence";
    return env;
}

class ArenaBuilderTest : public ::testing::Test {
protected:
    // Templates have to be registered before anything is built, since the builders look them up by
    // name. The fixed seed makes the scatter the same on each run.
    void SetUp() override {
        RegisterArenaTemplates(world);
        engine::Random::InitState(1234);
    }
    // Every root object the scatter made: decorations have no parent.
    std::vector<Placed> Decorations() const {
        std::vector<Placed> out;
        // Level and the test's blocker have no parent either, so they are excluded by name, and
        // objects already destroyed are passed over.
        for (auto& o : world.Objects())
            if (o->IsAlive() && !o->transform().Parent() && o->Name() != "Level" && o->Name() != "blocker")
                out.push_back(Describe(*o));
        return out;
    }
    engine::World world;
};

TEST_F(ArenaBuilderTest, FenceRingsTheArenaWithPiecesAsChildrenOfLevel) {
    struct Case {
        int areaSize, pieceLength;
        std::vector<int> positions;  // along each edge
    };
    // With h as half the piece length in whole numbers, pieces start at -A + h and advance by the
    // length while x <= A - h. For length 5, h is 2: the row starts at -18 and ends at 17, because
    // 22 would pass 18.
    const Case cases[] = {
        {20, 4, {-18, -14, -10, -6, -2, 2, 6, 10, 14, 18}},
        {20, 5, {-18, -13, -8, -3, 2, 7, 12, 17}},
        {20, 40, {0}},
        {20, 41, {0}},  // h = 20 = A: one centred piece still fits the rule x <= A - h
        {20, 42, {}},   // h > A: nothing
        {3, 1, {-3, -2, -1, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("A=" + std::to_string(c.areaSize) + " S=" + std::to_string(c.pieceLength));
        engine::World w;
        RegisterArenaTemplates(w);
        GameObject& level = BuildFence(MakeEnvironment({}), c.areaSize, c.pieceLength);
        EXPECT_EQ(level.Name(), "Level");
        EXPECT_EQ(level.transform().Parent(), nullptr);

        std::vector<Placed> expected;
        const float a = static_cast<float>(c.areaSize);
        // Each position serves all four edges, with the pieces on the x edges turned by 90
        // degrees, so ten positions make 40 pieces.
        for (int v : c.positions) {
            const float f = static_cast<float>(v);
            expected.push_back({"Fence", f, a, 0});
            expected.push_back({"Fence", f, -a, 0});
            expected.push_back({"Fence", -a, f, 90});
            expected.push_back({"Fence", a, f, 90});
        }
        std::vector<Placed> actual;
        for (engine::Transform* piece : level.transform().Children()) {
            Placed p = Describe(piece->gameObject());
            // A turn stored as a rotation does not come back as exact degrees, and the records
            // compare floats exactly, so small errors are rounded off first.
            p.x = std::round(p.x * 1000) / 1000;
            p.z = std::round(p.z * 1000) / 1000;
            p.yaw = std::round(p.yaw);
            actual.push_back(p);
        }
        // Sorting both sides leaves the building order out of the comparison.
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(ArenaBuilderTest, FenceWithoutLengthOrTemplateBuildsNothingAndSaysSoOnce) {
    struct Case {
        const char* name;
        int pieceLength;
        std::string areaObject;
        const char* logged;
    };
    const Case cases[] = {
        {"zero length", 0, "Fence", "not positive"},
        {"negative length", -4, "Fence", "not positive"},
        {"unknown template", 4, "NoSuchFence", "NoSuchFence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew in each case, so the line count below covers one call to BuildFence.
        engine::log::Capture capture;
        Environment env = MakeEnvironment({});
        env.m_areaObject = c.areaObject;
        // Even on failure a Level object comes back, just without children, so callers can use the
        // reference.
        GameObject& level = BuildFence(env, 20, c.pieceLength);
        EXPECT_EQ(level.Name(), "Level");
        EXPECT_TRUE(level.transform().Children().empty());
        // A fence of this size has 40 pieces, so a single line also shows that an unknown template
        // is not reported per piece.
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains(c.logged));
        // The cases share the fixture's world, so each removes its Level before the next.
        engine::Destroy(level);
    }
}

TEST_F(ArenaBuilderTest, AttemptsDependOnTheMatchCount) {
    struct Case {
        int matchCount, lo, hi;
    };
    // An empty obstacle mask blocks nothing, so every attempt places a decoration.
    for (Case c : {Case{0, 10, 10}, Case{1, 15, 15}, Case{2, 35, 69}, Case{7, 35, 69}}) {
        SCOPED_TRACE(c.matchCount);
        // Both start outside the possible range, so the first run replaces them.
        int seen_lo = 1000, seen_hi = 0;
        // Forty seeds sample the range. Where both bounds are equal, the checks below force the
        // same count from every seed; from the third match on the count must vary within 35 to 69.
        for (int seed = 0; seed < 40; ++seed) {
            engine::World w;
            RegisterArenaTemplates(w);
            engine::Random::InitState(seed);
            int placed = ScatterDecorations(MakeEnvironment({"Rock", "Tree"}), 20, 2, c.matchCount, 0);
            seen_lo = std::min(seen_lo, placed);
            seen_hi = std::max(seen_hi, placed);
        }
        EXPECT_GE(seen_lo, c.lo);
        EXPECT_LE(seen_hi, c.hi);
        if (c.lo != c.hi) {
            EXPECT_LT(seen_lo, seen_hi);  // really drawn, not fixed
        }
    }
}

TEST_F(ArenaBuilderTest, DecorationsStayInsideTheMarginAndAreTurnedAtRandom) {
    // Area 20 less the margin of 2 leaves coordinates from -18 to 18.
    int placed = ScatterDecorations(MakeEnvironment({"Rock", "Bush", "Log"}), 20, 2, 5, 0);
    auto decorations = Decorations();
    ASSERT_EQ(static_cast<int>(decorations.size()), placed);
    bool turned = false;
    for (const Placed& d : decorations) {
        EXPECT_GE(d.x, -18.0f);
        EXPECT_LE(d.x, 18.0f);
        EXPECT_GE(d.z, -18.0f);
        EXPECT_LE(d.z, 18.0f);
        // One prop turned by more than a degree is enough, as a random yaw may fall near zero.
        turned = turned || std::fabs(d.yaw) > 1;
    }
    EXPECT_TRUE(turned);
}

TEST_F(ArenaBuilderTest, AttemptsNearAnObstacleAreDropped) {
    // The fence and the decorations themselves are obstacles: nothing lands within 3 units of
    // either, so later attempts at a taken spot are dropped and fewer props than attempts appear.
    BuildFence(MakeEnvironment({}), 20, 4);
    auto& blocker = GameObject::Create("blocker");
    blocker.SetLayer(kLayerObstacle);
    // Radius 5 plus the clearance of 3 gives the distance of 8 expected from the origin below.
    blocker.AddComponent<engine::SphereCollider>(5.0f);
    int placed = ScatterDecorations(MakeEnvironment({"Flower", "Rock"}), 20, 2, 4, kMaskObstacle);
    auto decorations = Decorations();
    ASSERT_EQ(static_cast<int>(decorations.size()), placed);
    EXPECT_GT(placed, 0);
    // 35 is the fewest attempts this match count can draw, so a smaller result proves that some
    // were dropped.
    EXPECT_LT(placed, 35);
    for (size_t i = 0; i < decorations.size(); ++i) {
        const Placed& d = decorations[i];
        EXPECT_GE(std::hypot(d.x, d.z), 8.0f) << "too close to the blocker";
        // Fence half-thickness 0.2 at 20: clear by 3 means within 16.8.
        EXPECT_LE(std::max(std::fabs(d.x), std::fabs(d.z)), 16.8f) << "too close to the fence";
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(d.x - decorations[j].x, d.z - decorations[j].z), 3.0f);
    }

    // Layers outside the mask do not block.
    engine::World w;
    RegisterArenaTemplates(w);
    auto& other = GameObject::Create("blocker");
    other.SetLayer(kLayerDog);
    other.AddComponent<engine::SphereCollider>(100.0f);
    // The sphere covers the whole arena, so nothing could be placed if its layer counted. Match 0
    // makes ten attempts and all must land. The rocks are in the mask themselves, so the count
    // also relies on the seeded draws keeping them apart; a change in the order of draws can alter
    // it.
    EXPECT_EQ(ScatterDecorations(MakeEnvironment({"Rock"}), 20, 2, 0, kMaskObstacle), 10);
}

TEST_F(ArenaBuilderTest, SameSeedGivesTheSameArena) {
    auto run = [](int p_seed) {
        engine::World w;
        RegisterArenaTemplates(w);
        engine::Random::InitState(p_seed);
        // The fence goes first because the scatter has to find it as an obstacle.
        BuildFence(MakeEnvironment({}), 20, 4);
        ScatterDecorations(MakeEnvironment({"Tree", "Rock", "Flower", "Log"}), 20, 2, 3, kMaskObstacle);
        std::vector<Placed> out;
        for (auto& o : w.Objects())
            if (o->IsAlive() && !o->transform().Parent() && o->Name() != "Level") out.push_back(Describe(*o));
        return out;
    };
    auto first = run(99);
    // Without this, two empty arenas would pass as equal.
    EXPECT_FALSE(first.empty());
    // The lists are neither sorted nor rounded, so the order of creation and the exact floats must
    // repeat too.
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
}

TEST_F(ArenaBuilderTest, MissingTemplateIsLoggedOnceAndSkipped) {
    engine::log::Capture capture;
    int placed = ScatterDecorations(MakeEnvironment({"Tree", "Unicorn"}), 20, 2, 4, 0);
    EXPECT_EQ(capture.Count("Unicorn"), 1);
    auto decorations = Decorations();
    EXPECT_EQ(static_cast<int>(decorations.size()), placed);
    EXPECT_GT(placed, 0);
    // The mask blocks nothing here, so falling below the minimum of 35 attempts means that draws
    // of the unknown name were dropped and not replaced by another prop.
    EXPECT_LT(placed, 35);
    for (const Placed& d : decorations) EXPECT_EQ(d.name, "Tree");
}

TEST_F(ArenaBuilderTest, NoDecorationsOrNoRoomSkipsTheScatterBeforeAnyDraw) {
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        int areaSize, offset;
    };
    // The room is the area less the margin: 0 in the second case and -1 in the third, and both
    // count as none.
    const Case cases[] = {
        {"empty decoration list", {}, 20, 2},
        {"area equal to the margin", {"Rock"}, 2, 2},
        {"area inside the margin", {"Rock"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log::Capture capture;
        engine::Random::InitState(5);
        EXPECT_EQ(ScatterDecorations(MakeEnvironment(c.objects), c.areaSize, c.offset, 3, 0), 0);
        // A draw made here would shift every later result from the same stream, so the checks have
        // to come before the first one.
        EXPECT_EQ(engine::Random::DrawCount(), 0u);
        EXPECT_EQ(capture.Count("Arena:"), 1);
        EXPECT_TRUE(Decorations().empty());
    }
}

TEST_F(ArenaBuilderTest, EveryNamedPropIsAnObstacleWithAShape) {
    std::vector<std::string> names = {"Fence",   "Tree",   "PineTree", "Palm",    "Rock",
                                      "Bush",    "Flower", "Log",      "Shell",   "Snowman",
                                      "IceRock", "Stump",  "Starfish", "Mushroom"};
    // The shipped environments too: a name there without a template would leave gaps in the arena.
    std::ifstream file(std::string(SNOUT_ASSET_DIR) + "/Settings/environments.json");
    // The file is optional. Parsing runs with exceptions off, so malformed text gives a discarded
    // value that contains no key, and the names above and the built-in data are still tested.
    if (file) {
        nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
        if (doc.contains("m_environments"))
            for (const auto& env : doc["m_environments"]) {
                // An environment without a fence name falls back to the plain fence.
                names.push_back(env.value("m_areaObject", std::string("Fence")));
                for (const auto& n : env.value("m_objects", std::vector<std::string>{})) names.push_back(n);
            }
    }
    // Names may repeat across the sources; each is simply tested again.
    for (const Environment& env : BuiltInGameData().m_environments) {
        names.push_back(env.m_areaObject);
        names.insert(names.end(), env.m_objects.begin(), env.m_objects.end());
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::Template* t = world.FindTemplate(name);
        // Has to stop the test, because the template is dereferenced next.
        ASSERT_NE(t, nullptr);
        GameObject& o = world.Instantiate(*t, {3, 0, 3});
        EXPECT_EQ(o.Layer(), kLayerObstacle);
        EXPECT_NE(o.GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(o.GetComponent<engine::Shape2D>(), nullptr);
        // Seen by the obstacle query the scatter and the treasure field use.
        EXPECT_TRUE(engine::PhysicsWorld::OverlapSphere({3, 0, 3}, 0.1f, kMaskObstacle, true));
        // The next prop goes to the same spot, and one left standing could answer the overlap
        // query in its place.
        engine::Destroy(o);
    }
}

}  // namespace
