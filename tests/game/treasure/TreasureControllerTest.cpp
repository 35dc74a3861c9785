/*
 * Checks the burying of treasures during a match: when it starts, how fast it goes, where spots
 * may lie and what happens once one is found. The tests load a match, start the countdown, set the
 * wanted number and then advance frame by frame, reading the controller's static list. The
 * controller tops that list up by at most one treasure a frame, so the number of steps decides the
 * size expected. Finding one removes it, leaves a labelled hole and makes room for a replacement.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Layers.h"
#include "game/treasure/HoleDisplay.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class TreasureControllerTest : public MatchFixture {
protected:
    // Returns on the frame that announces Started, with nothing buried yet; from there a test
    // needs one frame for each treasure.
    void Start(int treasures) {
        LoadMatch(2, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(treasures);
        Seconds(2.0f);
        ASSERT_EQ(GameController::State(), GameState::Started);
    }
};

// Doesn't use Start, because the bare data must be set before the match loads and the list is also
// looked at halfway through the countdown.
TEST_F(TreasureControllerTest, BuriesOnePerFrameOnceStartedAndStaysInsideTheMargin) {
    // A bare arena, so every frame finds a spot.
    GameData bare = BuiltInGameData();
    for (auto& env : bare.m_environments) env.m_objects.clear();
    Game::SetData(bare);
    LoadMatch(2, {.matchFlow = false});
    GameController::Instance()->StartGameCounter();
    TreasureController::SetNumber(5);
    Seconds(1.0f);
    EXPECT_TRUE(TreasureController::List().empty()) << "nothing is buried before the start";
    Seconds(1.0f);  // the frame that announces Started
    for (size_t n = 1; n <= 5; ++n) {
        backend->Step(1);
        EXPECT_EQ(TreasureController::List().size(), n);
    }
    // Extra frames must not push the list beyond the number set.
    backend->Step(10);
    EXPECT_EQ(TreasureController::List().size(), 5u);
    float limit = GameController::AreaSize() - GameController::Offset();
    for (auto& t : TreasureController::List()) {
        engine::Vec3 p = t->transform().Position();
        EXPECT_LE(std::abs(p.x), limit);
        EXPECT_LE(std::abs(p.z), limit);
        // The arena has no scenery here, but other obstacles still count, triggers included.
        EXPECT_FALSE(engine::PhysicsWorld::OverlapSphere(p, 4, kMaskObstacle, true))
            << "spots keep clear of obstacles";
    }
}

// Finding index 1 of five moves the later ones down a place: old 2 becomes 1 and old 4 becomes 3.
// The order is kept, so the replacement, one frame later, appears at index 4.
TEST_F(TreasureControllerTest, FindOpensAHoleAndTheListClosesUp) {
    Start(5);
    backend->Step(5);
    ASSERT_EQ(TreasureController::List().size(), 5u);
    std::vector<engine::GameObject*> before;
    // Remembers the objects themselves, as the indexes shift once one is taken out.
    for (auto& t : TreasureController::List()) before.push_back(t.Get());
    TreasureController::Find(1, {3, 0, 4}, TreasureType::GoldBone);
    ASSERT_EQ(TreasureController::List().size(), 4u);
    EXPECT_EQ(TreasureController::List()[0].Get(), before[0]);
    EXPECT_EQ(TreasureController::List()[1].Get(), before[2]);
    EXPECT_EQ(TreasureController::List()[3].Get(), before[4]);
    engine::GameObject* hole = world->Find("Hole");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->transform().Position(), (engine::Vec3{3, 0, 4}));
    EXPECT_EQ(hole->GetComponent<HoleDisplay>()->Label(), "+3");
    backend->Step(1);
    ASSERT_EQ(TreasureController::List().size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_NE(TreasureController::List()[4].Get(), before[i]);
    // An index outside the list is ignored.
    TreasureController::Find(9, {}, TreasureType::Bone);
    EXPECT_EQ(TreasureController::List().size(), 5u);
}

TEST_F(TreasureControllerTest, CrowdedArenaBuriesNothingAndTriesAgain) {
    Start(1);
    // Cover the whole arena with one obstacle trigger.
    auto& wall = engine::GameObject::Create("crowd");
    wall.SetLayer(kLayerObstacle);
    // At 200 by 200 it leaves no clear spot, and as a trigger it blocks burying without being
    // solid.
    auto& box = wall.AddComponent<engine::BoxCollider>(engine::Vec3{200, 4, 200}, engine::Vec3{}, true);
    backend->Step(3);
    EXPECT_TRUE(TreasureController::List().empty());
    engine::Destroy(box);
    // Burying resumes by itself once the collider is gone; neither the number nor the match is set
    // again.
    backend->Step(2);
    EXPECT_EQ(TreasureController::List().size(), 1u);
}

// A gift looks like a plain bone, and only the gold bone gets a higher number and larger text.
TEST_F(TreasureControllerTest, HoleLabelsByType) {
    struct Case {
        TreasureType type;
        const char* label;
        int size;
    };
    const Case cases[] = {
        {TreasureType::Bone, "+1", 12}, {TreasureType::GoldBone, "+3", 20}, {TreasureType::Gift, "+1", 12}};
    for (const Case& c : cases) {
        HoleDisplay h;
        h.SetTreasureType(c.type);
        EXPECT_EQ(h.Label(), c.label);
        EXPECT_EQ(h.LabelSize(), c.size);
    }
}

}  // namespace
}  // namespace Tarvo
