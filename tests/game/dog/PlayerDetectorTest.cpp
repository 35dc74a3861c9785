/*
 * Runs a dog's nose through match frames: a treasure is put at a chosen distance and angle, the
 * backend is stepped, and the radar level, score, ground cue, holes and events are read back.
 * StartWithOneTreasure waits for the match to start and sets user, and PlaceTreasure measures from
 * that dog, so pointing user at a rival puts the rival to the test. Changed game data goes in
 * before the match is loaded. Where chance decides, the raw random draws are scripted first, and
 * PlayerDetectorTestAccess then runs a single choice or detection without a whole frame.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAISteering.h"
#include "game/dog/DigCue.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "game/treasure/HoleDisplay.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/ScriptedDraws.h"

namespace Tarvo {
namespace {

class PlayerDetectorTest : public MatchFixture {
protected:
    // A regular match, started, with exactly one buried treasure.
    void StartWithOneTreasure(int matchCount = 2) {
        // A failed ASSERT only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Otherwise they would carry on with user still null.
        LoadMatch(matchCount);
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(1);
        // Gives the start counter time to run out and the field time to bury the treasure; the two
        // asserts below check that both have happened.
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        ASSERT_EQ(TreasureController::List().size(), 1u);
        user = GameController::UserPlayer();
        user->transform().SetPosition({0, 0, -4});
        user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    }
    // Puts the treasure d units from the nose, a degrees off the facing.
    void PlaceTreasure(float d, float a) {
        // Measured from m_detector and the current facing, so it must be called again once the dog
        // has moved or turned. At yaw 0 the facing is +z, and d = 7, a = 30 gives an offset of
        // (3.5, 0, 6.06). The treasure list must not be empty, and only its first entry is moved.
        engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
        engine::Vec3 forward = user->m_playerMove()->Facing().Forward();
        TreasureController::List()[0]->transform().SetPosition(nose + (engine::Quat::Yaw(a) * forward) * d);
    }
    // The dog under test, null until StartWithOneTreasure or the test itself sets it.
    Player* user = nullptr;
};

TEST_F(PlayerDetectorTest, RadarLevelByDistanceAndAngle) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    // A level needs both its range and its cone, so the stricter of the two decides. At 7 units
    // the distance allows level 2, and 30 degrees keeps it, but 40 is outside the 35 degree cone
    // and leaves level 1. At 4 units, 25 degrees misses the 20 degree cone and gives 2 instead of
    // 3.
    struct Case {
        float d, a;
        int level;
        // Distance alone, without the cone: 8 units at 70 degrees is in range although its level
        // is 0.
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
        // Only the 1.2 case is within the dig distance of 1.6, and at 90 degrees it is outside the
        // cone. A dig would also take away the treasure that the next case wants to move.
        EXPECT_EQ(nose->Score(), 0);
    }
}

// Standing on a treasure that lies outside the cone digs nothing: the nose says so, and the ground
// cue points at the spot until the dog turns and digs.
TEST_F(PlayerDetectorTest, ATreasureWithinDigDistanceButBehindShowsTheCueTowardsIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    const DigCue* cue = user->gameObject().GetComponentInChildren<DigCue>();
    ASSERT_NE(cue, nullptr);
    struct Case {
        float d, a;
        // Needs both a spot within 1.6 and an angle outside the cone. 1.7 at 150 degrees is too
        // far, and 1.2 at 59 degrees is inside the cone and gets dug instead.
        bool away;
    };
    // Tuning: dig 1.6, cone 60 degrees.
    const Case cases[] = {
        {1.2f, 90, true},   {1.2f, 180, true}, {1.5f, -120, true}, {1.2f, 59, false},  // the last one digs
        {1.7f, 150, false}, {3, 0, false},     {10, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("d=" + std::to_string(c.d) + " a=" + std::to_string(c.a));
        Seconds(PlayerDetector::kDigTime);  // any dig of the case before is over
        // If the case before dug its treasure, the replacement must be buried by now, because
        // PlaceTreasure moves the first entry of this list.
        ASSERT_EQ(TreasureController::List().size(), 1u);
        const int digs = user->m_playerDetector()->DigCount();
        PlaceTreasure(c.d, c.a);
        // Read before the step, since a dig during it would take this treasure out of the list.
        const engine::Vec3 spot = TreasureController::List()[0]->transform().Position();
        backend->Step(1);
        const PlayerDetector* nose = user->m_playerDetector();
        EXPECT_EQ(nose->FacingAway(), c.away);
        EXPECT_EQ(cue->Shown(), c.away);
        // The dig rule written out again: of these cases only 1.2 at 59 degrees adds one to the
        // count.
        EXPECT_EQ(nose->DigCount(), digs + (c.d < 1.6f && std::fabs(c.a) < 60 ? 1 : 0));
        if (!c.away) continue;
        EXPECT_EQ(nose->Near(), false) << "nothing in the cone: no rings, no sniff";
        EXPECT_NEAR(engine::Vec3::Distance(nose->AwayPos(), spot), 0.0f, 1e-4f);
        // Runs from the arrow to the spot, flattened so that a difference in height does not tilt
        // the comparison below.
        engine::Vec3 to = spot - cue->Arrow()->transform().Position();
        to.y = 0;
        const engine::Vec3 arrow = cue->ArrowDirection();
        // A dot product of unit vectors above 0.999 means the two directions lie within about 2.6
        // degrees of each other.
        EXPECT_GT(arrow.x * to.Normalized().x + arrow.z * to.Normalized().z, 0.999f)
            << "the arrow points at the spot";
        engine::Vec3 away = spot - user->transform().Position();
        away.y = 0;
        EXPECT_GT(to.Magnitude(), 0.5f) << "laid beyond the spot, not on it";
        EXPECT_GT(engine::Vec3::Distance(cue->Arrow()->transform().Position(), user->transform().Position()),
                  away.Magnitude())
            << "on the far side of the spot from the dog";
        const engine::Vec3 ring = cue->Spot()->transform().Position();
        EXPECT_NEAR(ring.x, spot.x, 1e-3f);
        EXPECT_NEAR(ring.z, spot.z, 1e-3f);
    }
    // Turning the way the arrow points digs it, and the cue goes.
    PlaceTreasure(1.2f, 100);
    backend->Step(1);
    ASSERT_TRUE(cue->Shown());
    const int digs = user->m_playerDetector()->DigCount();
    // The arrow points back at the spot from beyond it: the dog turns the other way round.
    const engine::Vec3 arrow = cue->ArrowDirection() * -1.0f;
    // atan2 measures from +x towards +z while yaw runs from +z towards +x, so the yaw is 90 minus
    // that angle, with 57.29578 turning radians into degrees. A direction along +x gives atan2 = 0
    // and so yaw 90.
    user->m_playerMove()->Facing().SetRotation(
        engine::Quat::Yaw(90.0f - std::atan2(arrow.z, arrow.x) * 57.29578f));
    backend->Step(1);
    EXPECT_EQ(user->m_playerDetector()->DigCount(), digs + 1);
    EXPECT_FALSE(cue->Shown());
}

TEST_F(PlayerDetectorTest, DogSteeredOntoATreasureDigsScoresAndTheTreasureMoves) {
    Game::SetData(SoloData());
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    PlaceTreasure(6, 0);
    engine::Vec3 where = TreasureController::List()[0]->transform().Position();
    engine::Input::SetKey(engine::Key::W, true);
    // Caps the run at 600 frames, so a dog that never reaches the treasure fails the score check
    // below and does not hang the test.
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
    // A different position shows that the list holds a new treasure and not the one just dug.
    EXPECT_GT(engine::Vec3::Distance(TreasureController::List()[0]->transform().Position(), where), 0.01f);
    // A dig freezes the heading and the dog.
    engine::Vec3 before = user->transform().Position();
    Seconds(1.0f);
    EXPECT_LT(engine::Vec3::Distance(before, user->transform().Position()), 0.05f);
}

TEST_F(PlayerDetectorTest, OpponentInTheFirstMatchesDigsOnlyWhenTwoPointsBehind) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure(1));
    Player* rival = GameController::Opponents()->at(0).Get();
    // Hold the rival still: its brain would steer it off the spot.
    if (auto* brain = rival->gameObject().GetComponent<PlayerAI>()) brain->SetEnabled(false);
    if (auto* steering = rival->gameObject().GetComponent<PlayerAISteering>()) steering->SetEnabled(false);
    rival->m_playerInput()->SetDirection({0, 0});
    // PlaceTreasure measures from user, so from here on the treasure is laid in front of the
    // rival's nose.
    user = rival;
    Player* leader = GameController::UserPlayer();
    PlayerDetectorTestAccess::SetScore(*leader, 1, 5);
    PlaceTreasure(1.0f, 0);
    backend->Step(1);
    EXPECT_EQ(rival->m_playerDetector()->Score(), 0) << "one point behind: no dig";
    // The rival still senses the treasure at full level; only the dig is held back.
    EXPECT_EQ(rival->m_playerDetector()->NearType(), 3);
    // The treasure stays where it is and only the gap grows from 1 to 2, so it must be the score
    // that lets the dig through.
    PlayerDetectorTestAccess::SetScore(*leader, 2, 5);
    backend->Step(1);
    EXPECT_EQ(rival->m_playerDetector()->Score(), 1);
}

TEST_F(PlayerDetectorTest, SniffSoundStartsOnceAndStopsOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    std::vector<int> calls;
    user->m_playerDetector()->onSmelling = [&](int level) { calls.push_back(level); };
    PlaceTreasure(10, 0);
    backend->Step(1);
    PlaceTreasure(4, 0);
    backend->Step(1);  // level changes 1 -> 3: no new call
    PlaceTreasure(20, 0);
    backend->Step(1);
    // The callback comes when smelling starts, with the level of that moment, and when it ends,
    // with 0. At 20 units the treasure is beyond the range of 14, which ends it.
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
}

TEST_F(PlayerDetectorTest, RadarAndSniffFallToNothingWhenTheMatchEnds) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    std::vector<int> calls;
    user->m_playerDetector()->onSmelling = [&](int level) { calls.push_back(level); };
    PlaceTreasure(4, 0);
    backend->Step(1);
    ASSERT_EQ(user->m_playerDetector()->m_radarIndicator->GetInteger("Radar"), 3);
    // The treasure still lies 4 units ahead, so the fall to 0 comes from the end of the match and
    // not from losing the scent.
    GameController::Instance()->GameOver();
    backend->Step(1);
    EXPECT_EQ(user->m_playerDetector()->NearType(), 0);
    EXPECT_EQ(user->m_playerDetector()->m_radarIndicator->GetInteger("Radar"), 0);
    EXPECT_EQ(calls, (std::vector<int>{3, 0}));
}

TEST_F(PlayerDetectorTest, ZeroPulsePeriodPulsesWithoutDividing) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
    // The curve gives the seconds between pulses. With a constant 0 a pulse is due on each sensing
    // frame, so 3 steps give exactly 3.
    TreasureController::Instance()->m_detectorFrequency = engine::Curve::Constant(0.0f);
    int pulses = 0;
    user->m_playerDetector()->onPulse = [&](int) { ++pulses; };
    PlaceTreasure(10, 0);
    backend->Step(3);
    EXPECT_EQ(pulses, 3);
}

TEST_F(PlayerDetectorTest, TutorialFindsAreBonesAndEndTheMatch) {
    LoadMatch(0, {.matchFlow = false});  // without the hints, which hold the end for their lesson
    // Starts the match without the counter, so single steps are enough here where the other tests
    // wait 2.1 seconds.
    GameController::ForceStartGame();
    TreasureController::SetNumber(1);
    backend->Step(1);
    user = GameController::UserPlayer();
    user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    backend->Step(1);
    ASSERT_EQ(TreasureController::List().size(), 1u);
    PlaceTreasure(1.0f, 0);
    backend->Step(1);
    // One point is what a plain bone gives; a golden one would score 3.
    EXPECT_EQ(user->m_playerDetector()->Score(), 1);
    Seconds(1.1f);
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    EXPECT_EQ(Game::User().m_gameCount, 1);
}

// What a dig turns up, with the draws pinned: each case scripts the raw draws the rule may make
// and says how many it must have made.
TEST_F(PlayerDetectorTest, TreasureTypeRule) {
    using snout_test::RawForValue;
    GameData data = BuiltInGameData();
    // Chances by points behind the leader: 0 for the leader, 0.5 at two behind.
    data.m_goldBonePercentUser = engine::Curve::Linear({{0, 0.0f}, {4, 1.0f}});
    // Kept different from the user's curve, so a case can tell which one was read: at two points
    // behind an opponent has a chance of 0.25 where the user has 0.5.
    data.m_goldBonePercentOpponent = engine::Curve::Linear({{0, 0.0f}, {2, 0.25f}});
    Game::SetData(data);
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure(2));
    Player* rival = GameController::Opponents()->at(0).Get();
    const int rewards = Game::User().RewardAvailable();  // unowned items of a new profile
    // A case with level 0 runs at level 24, one short of 25. Its gift cases need more unowned
    // items than that one level can still give, hence at least two.
    ASSERT_GT(rewards, 1);
    struct Case {
        const char* what;
        bool opponent;
        // For the user the gift draw passes up to and including 6 times gameWithoutGift. Raw 112
        // stands for v = 12, which 6 x 2 still covers, while 17 matches give 102 and let even 99
        // pass.
        int matchCount, gameWithoutGift;
        bool giftFound;
        // Level 25 - rewards leaves as many levels up to 25 as there are unowned items, so no box
        // is due. Level 26 - rewards leaves one level fewer, and the spare item allows a box.
        int level;       // 0: such that more unowned items remain than levels to gain
        int behind;      // points behind the leader
        uint32_t first;  // raw draws, in order
        uint32_t second;
        TreasureType type;
        // The gift draw comes first and the golden-bone draw second. One draw with a Gift means
        // the second was not needed, and one with a Bone or GoldBone means the gift draw was
        // skipped. The count matters as much as the type, because a draw too many or too few would
        // shift those that follow.
        uint64_t draws;
    } cases[] = {
        {"the first two matches dig bones only", false, 1, 5, false, 0, 0, 0, 0, TreasureType::Bone, 0},
        {"v = 6 is inside 6 x 1", false, 2, 1, false, 0, 0, 6, RawForValue(0.99), TreasureType::Gift, 1},
        {"v = 7 is outside: then the golden-bone draw", false, 2, 1, false, 0, 0, 7, RawForValue(0.99),
         TreasureType::Bone, 2},
        {"the chance grows with matches without a gift", false, 2, 17, false, 0, 0, 99, 0, TreasureType::Gift,
         1},
        {"v = 12 is inside 6 x 2", false, 2, 2, false, 0, 0, 112, 0, TreasureType::Gift, 1},
        {"no match without a gift: no gift draw", false, 2, 0, false, 0, 0, RawForValue(0.99), 0,
         TreasureType::Bone, 1},
        {"one gift box per found present", false, 2, 5, true, 0, 0, RawForValue(0.99), 0, TreasureType::Bone,
         1},
        {"as many unowned items as levels to gain: no gift", false, 2, 5, false, 25 - rewards, 0, 0,
         RawForValue(0.99), TreasureType::Bone, 2},
        {"one more unowned item than levels: a gift", false, 2, 5, false, 26 - rewards, 0, 0, 0,
         TreasureType::Gift, 1},
        {"golden bone below the curve", false, 2, 0, false, 0, 2, RawForValue(0.49), 0,
         TreasureType::GoldBone, 1},
        {"bone at the curve", false, 2, 0, false, 0, 2, RawForValue(0.5) + (1u << 9), 0, TreasureType::Bone,
         1},
        {"the leader's curve is 0", false, 2, 0, false, 0, 0, RawForValue(0.0), 0, TreasureType::Bone, 1},
        {"an opponent's one in ten", true, 2, 5, false, 0, 0, 10, 0, TreasureType::Gift, 1},
        {"an opponent's other nine", true, 2, 5, false, 0, 0, 11, RawForValue(0.99), TreasureType::Bone, 2},
        {"an opponent's own curve", true, 2, 5, false, 0, 2, 1, RawForValue(0.24), TreasureType::GoldBone, 2},
        {"an opponent's first two matches", true, 1, 5, false, 0, 2, 0, 0, TreasureType::Bone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData& u = Game::User();
        // A new profile for each case, so a present found in one does not block the gift in the
        // next.
        u = UserData{};
        u.m_gameCount = c.matchCount;
        u.m_gameWithoutGift = c.gameWithoutGift;
        u.m_giftFound = c.giftFound;
        u.m_level = c.level > 0 ? c.level : 24;
        // The two swap roles for opponent cases, so behind is in each case the digger's own
        // deficit: the digger has 0 and the other has that many points.
        Player& digger = c.opponent ? *rival : *user;
        Player& other = c.opponent ? *user : *rival;
        PlayerDetectorTestAccess::SetScore(digger, 0, 0);
        PlayerDetectorTestAccess::SetScore(other, c.behind, 0);
        ASSERT_NO_FATAL_FAILURE(snout_test::Script({c.first, c.second, 0, 0}));
        // The counter is not reset between cases, so only the difference belongs to this choice.
        const uint64_t before = engine::Random::DrawCount();
        EXPECT_EQ(PlayerDetectorTestAccess::ChooseType(digger), c.type);
        EXPECT_EQ(engine::Random::DrawCount() - before, c.draws);
        // Only the user's gift box waits as a present; the latch stops the next one.
        EXPECT_EQ(u.m_giftFound, c.giftFound || (c.type == TreasureType::Gift && !c.opponent));
    }
}

// At the level cap no level-up gift comes any more, so a found present is the only way to the last
// gift items: owning every dog a video unlocks must not keep the box from the dig.
TEST_F(PlayerDetectorTest, AtTheLevelCapTheLastGiftItemStillComesAsABox) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure(2));
    const GameData& data = Game::Data();
    struct Case {
        const char* what;
        int giftDogsLeft;
        TreasureType type;
    } cases[] = {
        {"one gift dog left beside every video dog", 1, TreasureType::Gift},
        {"nothing left to draw: no box", 0, TreasureType::Bone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData& u = Game::User();
        u = UserData{};
        // Far past the first two matches, in which a dig gives nothing but bones.
        u.m_gameCount = 200;
        u.m_level = GameData::LevelMax;
        u.m_gameWithoutGift = 17;  // every qualifying dig gives a box
        int left = c.giftDogsLeft;
        // Gives the profile the skins it does not own yet, holding back the first giftDogsLeft of
        // those unlocked as gifts. Skins that a new profile already has are passed over, so none
        // is added twice.
        for (const SkinSetting& s : data.m_skins) {
            if (std::find(u.m_skins.begin(), u.m_skins.end(), s.m_id) != u.m_skins.end()) continue;
            if (s.m_unlockMode == UnlockMode::Gift && left > 0) {
                --left;
                continue;
            }
            u.m_skins.push_back(s.m_id);
        }
        for (const CosmeticSetting& h : data.m_hats) u.m_hats.push_back(h.m_id);
        for (const CosmeticSetting& g : data.m_glasses) u.m_glasses.push_back(g.m_id);
        // Confirms that the held-back dogs are the only items left. At the level cap no levels
        // remain to be gained, so one item is already more than that and allows a box, while zero
        // is not.
        ASSERT_EQ(u.RewardAvailable(), c.giftDogsLeft);
        // The 0 passes the gift draw. If no box is due, 0.99 keeps the find from turning into a
        // golden bone.
        ASSERT_NO_FATAL_FAILURE(snout_test::Script({0, snout_test::RawForValue(0.99), 0, 0}));
        EXPECT_EQ(PlayerDetectorTestAccess::ChooseType(*user), c.type);
        EXPECT_EQ(u.m_giftFound, c.type == TreasureType::Gift);
    }
}

// A golden bone scores 3 and leaves a golden hole; the draw is the dig's own.
TEST_F(PlayerDetectorTest, AGoldenBoneScoresThree) {
    GameData data = SoloData();
    // A flat chance of 0.5 makes the score gap irrelevant: a draw of 0.2 falls below it and is
    // golden, 0.8 does not and is a plain bone.
    data.m_goldBonePercentUser = engine::Curve::Constant(0.5f);
    Game::SetData(data);
    ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure(2));
    PlaceTreasure(1.0f, 0);
    int collects = 0;
    struct Counter final {
        int* n;
        void HandleEvent(const CollectEvent&) { ++*n; }
    };
    // The bus holds plain subscribers weakly, so this shared_ptr has to live until the last dig
    // has been counted.
    auto counter = std::make_shared<Counter>(Counter{&collects});
    NotificationSystem::Subscribe(counter);
    for (auto [raw, score, type] : {std::tuple{snout_test::RawForValue(0.2), 3, TreasureType::GoldBone},
                                    std::tuple{snout_test::RawForValue(0.8), 1, TreasureType::Bone}}) {
        // Without the reset the second pass would end at 3 + 1 = 4 and not at 1.
        PlayerDetectorTestAccess::SetScore(*user, 0, 0);
        ASSERT_NO_FATAL_FAILURE(snout_test::Script({raw, 0, 0, 0}));
        // Called directly and not through a frame, so nothing else in the frame can use up the
        // scripted draws before the dig does.
        PlayerDetectorTestAccess::Detect(*user, 1 / 60.0f);
        EXPECT_EQ(user->m_playerDetector()->Score(), score);
        std::vector<HoleDisplay*> holes;
        world->FindComponents<HoleDisplay>(holes);
        ASSERT_FALSE(holes.empty());
        // Relies on the search returning the newest hole last, since the hole of the first pass
        // may still be in the scene.
        EXPECT_EQ(holes.back()->GetTreasureType(), type);
        // The next pass needs a treasure to move, and burying the replacement can take several
        // frames.
        for (int i = 0; i < 30 && TreasureController::List().empty(); ++i) backend->Step(1);
        ASSERT_EQ(TreasureController::List().size(), 1u);
        PlaceTreasure(1.0f, 0);
    }
    // Golden or plain, each dig sends one CollectEvent.
    EXPECT_EQ(collects, 2);
}

TEST_F(PlayerDetectorTest, TwoTreasuresInDigDistanceAreBothDugInOneFrame) {
    Game::SetData(SoloData());
    // Loaded by hand, because StartWithOneTreasure insists on exactly one treasure.
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    TreasureController::SetNumber(2);
    Seconds(2.1f);
    ASSERT_EQ(TreasureController::List().size(), 2u);
    user = GameController::UserPlayer();
    user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    const engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
    // The two lie about 1.04 and 1.24 units from the nose, at about 17 and 14 degrees to either
    // side, so both are within the dig distance of 1.6 and well inside the cone.
    TreasureController::List()[0]->transform().SetPosition(nose + engine::Vec3{0.3f, 0, 1.0f});
    TreasureController::List()[1]->transform().SetPosition(nose + engine::Vec3{-0.3f, 0, 1.2f});
    std::vector<const Player*> finders;
    struct Recorder final {
        std::vector<const Player*>* out;
        void HandleEvent(const CollectEvent& p_e) { out->push_back(p_e.m_player); }
    };
    auto recorder = std::make_shared<Recorder>(Recorder{&finders});
    NotificationSystem::Subscribe(recorder);
    // Counted before the step, so the check below does not depend on holes that are already in the
    // scene.
    std::vector<HoleDisplay*> before;
    world->FindComponents<HoleDisplay>(before);

    backend->Step(1);
    EXPECT_EQ(user->m_playerDetector()->Score(), 2);
    EXPECT_EQ(user->m_playerDetector()->DigCount(), 2);
    EXPECT_EQ(finders, (std::vector<const Player*>{user, user}));
    std::vector<HoleDisplay*> after;
    world->FindComponents<HoleDisplay>(after);
    EXPECT_EQ(after.size(), before.size() + 2) << "a hole for each";
    // The dig time is set and not added up: after two digs it is still one kDigTime, less the
    // frame of 1/60 second that has just passed.
    EXPECT_NEAR(user->m_playerDetector()->Dig(), PlayerDetector::kDigTime - 1 / 60.0f, 1e-4);
}

// The pulse comes every F(d / Dmax) seconds of sensing: four times a second at a quarter of the
// range, twice at half.
TEST_F(PlayerDetectorTest, PulsesFollowTheFrequencyCurve) {
    struct Case {
        // With the straight curve set below, the share is also the pulse period in seconds. 0.25 s
        // is 15 frames, which fits 6 times into 100, and 0.5 s is 30 frames, which fits 3 times.
        // On a range of 14 the distances are 3.5 and 7, hence levels 3 and 2.
        float share;  // of the range
        int pulses;   // in 100 frames
        int level;
    } cases[] = {{0.25f, 6, 3}, {0.5f, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // gtest sets the fixture up once per test, so each pass tears it down and builds a new
        // match by hand. No pulse timing from the pass before carries over.
        TearDown();
        SetUp();
        Game::SetData(SoloData());
        ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
        // Set only after the start, because it belongs to the controller of the match just loaded.
        TreasureController::Instance()->m_detectorFrequency = engine::Curve::Linear({{0, 0.0f}, {1, 1.0f}});
        std::vector<int> pulses;
        user->m_playerDetector()->onPulse = [&](int p_level) { pulses.push_back(p_level); };
        PlaceTreasure(TreasureController::DetectorMaxDistance() * c.share, 0);
        backend->Step(100);
        EXPECT_EQ(pulses, std::vector<int>(static_cast<size_t>(c.pulses), c.level));
    }
}

// A dog that smells a treasure runs at half speed: with the treasure kept ahead of it, in range
// but out of dig distance, it covers half the ground a free dog does.
TEST_F(PlayerDetectorTest, ASniffingDogRunsAtHalfSpeed) {
    for (bool sniffing : {false, true}) {
        SCOPED_TRACE(sniffing ? "sniffing" : "free");
        TearDown();
        SetUp();
        GameData data = SoloData();
        for (auto& environment : data.m_environments) environment.m_objects.clear();  // nothing in the way
        Game::SetData(data);
        ASSERT_NO_FATAL_FAILURE(StartWithOneTreasure());
        user->transform().SetPosition({0, 0, -12});
        engine::Input::SetKey(engine::Key::W, true);
        auto frame = [&] {
            // Placed again on each frame, so the gap stays the same while the dog runs. 8 units is
            // inside the range of 14 but never within the dig distance of 1.6, and 30 is out of
            // range, which makes the free run.
            PlaceTreasure(sniffing ? 8.0f : 30.0f, 0);
            backend->Step(1);
        };
        for (int i = 0; i < 60; ++i) frame();  // the smoothed heading settles
        // Taken after the first 60 frames, so the slower start while the heading settles is not
        // measured.
        const float z0 = user->transform().Position().z;
        for (int i = 0; i < 60; ++i) frame();
        engine::Input::SetKey(engine::Key::W, false);
        const float speed = user->m_playerMove()->m_speed;
        EXPECT_EQ(user->m_playerDetector()->Near(), sniffing);
        EXPECT_FLOAT_EQ(user->m_playerMove()->CoefMove(), sniffing ? 0.5f : 1.0f);
        // 60 frames are one second, so the distance covered equals the speed, or half of it while
        // sniffing. The margin is 5 percent of full speed, far less than the difference between
        // the two.
        EXPECT_NEAR(user->transform().Position().z - z0, sniffing ? speed / 2 : speed, 0.05f * speed);
    }
}

}  // namespace
}  // namespace Tarvo
