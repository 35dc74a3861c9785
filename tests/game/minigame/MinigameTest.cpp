// The mini-game: its best-score file read with suspicion, and the round itself played through
// the scene (goals, the clock's end, the best kept in the file, again and home).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/minigame/BestScore.h"
#include "game/minigame/Minigame.h"
#include "game/minigame/MinigameScene.h"
#include "tests/game/menus/SceneStartFixture.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;

// The text of a best-score file and the number Parse must give for it. A refused text expects 0,
// the same as a stored zero, so callers get no separate error value.
struct ParseCase {
    const char* text;
    int best;
};

TEST(BestScoreTest, OnlyAPlainNumberReadsAsABestScore) {
    // White space around the digits is allowed, inside them it is not, and leading zeros stay
    // decimal (0042 is 42, not octal). 9999 reads as it is, while 10000 gives 0 rather than being
    // cut down to the limit. The byte order mark and its 5 are two literals because a hex escape
    // takes in every hex digit after it, so a 5 right behind BF would join the escape.
    const ParseCase cases[] = {
        {"12\n", 12},
        {"0\n", 0},
        {"  7 \r\n", 7},
        {"9999", 9999},
        {"0042", 42},
        {"", 0},
        {"\n", 0},
        {"abc", 0},
        {"-3", 0},
        {"+3", 0},
        {"12a", 0},
        {"1 2", 0},
        {"10000", 0},
        {"99999999999999999999", 0},
        {"3.5", 0},
        {"0x10", 0},
        {"\xEF\xBB\xBF"
         "5",
         0},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(BestScore::Parse(c.text), c.best) << '"' << c.text << '"';
    // The explicit length of 2 makes the NUL part of the text; a plain C string would end before
    // it and read as 5.
    EXPECT_EQ(BestScore::Parse(std::string_view("5\0", 2)), 0) << "a NUL byte";
    for (int best : {0, 1, 37, BestScore::kMaxBestScore})
        EXPECT_EQ(BestScore::Parse(BestScore::Format(best)), best) << best;
    EXPECT_EQ(BestScore::Parse(BestScore::Format(-4)), 0);
    // Parse answers 0 above the limit, so getting the maximum back shows that Format cut 123456
    // down before writing it.
    EXPECT_EQ(BestScore::Parse(BestScore::Format(123456)), BestScore::kMaxBestScore);
}

class BestScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        // The process id and the test name keep runs side by side out of each other's folder; the
        // removal below clears what an earlier run with the same id left.
        dir = fs::temp_directory_path() / ("snout-best-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // BestScore::Path follows the storage folder, so this must be set before Write, Load or
        // Save is used.
        engine::Device::SetStorageDir(dir.string());
    }
    void TearDown() override {
        snout_test::ResetProcessState();
        fs::remove_all(dir);
    }
    void Write(const std::string& p_content) {
        // Binary mode keeps line ends exactly as given. The temporary stream closes at the end of
        // the statement, so the content is in the file before the next Load.
        std::ofstream(BestScore::Path(), std::ios::binary) << p_content;
    }
    fs::path dir;
};

TEST_F(BestScoreFileTest, MissingGarbageOrOddFilesReadAsZeroAndAValidOneAsItsNumber) {
    EXPECT_EQ(BestScore::Path(), (dir / "minigame.best").string()) << "beside the profile";
    EXPECT_EQ(BestScore::Load(), 0) << "missing";
    Write("not a number\n");
    EXPECT_EQ(BestScore::Load(), 0);
    // One byte over the size limit, and all digits. Parse would turn so long a number into 0 as
    // well, so the result alone proves nothing about the size check; the captured log line does.
    Write(std::string(BestScore::kMaxFileBytes + 1, '1'));
    {
        engine::log::Capture log;
        EXPECT_EQ(BestScore::Load(), 0) << "too large";
        EXPECT_EQ(log.Count("too large"), 1);
    }
    Write("23\n");
    EXPECT_EQ(BestScore::Load(), 23);
    fs::remove(BestScore::Path());
    // The file has to go first, since a folder cannot be created over it. A folder at this path
    // makes both reading and writing fail.
    fs::create_directories(BestScore::Path());
    EXPECT_EQ(BestScore::Load(), 0) << "a folder in its place";
    EXPECT_FALSE(BestScore::Save(5)) << "and it cannot be replaced";
    fs::remove_all(BestScore::Path());
    ASSERT_TRUE(BestScore::Save(8));
    EXPECT_EQ(BestScore::Load(), 8);
}

class MinigameTest : public SceneStartFixture {
protected:
    // Opens the mini-game from the home screen of a played profile.
    void Open() {
        UserData user;
        user.m_gameCount = 4;
        Launch(user);
        // Counted before the load is asked for, because AwaitReload waits for the count to rise
        // above this number.
        const int loads = world->SceneLoadCount();
        SceneSystem::Load(kMinigameScene);
        AwaitReload(loads);
        ASSERT_EQ(world->ActiveSceneName(), kMinigameScene);
        ASSERT_NE(Game(), nullptr);
    }
    // Shares its name with the Game that holds the profile. Lookup before :: ignores functions, so
    // Game::User() in these tests still means the profile, while Game() means the running round.
    MinigameController* Game() { return MinigameController::Instance(); }
    engine::RigidBody& BallBody() { return *Game()->m_ball.Get(); }
    // False both for an object that is missing and for one that is there but hidden, itself or
    // through a parent.
    bool Shown(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        return go && go->ActiveInHierarchy();
    }
};

TEST_F(MinigameTest, AGoalScoresAndPutsTheBallBackOnTheField) {
    Open();
    EXPECT_EQ(Game()->State(), GameState::Started);
    EXPECT_EQ(Game()->Score(), 0);
    EXPECT_FALSE(Game()->InGoal({0, 0, 0}));
    EXPECT_FALSE(Game()->InGoal({3.5f, 0, 9}));  // beside the mouth, behind the fence
    EXPECT_FALSE(Game()->InGoal({0, 0, 8.2f}));  // on the line, not over it
    // The second pass shows that a ball put back after a goal can score again, and that one goal
    // counts once.
    for (int goal = 1; goal <= 2; ++goal) {
        // From z 7.2 at 6 units a second the ball needs about a sixth of a second to pass the line
        // near 8.2, well before the wait runs out.
        BallBody().Teleport({0.5f, 0, 7.2f});
        BallBody().m_velocity = {0, 0, 6};  // rolling in
        ASSERT_TRUE(backend->RunUntil([&] { return Game()->Score() == goal; }, 120)) << goal;
        backend->Step(1);
        const engine::Vec3 at = BallBody().transform().Position();
        EXPECT_LT(at.z, 3.0f) << "back on the field, away from the goal";
        EXPECT_LE(std::fabs(at.x), 8.0f);
    }
    // A ball against the fence beside the goal is no goal.
    BallBody().Teleport({-5, 0, 7.4f});
    // Unhindered, a second at this speed would carry the ball from z 7.4 to 15.4, so ending below
    // 8 means that the fence stopped it.
    BallBody().m_velocity = {0, 0, 8};
    Seconds(1);
    EXPECT_EQ(Game()->Score(), 2);
    EXPECT_LT(BallBody().transform().Position().z, 8.0f) << "the fence holds it";
}

TEST_F(MinigameTest, TheDogRunsOnTheJoystickAndPushesTheBall) {
    Open();
    Player* dog = Game()->m_player.Get();
    ASSERT_NE(dog, nullptr);
    const engine::Vec3 start = dog->transform().Position();
    // A finger down low on the screen, dragged up: the dog heads for the far side.
    int w, h;
    engine::UIEventSystem::Current()->ScreenSize(w, h);
    const engine::Vec2 down{w * 0.5f, h * 0.2f};
    // The press gets a frame of its own, so the joystick has a starting point before the finger
    // moves. Screen y grows upwards here: adding 150 drags towards the top.
    engine::Input::SetPointer(true, down);
    backend->Step(1);
    engine::Input::SetPointer(true, down + engine::Vec2{0, 150});
    Seconds(1.5f);
    EXPECT_GT(dog->transform().Position().z, start.z + 3) << "north, towards the ball and the goal";
    EXPECT_GT(BallBody().transform().Position().z, 0.5f) << "the ball was pushed along";
    engine::Input::SetPointer(false, down);
    backend->Step(1);
}

TEST_F(MinigameTest, TheClockEndsTheRoundAndABetterScoreIsKeptInItsFile) {
    std::filesystem::create_directories(dir);
    // Written before the scene opens, because the round is expected to show the stored best from
    // its start.
    std::ofstream(dir / BestScore::kFileName) << "2\n";
    Open();
    EXPECT_EQ(Game()->Best(), 2);
    EXPECT_EQ(Game()->m_bestText->m_text, "Best: 2");
    EXPECT_TRUE(Shown("MinigameIntro"));
    Seconds(3.5f);
    EXPECT_FALSE(Shown("MinigameIntro")) << "the rule shows for the first seconds";
    for (int i = 0; i < 3; ++i) {
        // z 8.8 is already past the line, so a resting ball scores too. Two frames let the goal
        // count and the ball return before the next placement.
        BallBody().Teleport({0, 0, 8.8f});
        backend->Step(2);
    }
    ASSERT_EQ(Game()->Score(), 3);
    EXPECT_EQ(Game()->m_scoreText->m_text, "Goals: 3");
    EXPECT_FALSE(Shown("MinigameResult"));
    // 3.5 seconds have already run, so this wait ends at least half a second after the clock does.
    Seconds(MinigameController::kRoundSeconds - 3);
    ASSERT_EQ(Game()->State(), GameState::GameOver);
    EXPECT_TRUE(Shown("MinigameResult"));
    EXPECT_TRUE(Shown("ResultNewBest"));
    EXPECT_EQ(Game()->m_timeText->m_text, "0");
    EXPECT_EQ(BestScore::Load(), 3);
    const UserData before = Game::User();
    EXPECT_EQ(Saved().m_gameCount, before.m_gameCount) << "the profile plays no part";

    // A second, poorer round keeps the best.
    Tap("MinigameAgain");
    // Again restarts the round inside the same scene, so no reload is awaited, unlike the way home
    // below.
    EXPECT_EQ(Game()->State(), GameState::Started);
    EXPECT_EQ(Game()->Score(), 0);
    EXPECT_FALSE(Shown("MinigameResult"));
    BallBody().Teleport({0, 0, 8.8f});
    backend->Step(2);
    // Ends the round at once instead of waiting for the clock; 1 goal stays below the stored 3.
    Game()->EndRound();
    EXPECT_EQ(Game()->Score(), 1);
    EXPECT_FALSE(Shown("ResultNewBest"));
    EXPECT_EQ(Game()->m_resultBest->m_text, "Best: 3");
    EXPECT_EQ(BestScore::Load(), 3);

    const int loads = world->SceneLoadCount();
    Tap("MinigameHome");
    AwaitReload(loads);
    EXPECT_EQ(world->ActiveSceneName(), "SceneGame");
    EXPECT_TRUE(Menu().HomeReady());
}

// The goal's box as the camera at rest draws it, in window pixels from the top left: the walls of
// its sides and back net, up to the crossbar a little above them.
engine::UIRectPx GoalOnScreen(engine::World& p_world, int p_w, int p_h) {
    engine::Camera* camera = engine::Camera::Main(p_world);
    if (!camera) return {};
    std::vector<engine::BoxCollider*> walls;
    p_world.FindComponents(walls);
    // The limits start inside out, so the first corner sets all four. If no wall matches, right
    // stays below left and the empty rectangle is returned.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (engine::BoxCollider* wall : walls) {
        const std::string& name = wall->gameObject().Name();
        if (name != "GoalSide" && name != "GoalBack") continue;
        // Centre and size are used along the world axes with no rotation or scale, so the result
        // holds for goal walls that have neither.
        const engine::Vec3 at = wall->transform().Position() + wall->Center();
        const engine::Vec3 half = wall->Size() * 0.5f;
        // Each bit of the counter picks a side on one axis: corner 5 (binary 101) is +x, -y, +z.
        // Only the upper corners get the extra 0.15 for the crossbar.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 p{at.x + ((corner & 1) ? half.x : -half.x),
                                 at.y + ((corner & 2) ? half.y + 0.15f : -half.y),
                                 at.z + ((corner & 4) ? half.z : -half.z)};
            const engine::Vec3 s = camera->WorldToScreenPoint(p, p_w, p_h);
            left = std::min(left, s.x);
            right = std::max(right, s.x);
            // Screen points count y from the bottom and UI rectangles from the top, hence the
            // flip: 1000 in a window 1280 high becomes 280.
            top = std::min(top, p_h - s.y);
            bottom = std::max(bottom, p_h - s.y);
        }
    }
    if (right < left) return {};
    return {left, top, right - left, bottom - top};
}

bool Overlap(const engine::UIRectPx& p_a, const engine::UIRectPx& p_b) {
    // Strict comparisons: rectangles that only share an edge, such as 0 to 10 and 10 to 20, do not
    // overlap.
    return p_a.x < p_b.x + p_b.width && p_b.x < p_a.x + p_a.width && p_a.y < p_b.y + p_b.height &&
           p_b.y < p_a.y + p_a.height;
}

// The pills along the top stay off the goal the player aims at, upright, sideways and on a
// desktop window, with the camera settled behind the dog at the kick-off spot.
TEST_F(MinigameTest, TheTopPillsLeaveTheGoalInSight) {
    const struct { int w, h; } sizes[] = {{720, 1280}, {1688, 780}, {1920, 1080}};
    Open();
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        engine::Device::SetScreenSize(size.w, size.h);
        // Gives the camera time to settle for the new window shape before the goal is measured.
        Seconds(2);
        engine::UIDrawList list;
        // Built for this window size before ScreenRect is read below; the list itself is not
        // examined.
        engine::BuildUIDrawList(*world, size.w, size.h, list);
        const engine::UIRectPx goal = GoalOnScreen(*world, size.w, size.h);
        // Also stops the test when GoalOnScreen came back empty, since an empty goal could let the
        // pill checks pass without meaning.
        ASSERT_GT(goal.width, size.w * 0.05f) << "the goal is in the picture";
        EXPECT_GE(goal.y, 0.0f) << "and its top is not cut off";
        for (const char* pill : {"MinigameScore", "MinigameClock", "MinigameBest", "MinigameHomeCorner"}) {
            SCOPED_TRACE(pill);
            const engine::UIRectPx r = world->Find(pill)->GetComponent<engine::UIRect>()->ScreenRect();
            // A pill without any width could miss the goal trivially, so it must have a size
            // before the overlap counts.
            EXPECT_GT(r.width, 0.0f);
            EXPECT_FALSE(Overlap(r, goal))
                << "pill " << r.x << "," << r.y << " " << r.width << "x" << r.height << "; goal " << goal.x
                << "," << goal.y << " " << goal.width << "x" << goal.height;
        }
    }
    // The size was set on the device, not on this test's world, so it is put back here.
    engine::Device::Reset();
}

TEST_F(MinigameTest, ADamagedBestScoreFileStartsFromZero) {
    std::filesystem::create_directories(dir);
    // Bytes that are no number must neither keep the scene from opening nor reach the label, which
    // shows 0 as it would for a refused text.
    std::ofstream(dir / BestScore::kFileName) << "\x89PNG garbage";
    Open();
    EXPECT_EQ(Game()->Best(), 0);
    EXPECT_EQ(Game()->m_bestText->m_text, "Best: 0");
}

}  // namespace
}  // namespace Tarvo
