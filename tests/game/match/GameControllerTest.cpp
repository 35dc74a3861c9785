/*
 * Drives whole matches headlessly through `GameController` and checks its state order, clock,
 * ranking, booking of results and end effects. A typical test sets the profile or game data, calls
 * `LoadMatch`, starts by counter or by force, then advances frames with `Seconds` or
 * `backend->Step` before reading the static accessors and `Game::User()`. Scores are written
 * straight into the detectors, so outcomes do not depend on dogs actually digging. Data set
 * through `Game::SetData` goes in before `LoadMatch`, and tests that loop over cases rebuild the
 * fixture for each one.
 */
#include "game/hud/TutorialHints.h"
#include "game/match/GameController.h"
#include "game/privacy/AnalyticsSystem.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

using S = GameState;

class GameControllerTest : public MatchFixture {};

// A forced start passes through Loading except at match count 0, while the counter goes straight
// to Starting. The full time is 30 for counts 0 and 1, and 40 for counts 2 and 7.
TEST_F(GameControllerTest, StartPathsWalkTheStateTableWithTheRightClock) {
    struct Case {
        int matchCount;
        bool forced;
        std::vector<S> expected;  // announced states up to Started
        float clock;
    };
    const Case cases[] = {
        {0, true, {S::Starting, S::Started}, 30},
        {1, true, {S::Loading, S::Starting, S::Started}, 30},
        {1, false, {S::Starting, S::Started}, 30},
        {2, false, {S::Starting, S::Started}, 40},
        {7, true, {S::Loading, S::Starting, S::Started}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("match count " + std::to_string(c.matchCount) + (c.forced ? " forced" : " counter"));
        // GoogleTest runs `SetUp` once per test, not per case, so the world and state log are
        // rebuilt by hand here. The fixture's own `TearDown` cleans up after the last case.
        TearDown();
        SetUp();
        LoadMatch(c.matchCount, {.matchFlow = false});
        ASSERT_EQ(GameController::State(), S::Menu);
        EXPECT_FLOAT_EQ(GameController::TimeRemaining(), c.clock)
            << "the clock reads the full time before the start";
        // Drops anything recorded while the scene loaded, so the log holds only what the start
        // itself announces.
        log->states.clear();
        if (c.forced)
            GameController::ForceStartGame();
        else
            GameController::Instance()->StartGameCounter();
        // 246 frames are enough to reach Started on either path, yet far short of the 30 s clock,
        // so no GameOver can slip into the log.
        Seconds(4.1f);
        EXPECT_EQ(log->states, c.expected);
        // A second start of either kind changes nothing.
        GameController::ForceStartGame();
        GameController::Instance()->StartGameCounter();
        // Waiting again catches a transition that a second start would only bring about after a
        // delay.
        Seconds(4.1f);
        EXPECT_EQ(log->states, c.expected);
    }
}

TEST_F(GameControllerTest, TimedMatchEndsWhenTheClockRunsOutAndBooksOnce) {
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    Seconds(2.0f + 0.1f);
    ASSERT_EQ(GameController::State(), S::Started);
    Seconds(39.0f);
    EXPECT_EQ(GameController::State(), S::Started);
    // The clock starts the frame after Started: 6 frames of the 2.1 s plus 39 s have run.
    EXPECT_NEAR(GameController::TimeRemaining(), 0.9f, 0.02f);
    // With about 0.9 s left, these 51 frames leave about 0.05 s, or three frames. The six frames
    // after that cross zero, which pins the end to within a tenth of a second.
    Seconds(0.85f);
    EXPECT_EQ(GameController::State(), S::Started);
    Seconds(0.1f);
    EXPECT_EQ(GameController::State(), S::GameOver);
    EXPECT_LE(GameController::TimeRemaining(), 0.0f);
    const UserData& u = Game::User();
    EXPECT_EQ(u.m_gameCount, 3);
    EXPECT_EQ(u.m_gameWithoutGift, 1);
    // The count went from 2 to 3 when the clock ran out; calling the end by hand must leave it at
    // 3.
    GameController::Instance()->GameOver();
    EXPECT_EQ(Game::User().m_gameCount, 3) << "a second GameOver must not book the match again";
}

TEST_F(GameControllerTest, TutorialEndsOneSecondAfterTheFirstFindAndIsBookedOnce) {
    LoadMatch(0, {.matchFlow = false});  // nothing holds the end: no tutorial hints
    GameController::ForceStartGame();
    backend->Step(1);
    ASSERT_EQ(GameController::State(), S::Started);
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(GameController::TimeRemaining(), 30.0f) << "the tutorial has no clock";
    Player* any = GameController::UserPlayer();
    NotificationSystem::Publish(CollectEvent(any, {}));
    Seconds(0.5f);
    // A second find must not restart the delay. The next 0.45 s reach 0.95 s after the first find,
    // still running; 0.1 s more makes 1.05 s after the first but only 0.55 s after the second.
    NotificationSystem::Publish(CollectEvent(any, {}));
    Seconds(0.45f);
    EXPECT_EQ(GameController::State(), S::Started);
    Seconds(0.1f);
    EXPECT_EQ(GameController::State(), S::GameOver);
    // Runs past the moment one second after the second find as well, so a second ending would show
    // in the match count or in the tally of GameOver states.
    Seconds(1.0f);
    EXPECT_EQ(Game::User().m_gameCount, 1);
    EXPECT_TRUE(Game::m_forceStartGame);
    int overs = 0;
    for (S s : log->states) overs += s == S::GameOver;
    EXPECT_EQ(overs, 1);
}

// Environments wrap around: with three of them, count 5 gives index 2 ("c") and count 9 index 0
// ("a"). Levels stop at the last one instead, so counts 5 and 9 both use area 22 and four
// opponents. An opponent number of 2.5 yields three dogs.
TEST_F(GameControllerTest, LevelAndEnvironmentFollowTheMatchCount) {
    GameData data = BuiltInGameData();
    data.m_environments = {
        {"a", "ga", {"Rock"}, "Fence"}, {"b", "gb", {"Rock"}, "Fence"}, {"c", "gc", {"Rock"}, "Fence"}};
    data.m_levels = {{"", 16, 2.0f}, {"", 18, 2.5f}, {"", 20, 3}, {"", 22, 4}};
    struct Case {
        int matchCount;
        std::string env;
        int area;
        size_t opponents;
    };
    const Case cases[] = {
        {0, "a", 16, 2}, {1, "b", 18, 3}, {2, "c", 20, 3}, {5, "c", 22, 4}, {9, "a", 22, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchCount);
        TearDown();
        SetUp();
        // Has to follow `SetUp`, which installs the built-in data, and precede `LoadMatch`, which
        // builds the scene from what is set.
        Game::SetData(data);
        LoadMatch(c.matchCount);
        GameController* gc = GameController::Instance();
        EXPECT_EQ(gc->CurrentEnvironment().m_name, c.env);
        EXPECT_EQ(GameController::AreaSize(), c.area);
        EXPECT_EQ(GameController::Opponents()->size(), c.opponents);
        EXPECT_EQ(Player::AllActivePlayers.size(), c.opponents + 1) << "trimmed dogs never enter the list";
        EXPECT_EQ(gc->m_groundTexture, "g" + c.env);
    }
}

TEST_F(GameControllerTest, RankingOrdersByScoreThenLatestDigThenIndex) {
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    const std::vector<Player*> all = ActivePlayers();
    ASSERT_GE(all.size(), 3u);
    Player* user = GameController::UserPlayer();
    Player* o1 = GameController::Opponents()->at(0).Get();
    Player* o2 = GameController::Opponents()->at(1).Get();
    struct Case {
        int s0, t0, s1, t1, s2, t2;
        std::vector<int> order;  // indices, leader first
    };
    // Each row gives score and dig time for the user's dog (index 0) and the first two opponents
    // (1 and 2). In the last row 5, 3 and 0 points order the dogs 2, 1, 0 whatever their dig
    // times.
    const Case cases[] = {
        {2, 100, 2, 200, 1, 300, {1, 0, 2}},  // tie on score: later dig first
        {2, 200, 2, 200, 1, 300, {0, 1, 2}},  // same second: lower index first
        {0, 0, 3, 10, 5, 5, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        PlayerDetectorTestAccess::SetScore(*user, c.s0, c.t0);
        PlayerDetectorTestAccess::SetScore(*o1, c.s1, c.t1);
        PlayerDetectorTestAccess::SetScore(*o2, c.s2, c.t2);
        // Further dogs are put at zero so they cannot come between the three under test; in the
        // row where the user also has 0 points at time 0, the lower index keeps the user ahead of
        // them.
        for (size_t i = 3; i < all.size(); ++i) PlayerDetectorTestAccess::SetScore(*all[i], 0, 0);
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(GameController::GetOrdinalPlayer(static_cast<int>(k))->Index(), c.order[k]);
        EXPECT_EQ(GameController::IsFirstPlayer(GameController::GetOrdinalPlayer(0)), true);
        EXPECT_EQ(GameController::DiffFirst(GameController::GetOrdinalPlayer(0)), 0);
    }
    // Valid ranks run from 0 to the number of dogs minus one; either side of that range gives
    // null.
    EXPECT_EQ(GameController::GetOrdinalPlayer(static_cast<int>(all.size())), nullptr);
    EXPECT_EQ(GameController::GetOrdinalPlayer(-1), nullptr);
    // The third dog still has 5 points from the last row, so raising this one to 4 does not change
    // the leader, and the user with 0 is 5 behind, not 4.
    PlayerDetectorTestAccess::SetScore(*o1, 4, 1);
    EXPECT_EQ(GameController::DiffFirst(user), 5) << "points behind the best of all dogs";
}

TEST_F(GameControllerTest, AllZeroScoresBookAFailThenTheUserHeadsTheList) {
    Game::SetData(SoloData());
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    Game::User().m_coefDifficulty = 0.3f;
    Seconds(2.1f);
    Player* user = GameController::UserPlayer();
    EXPECT_FALSE(GameController::IsFirstPlayer(user)) << "a score of 0 never leads a running match";
    // Together with the 2.1 s before, this outlasts the 2 s start plus the 40 s clock. The fail
    // then takes 0.5 off 0.3, which stops at 0.
    Seconds(41.0f);
    ASSERT_EQ(GameController::State(), S::GameOver);
    EXPECT_FLOAT_EQ(Game::User().m_coefDifficulty, 0.0f);
    EXPECT_TRUE(GameController::IsFirstPlayer(user));
}

TEST_F(GameControllerTest, WinRaisesDifficultyAndScoreCountsTwiceAsXp) {
    Game::SetData(SoloData());
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    Seconds(2.1f);
    // A win adds 0.2, so starting from 0.9 the result also shows the cap at 1.
    Game::User().m_coefDifficulty = 0.9f;
    PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 7, 10);
    Seconds(41.0f);
    ASSERT_EQ(GameController::State(), S::GameOver);
    EXPECT_FLOAT_EQ(Game::User().m_coefDifficulty, 1.0f);
    // 7 + 7 XP from level 1: 5 to reach level 2, then 9 of the 10 level 3 needs.
    EXPECT_EQ(Game::User().m_level, 2);
    EXPECT_EQ(Game::User().m_xp, 9);
}

// A win raises the difficulty by 0.2, a loss lowers it by 0.5, within 0..1: cases away from the
// clamp tell the two steps apart, cases at it pin the bounds.
TEST_F(GameControllerTest, DifficultyStepsUpOnAWinAndDownOnALossWithinZeroToOne) {
    struct Case {
        float before;
        bool win;
        float after;
    };
    const Case cases[] = {
        {0.8f, false, 0.3f}, {0.5f, false, 0.0f}, {0.3f, false, 0.0f},
        {0.3f, true, 0.5f},  {0.0f, true, 0.2f},  {0.9f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.win ? " won" : " lost"));
        TearDown();
        SetUp();
        Game::SetData(SoloData());
        LoadMatch(2);
        GameController::Instance()->StartGameCounter();
        Seconds(2.1f);
        Game::User().m_coefDifficulty = c.before;
        // Alone against bots that never score: any points win, none lose.
        if (c.win) PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 3, 10);
        Seconds(41.0f);
        ASSERT_EQ(GameController::State(), S::GameOver);
        EXPECT_EQ(GameController::Instance()->Won(), c.win);
        // Compared with a tolerance because 0.8f - 0.5f need not equal 0.3f exactly.
        EXPECT_NEAR(Game::User().m_coefDifficulty, c.after, 1e-6f);
    }
}

TEST_F(GameControllerTest, TutorialSendsItsAnalyticsInOrderAndSavesTheProfile) {
    fakes::FakeKits kits;
    fakes::AnsweredConsentStore(true);
    LoadMatch(0);  // the match flow starts the tutorial by itself
    backend->Step(1);
    ASSERT_EQ(GameController::State(), S::Started);
    PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 1, 1);
    NotificationSystem::Publish(CollectEvent(GameController::UserPlayer(), {}));
    // The tutorial's hints walk through their three other steps first, each read for a moment.
    Seconds(3 * TutorialHints::kReadSeconds + TutorialHints::kDigSeconds + 1.1f);
    ASSERT_EQ(GameController::State(), S::GameOver);
    // Records whose name starts with "Player Level:" are left out, so the comparison covers only
    // the order of the level and tutorial records.
    std::vector<std::string> names;
    for (const AnalyticsRecord& r : kits.analytics->records)
        if (r.name.rfind("Player Level:", 0) != 0) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Level 0", "Tutorial:Step1:Start", "Tutorial:Step1:Complete",
                                               "Level 1"}));
    // Reads the unfiltered list: the very last record sent must be the completion, carrying the
    // one point set above.
    EXPECT_EQ(kits.analytics->records.back().status, ProgressionStatus::Complete);
    EXPECT_EQ(kits.analytics->records.back().score, 1);
    // `SetUp` deletes this directory first, so the file can only come from this run.
    EXPECT_TRUE(std::filesystem::exists(dir / "user.dat")) << "the match end saves the profile";
}

// No match is loaded here: the fixture's world exists but holds no game scene, hence no
// controller.
TEST_F(GameControllerTest, AccessorsWithoutAControllerAnswerSafeDefaults) {
    EXPECT_EQ(GameController::State(), S::Menu);
    EXPECT_FALSE(GameController::IsGameStarted());
    EXPECT_FALSE(GameController::IsGameOver());
    EXPECT_EQ(GameController::UserPlayer(), nullptr);
    EXPECT_EQ(GameController::Opponents(), nullptr);
    EXPECT_EQ(GameController::PreviousLevel(), 0);
    GameController::ForceStartGame();  // must not crash
}

// The end effects come on in the frame that brings the clock to 0.25 s or below, not before.
TEST_F(GameControllerTest, EndEffectsSwitchOnAtAQuarterSecondLeft) {
    LoadMatch(2);
    GameController::Instance()->StartGameCounter();
    Seconds(2.1f);
    ASSERT_EQ(GameController::State(), S::Started);
    const auto& fx = GameController::Instance()->m_fxEnd;
    ASSERT_FALSE(fx.empty());
    // `anyOn` and `allOn` are checked against the same condition, so the effects must switch
    // together: a frame with only some of them on fails one of the two. A dead reference counts as
    // not on, which makes `allOn` false.
    auto anyOn = [&] {
        for (const auto& ref : fx)
            if (ref.Get() && ref->ActiveSelf()) return true;
        return false;
    };
    auto allOn = [&] {
        for (const auto& ref : fx)
            if (!ref.Get() || !ref->ActiveSelf()) return false;
        return true;
    };
    while (GameController::TimeRemaining() > 0.4f) backend->Step(1);
    EXPECT_FALSE(anyOn());
    int frames = 0;
    // About 24 frames remain from 0.4 s, so the limit of 60 only stops the loop if the match never
    // ends. The state is tested before the step, so the frame that ends the match is checked too.
    while (GameController::State() == S::Started && frames++ < 60) {
        backend->Step(1);
        const float left = GameController::TimeRemaining();
        EXPECT_EQ(allOn(), left <= 0.25f) << left;
        EXPECT_EQ(anyOn(), left <= 0.25f) << left;
    }
    EXPECT_EQ(GameController::State(), S::GameOver);
}

// The ranking screen animates from the level and XP the profile had when the match began.
TEST_F(GameControllerTest, PreviousLevelAndXpAreTakenWhenTheMatchIsLoaded) {
    Game::User().m_level = 4;
    Game::User().m_xp = 7;
    LoadMatch(2);
    EXPECT_EQ(GameController::PreviousLevel(), 0) << "nothing taken before the start";
    // The level and XP are taken by the start or the one frame after it, not by `LoadMatch`: the
    // accessor still read 0 just above.
    GameController::Instance()->StartGameCounter();
    backend->Step(1);
    EXPECT_EQ(GameController::PreviousLevel(), 4);
    EXPECT_EQ(GameController::PreviousXp(), 7);
    Game::User().m_xp = 9;  // changes during the match do not move them
    // Six points count twice as XP, so 12 are added to the 9 at the end of the match.
    PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 6, 1);
    Seconds(43.0f);
    ASSERT_EQ(GameController::State(), S::GameOver);
    EXPECT_EQ(Game::User().m_level, 5) << "9 + 12 XP crosses level 5";
    EXPECT_EQ(GameController::PreviousLevel(), 4);
    EXPECT_EQ(GameController::PreviousXp(), 7);
}

}  // namespace
}  // namespace Tarvo
