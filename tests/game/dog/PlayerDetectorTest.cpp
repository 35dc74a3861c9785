#include <cmath>

#include "engine/anim/Animator.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAISteering.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class PlayerDetectorTest : public MatchFixture {
protected:
    // A regular match, started, with exactly one buried treasure.
    void StartWithOneTreasure(int matchCount = 2) {
        LoadMatch(matchCount);
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(1);
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        ASSERT_EQ(TreasureController::List().size(), 1u);
        user = GameController::UserPlayer();
        user->transform().SetPosition({0, 0, -4});
        user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    }
    // Puts the treasure d units from the nose, a degrees off the facing.
    void PlaceTreasure(float d, float a) {
        engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
        engine::Vec3 forward = user->m_playerMove()->Facing().Forward();
        TreasureController::List()[0]->transform().SetPosition(nose + (engine::Quat::Yaw(a) * forward) * d);
    }
    Player* user = nullptr;
};

TEST_F(PlayerDetectorTest, RadarLevelByDistanceAndAngle) {
    StartWithOneTreasure();
    struct Case {
        float d, a;
        int level;
        bool inRange;
    };
    // Tuning: ranges 14 / 9 / 5, dig 1.6; cone 60 / 35 / 20 degrees.
    const Case cases[] = {
        {10, 0, 1, true},  {7, 30, 2, true},  {7, 40, 1, true}, {4, 10, 3, true},    {4, 25, 2, true},
        {13, 59, 1, true}, {15, 0, 0, false}, {8, 70, 0, true}, {1.2f, 90, 0, true},  // close but behind:
                                                                                      // neither sensed nor
                                                                                      // dug
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("d=" + std::to_string(c.d) + " a=" + std::to_string(c.a));
        PlaceTreasure(c.d, c.a);
        backend->Step(1);
        PlayerDetector* nose = user->m_playerDetector();
        EXPECT_EQ(nose->NearType(), c.level);
        ASSERT_NE(nose->m_radarIndicator.Get(), nullptr);
        EXPECT_EQ(nose->m_radarIndicator->GetInteger("Radar"), c.level);
        EXPECT_EQ(nose->Near(), c.level > 0);
        EXPECT_EQ(nose->NearDistance(), c.inRange);
        EXPECT_EQ(nose->Score(), 0);
    }
}

TEST_F(PlayerDetectorTest, DogSteeredOntoATreasureDigsScoresAndTheTreasureMoves) {
    Game::SetData(SoloData());
    StartWithOneTreasure();
    PlaceTreasure(6, 0);
    engine::Vec3 where = TreasureController::List()[0]->transform().Position();
    engine::Input::SetKey(engine::Key::W, true);
    int frames = 0;
    while (user->m_playerDetector()->Score() == 0 && frames++ < 600) backend->Step(1);
    engine::Input::SetKey(engine::Key::W, false);
    PlayerDetector* nose = user->m_playerDetector();
    EXPECT_EQ(nose->Score(), 1);
    EXPECT_GT(nose->LastDigTS(), 0);
    EXPECT_GT(nose->Dig(), 0.0f) << "the dog is busy digging";
    // The field buries a replacement from the next frame on (a crowded arena may need a few tries).
    for (int i = 0; i < 30 && TreasureController::List().empty(); ++i) backend->Step(1);
    ASSERT_EQ(TreasureController::List().size(), 1u);
    EXPECT_GT(engine::Vec3::Distance(TreasureController::List()[0]->transform().Position(), where), 0.01f);
    // A dig freezes the heading and the dog.
    engine::Vec3 before = user->transform().Position();
    Seconds(1.0f);
    EXPECT_LT(engine::Vec3::Distance(before, user->transform().Position()), 0.05f);
}

TEST_F(PlayerDetectorTest, OpponentInTheFirstMatchesDigsOnlyWhenTwoPointsBehind) {
    StartWithOneTreasure(1);
    Player* rival = GameController::Opponents()->at(0).Get();
    // Hold the rival still: its brain would steer it off the spot.
    if (auto* brain = rival->gameObject().GetComponent<PlayerAI>()) brain->SetEnabled(false);
    if (auto* steering = rival->gameObject().GetComponent<PlayerAISteering>()) steering->SetEnabled(false);
    rival->m_playerInput()->SetDirection({0, 0});
    user = rival;
    Player* leader = GameController::UserPlayer();
    PlayerDetectorTestAccess::SetScore(*leader, 1, 5);
    PlaceTreasure(1.0f, 0);
    backend->Step(1);
    EXPECT_EQ(rival->m_playerDetector()->Score(), 0) << "one point behind: no dig";
    EXPECT_EQ(rival->m_playerDetector()->NearType(), 3);
    PlayerDetectorTestAccess::SetScore(*leader, 2, 5);
    backend->Step(1);
    EXPECT_EQ(rival->m_playerDetector()->Score(), 1);
}

TEST_F(PlayerDetectorTest, SniffSoundStartsOnceAndStopsOnce) {
    StartWithOneTreasure();
    std::vector<int> calls;
    user->m_playerDetector()->onSmelling = [&](int level) { calls.push_back(level); };
    PlaceTreasure(10, 0);
    backend->Step(1);
    PlaceTreasure(4, 0);
    backend->Step(1);  // level changes 1 -> 3: no new call
    PlaceTreasure(20, 0);
    backend->Step(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
}

TEST_F(PlayerDetectorTest, RadarAndSniffFallToNothingWhenTheMatchEnds) {
    StartWithOneTreasure();
    std::vector<int> calls;
    user->m_playerDetector()->onSmelling = [&](int level) { calls.push_back(level); };
    PlaceTreasure(4, 0);
    backend->Step(1);
    ASSERT_EQ(user->m_playerDetector()->m_radarIndicator->GetInteger("Radar"), 3);
    GameController::Instance()->GameOver();
    backend->Step(1);
    EXPECT_EQ(user->m_playerDetector()->NearType(), 0);
    EXPECT_EQ(user->m_playerDetector()->m_radarIndicator->GetInteger("Radar"), 0);
    EXPECT_EQ(calls, (std::vector<int>{3, 0}));
}

TEST_F(PlayerDetectorTest, ZeroPulsePeriodPulsesWithoutDividing) {
    StartWithOneTreasure();
    TreasureController::Instance()->m_detectorFrequency = engine::Curve::Constant(0.0f);
    int pulses = 0;
    user->m_playerDetector()->onPulse = [&](int) { ++pulses; };
    PlaceTreasure(10, 0);
    backend->Step(3);
    EXPECT_EQ(pulses, 3);
}

TEST_F(PlayerDetectorTest, TutorialFindsAreBonesAndEndTheMatch) {
    LoadMatch(0);
    GameController::ForceStartGame();
    TreasureController::SetNumber(1);
    backend->Step(1);
    user = GameController::UserPlayer();
    user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    backend->Step(1);
    ASSERT_EQ(TreasureController::List().size(), 1u);
    PlaceTreasure(1.0f, 0);
    backend->Step(1);
    EXPECT_EQ(user->m_playerDetector()->Score(), 1);
    Seconds(1.1f);
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    EXPECT_EQ(Game::User().m_gameCount, 1);
}

}  // namespace
}  // namespace Tarvo
