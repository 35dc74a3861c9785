/*
 * Stages small scenes in a running match and checks what an opponent dog's brain decides in them,
 * through the brain's accessors and the input it writes. Most cases call Start, which builds the
 * scene and fills the shared pointers, then move dogs or treasures and step the backend before
 * reading anything, because the brain reacts during a step. Frozen dogs show decisions alone,
 * while the later cases let dogs run and check the path they take. Loops over cases rebuild the
 * fixture by hand, so timers and sensed positions from one case cannot reach the next.
 */
#include <cmath>
#include <vector>

#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAISteering.h"
#include "game/core/Layers.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

using engine::Quat;
using engine::Vec3;

// A regular match (area half side 20) with the brains running. The first opponent
// ("me") is the dog under test; the other dogs and the treasures are parked where they sense
// nothing and nobody in view senses them, unless a case puts them somewhere.
class PlayerAITest : public MatchFixture {
protected:
    // The difficulty is set before the match loads. Pass false for p_freeze when the dogs have to
    // run; with true they still decide on a heading but do not travel. The return type must stay
    // void because the ASSERT macros return from the function without a value.
    void Start(float p_coef = 0, bool p_freeze = true) {
        Game::User().m_coefDifficulty = p_coef;
        LoadMatch(2, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
        // At 60 steps a second the countdown is still running after 100 steps, about 1.67 seconds,
        // and must be over after 2.1.
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        // Five is also the length of the parking table below, so every index used there exists.
        ASSERT_EQ(TreasureController::List().size(), 5u);
        ASSERT_GE(GameController::Opponents()->size(), 2u);
        // No decorations: nothing of the scatter may push the dogs about.
        for (auto& o : world->Objects()) {
            Vec3 p = o->transform().Position();
            // The fence shares the obstacle layer but its pieces stand at 20 on one axis, so the
            // bound of 19 spares them and removes what lies inside.
            if (o->Layer() == kLayerObstacle && std::fabs(p.x) < 19 && std::fabs(p.z) < 19)
                engine::Destroy(*o);
        }
        me = (*GameController::Opponents())[0].Get();
        rival = GameController::UserPlayer();
        ai = me->GetComponent<PlayerAI>();
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(me->GetComponent<PlayerAISteering>(), nullptr);
        EXPECT_EQ(rival->GetComponent<PlayerAI>(), nullptr) << "the user's dog has no brain";
        for (Player* p : ActivePlayers())
            if (p_freeze) p->m_playerMove()->m_speed = 0;  // dogs stay put and keep their facing
        Put(*me, {0, 0, 0}, 0);
        Put(*rival, {-18, 0, 0}, 0);
        // The other opponents stand beyond the view box's width, whatever they smell.
        float z = 0;
        // z drops by 6 before each use, so the first of them stands at z = -6, the second at -12,
        // and no two share a place.
        for (const auto& ref : *GameController::Opponents())
            if (ref.Get() != me) Put(*ref, {18, 0, z -= 6}, 180);
        // Each spot is at least 18 units from the origin, out of the 14 units that the tested
        // dog's nose reaches.
        const Vec3 parking[5] = {{-18, 0, 18}, {18, 0, 18}, {-18, 0, -18}, {18, 0, -18}, {0, 0, 18}};
        for (int i = 0; i < 5; ++i) Treasure(i, parking[i]);
        backend->Step(1);  // whatever it sensed on its way here is forgotten
        ASSERT_FALSE(ai->NearSpot());
    }
    // Position and facing live on different transforms: turning the dog's own transform would not
    // set its facing. Yaw 0 looks along +z and -90 along -x.
    static void Put(Player& p_dog, Vec3 p_position, float p_yaw) {
        p_dog.transform().SetPosition(p_position);
        p_dog.m_playerMove()->Facing().SetRotation(Quat::Yaw(p_yaw));
    }
    // The index counts in the controller's current list, so it means the same treasure only while
    // none is found or buried in between.
    static void Treasure(int p_index, Vec3 p_position) {
        TreasureController::List()[static_cast<size_t>(p_index)]->transform().SetPosition(p_position);
    }
    [[nodiscard]] Vec3 Input() const { return me->m_playerInput()->Direction(); }

    // These three are borrowed, not owned, and are null until Start fills them. After a TearDown
    // they have to be fetched again through Start.
    Player* me = nullptr;
    Player* rival = nullptr;
    PlayerAI* ai = nullptr;
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PlayerAITest, DecidesBySituation) {
    // "me" stands at the origin facing +z; its nose senses 14 units within 60 degrees.
    struct Case {
        const char* what;
        Vec3 treasure;      // treasure 0 (others stay parked)
        Vec3 rivalAt;       // the user's dog, facing +z
        bool hovers;        // NearSpot
        bool followsRival;  // a goal term toward the rival
    };
    // The treasure in the rival rows is about 18.7 or 16.4 units from the origin, so the tested
    // dog cannot smell it itself, while the rival is 7 to 10 units from it. The view box is
    // narrower across than along z: a rival 13 to the side is missed, one at 13 along z is seen,
    // and at 15 it is out again. Facing plays no part there, since -z is behind the dog.
    const Case cases[] = {
        {"treasure ahead", {0, 0, 6}, {-18, 0, 0}, true, false},
        {"treasure behind, in range out of the cone", {0, 0, -6}, {-18, 0, 0}, true, false},
        {"nothing sensed, rival sniffing ahead in view", {5, 0, 18}, {5, 0, 8}, false, true},
        {"rival sniffing 13 to the side", {13, 0, -10}, {13, 0, 0}, false, false},
        {"rival sniffing 13 toward -z", {5, 0, -18}, {0, 0, -13}, false, true},
        {"rival sniffing 15 toward -z", {5, 0, -18}, {0, 0, -15}, false, false},
        {"nothing anywhere", {-18, 0, 18}, {-18, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Start();
        Treasure(0, c.treasure);
        Put(*rival, c.rivalAt, 0);
        backend->Step(1);
        EXPECT_EQ(ai->NearSpot(), c.hovers);
        if (c.hovers) ExpectVec(ai->PositionSpot(), c.treasure);
        // For a false row this accepts no neighbour as well as another dog; it merely must not be
        // the rival.
        EXPECT_EQ(ai->ClosestPlayerNear() == rival, c.followsRival);
        EXPECT_EQ(ai->GoalTerm().SqrMagnitude() > 0, c.followsRival);
        float len = ai->Dir().Magnitude();
        EXPECT_NEAR(len, 1.0f, 1e-4f) << "the heading is a unit vector";
        // Movement gets the brain's heading flattened to the ground, hence the zero y.
        ExpectVec(Input(), {ai->Dir().x, 0, ai->Dir().z});
    }
}

TEST_F(PlayerAITest, HoverSpotIsTheTreasureInRangeNotAStaleRecord) {
    // The nose records a position only inside its cone: sense one treasure ahead, then let it go
    // and put another one behind the dog, in range but off the cone.
    Start();
    Treasure(0, {0, 0, 6});
    backend->Step(1);
    ASSERT_TRUE(ai->NearSpot());
    Treasure(0, {-18, 0, 18});
    Seconds(0.5f);
    ASSERT_FALSE(ai->NearSpot());
    // The distance is the root of 16 + 49, about 8.1, so it is inside the 14 units, but the spot
    // is behind a dog that faces +z. The detector therefore reports range without the cone and
    // keeps its old record, and the brain must take the position from the treasure itself.
    Treasure(1, {4, 0, -7});
    backend->Step(1);
    ASSERT_TRUE(me->m_playerDetector()->NearDistance());
    ASSERT_FALSE(me->m_playerDetector()->Near());
    ExpectVec(me->m_playerDetector()->TreasurePos(), {0, 0, 6});  // the stale record
    EXPECT_TRUE(ai->NearSpot());
    ExpectVec(ai->PositionSpot(), {4, 0, -7});
}

TEST_F(PlayerAITest, HoversFiveSecondsThenLooksAwayForOneAndAHalf) {
    Start();
    Treasure(0, {0, 0, 6});
    backend->Step(1);
    ASSERT_TRUE(ai->NearSpot());
    // The stay counts down from kStayTime, and the step that found the treasure has already used
    // one frame of it.
    EXPECT_NEAR(ai->StayTime(), PlayerAI::kStayTime - 1 / 60.0f, 1e-4f);
    // With the first step this makes about 4.82 seconds, just short of the five. The next 0.3 lead
    // to 5.12, inside the look-away, and a further 1.5 to 6.62, just past its end at 6.5. The new
    // stay has then used about 0.12 seconds, which the margin of 0.3 at the end allows for.
    Seconds(4.8f);
    EXPECT_TRUE(ai->NearSpot());
    EXPECT_FLOAT_EQ(ai->GoAwayTime(), 0.0f);
    Seconds(0.3f);
    EXPECT_FALSE(ai->NearSpot()) << "searching again though it still senses the treasure";
    EXPECT_GT(ai->GoAwayTime(), 0.0f);
    EXPECT_TRUE(me->m_playerDetector()->NearDistance());
    Seconds(1.5f);
    EXPECT_TRUE(ai->NearSpot()) << "a fresh stay";
    EXPECT_GT(ai->StayTime(), PlayerAI::kStayTime - 0.3f);
}

TEST_F(PlayerAITest, HintComesAfterTheSearchTimeOfTheDifficulty) {
    struct Case {
        float coef;
        float delay;  // seconds
    };
    const Case cases[] = {{0, 20}, {0.5f, 15}, {1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("coef " + std::to_string(c.coef));
        TearDown();
        SetUp();
        Start(c.coef);
        EXPECT_FLOAT_EQ(PlayerAI::HintDelay(c.coef), c.delay);
        bool hinted = false;
        // 25 seconds outlast the longest delay of 20, so the loop ends by the hint unless the hint
        // fails to come.
        for (int frame = 0; frame < 60 * 25 && !hinted; ++frame) {
            backend->Step(1);
            ASSERT_FALSE(ai->NearSpot());
            // Checked on every frame, so a hint that comes a frame early or late fails too.
            EXPECT_EQ(ai->ResearchHelp(), ai->ResearchTime() > c.delay) << "frame " << frame;
            hinted = ai->ResearchHelp();
        }
        ASSERT_TRUE(hinted);
        // Which treasure the hint names is left open; its position only has to match one in the
        // list.
        bool isATreasure = false;
        for (const auto& t : TreasureController::List())
            isATreasure =
                isATreasure || Vec3::Distance(t->transform().Position(), ai->PositionSpot()) < 1e-4f;
        EXPECT_TRUE(isATreasure);
        // Once given, the hint pulls the dog toward the treasure from beyond 20 units only.
        float away = Vec3::Distance(me->transform().Position(), ai->PositionSpot());
        // The dog is frozen at the origin, so the parking spots cover both outcomes: a corner is
        // about 25.5 away and pulls, while the spot at (0, 0, 18) is within the radius and must
        // not.
        EXPECT_EQ(ai->ResearchTerm().SqrMagnitude() > 0, away > PlayerAI::kHintRadius) << away;
    }
}

TEST_F(PlayerAITest, NoHintWhileNothingIsBuriedThenOneAsSoonAsThereIs) {
    Start(1);
    // The wanted number goes to zero first, or the field could bury replacements for the ones
    // taken out. Each Find removes the head of the list, which ends the loop.
    TreasureController::SetNumber(0);
    while (!TreasureController::List().empty()) TreasureController::Find(0, {0, 0, -30}, TreasureType::Bone);
    // Coefficient 1 gives the shortest delay, 10 seconds, so after 12 the hint is overdue and only
    // the lack of a treasure holds it back.
    Seconds(12.0f);
    EXPECT_GT(ai->ResearchTime(), PlayerAI::HintDelay(1));
    EXPECT_FALSE(ai->ResearchHelp());
    TreasureController::SetNumber(1);
    backend->Step(1);  // the field buries one, then the brain looks again
    ASSERT_EQ(TreasureController::List().size(), 1u);
    ExpectVec(ai->PositionSpot(), TreasureController::List()[0]->transform().Position());
    // Where the new treasure lands is not fixed. Within the nose's range the dog hovers, farther
    // off it gets the hint, and either way the spot is that treasure.
    EXPECT_TRUE(ai->ResearchHelp() || ai->NearSpot());
}

TEST_F(PlayerAITest, ZeroHeadingBeforeTheStartAndSteeringAfterTheEnd) {
    // Start is not used here because it runs past the countdown, which is the phase under test.
    LoadMatch(2, {.matchFlow = false});
    GameController::Instance()->StartGameCounter();
    for (int frame = 0; frame < 100; ++frame) {
        backend->Step(1);
        ASSERT_EQ(GameController::State(), GameState::Starting);
        for (const auto& o : *GameController::Opponents()) ExpectVec(o->m_playerInput()->Direction(), {});
    }
    // Long enough to play the match out; the brains must still yield a unit heading once it is
    // over.
    Seconds(45.0f);
    ASSERT_EQ(GameController::State(), GameState::GameOver);
    for (const auto& o : *GameController::Opponents())
        EXPECT_NEAR(o->GetComponent<PlayerAI>()->Dir().Magnitude(), 1.0f, 1e-4f);
}

TEST_F(PlayerAITest, LiveMatchKeepsTheBlendRulesAndTheFence) {
    Start(0.5f, false);
    Put(*rival, {0, 0, -10}, 0);
    const float fence = GameController::AreaSize();
    for (int frame = 0; frame < 60 * 15; ++frame) {
        backend->Step(1);
        for (const auto& ref : *GameController::Opponents()) {
            PlayerAI* brain = ref->GetComponent<PlayerAI>();
            float len = brain->Dir().Magnitude();
            // A heading is either normalised or exactly zero; a length in between would mean that
            // a blend was passed on unscaled.
            ASSERT_TRUE(std::fabs(len - 1) < 1e-4f || len == 0) << len;
            // Avoidance comes first: once the wall and obstacle terms together reach a weight of
            // 1, wandering and the hint's pull get no share.
            if (brain->WallTerm().Magnitude() + brain->ObstacleTerm().Magnitude() >= 1) {
                ExpectVec(brain->WanderTerm(), {});
                ExpectVec(brain->ResearchTerm(), {});
            }
            Vec3 at = ref->transform().Position();
            ASSERT_LT(std::fabs(at.x), fence);
            ASSERT_LT(std::fabs(at.z), fence);
        }
    }
}

TEST_F(PlayerAITest, DogHeadingIntoTheFenceTurnsAwayBeforeTouchingIt) {
    struct Case {
        Vec3 from;
        float yaw;
    };
    // Fence at +-20, 0.4 thick; a dog is 1.2 x 1.8, so it touches at 20 - 0.2 - 0.9.
    const Case cases[] = {{{0, 0, 12}, 0}, {{-12, 0, 3}, -90}, {{12, 0, 12}, 45}};
    // The three runs meet the fence head on, on another side, and diagonally into a corner.
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw));
        TearDown();
        SetUp();
        Start(0, false);
        for (Player* p : ActivePlayers())
            if (p != me) p->m_playerMove()->m_speed = 0;
        Put(*me, c.from, c.yaw);
        float closest = 100;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            backend->Step(1);
            Vec3 at = me->transform().Position();
            // The gap runs from the fence's inner face at 19.8 to the dog's centre, and the larger
            // coordinate picks the nearer side. At (0, 0, 12) it is 7.8.
            closest = std::min(closest, 20 - 0.2f - std::max(std::fabs(at.x), std::fabs(at.z)));
        }
        EXPECT_GT(closest, 0.9f) << "kept off the fence by more than its half length";
    }
}

TEST_F(PlayerAITest, DogKeepsOffADecorationInItsPath) {
    Start(0, false);
    for (Player* p : ActivePlayers())
        if (p != me) p->m_playerMove()->m_speed = 0;
    // The rock has to come after Start, which clears obstacles from the field.
    engine::GameObject& rock = world->Instantiate(*world->FindTemplate("Rock"), {0.3f, 0, 7});
    backend->Step(1);
    // This dog is not frozen and may have moved in the step before, so it goes back to the origin,
    // facing the rock, before anything is measured.
    Put(*me, {0, 0, 0}, 0);
    float closest = 100;
    Vec3 start = me->transform().Position();
    float farthest = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        backend->Step(1);
        Vec3 at = me->transform().Position();
        closest = std::min(closest, Vec3::Distance(at, rock.transform().Position()));
        // The distance from the start is needed as well, since a dog that simply stopped would
        // also keep clear of the rock.
        farthest = std::max(farthest, Vec3::Distance(at, start));
    }
    EXPECT_GT(closest, 1.1f + 0.6f) << "never touched the rock";
    EXPECT_GT(farthest, 4.0f) << "and did not stand about in front of it";
}

}  // namespace
}  // namespace Tarvo
