// Replays in the game's own window: a match played there in attract mode leaves its replay and its
// history line in the storage folder, and the replay, played without a window, gives the line
// again; a replay in the window runs at the speed its controls ask for. The viewer's picture at 2x
// is kept (in a temporary folder, or in $SNOUT_SHOTS_DIR for scripts/screenshots).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Replay.h"
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/match/GameController.h"
#include "game/platform/Kits.h"
#include "tests/scenarios/window/WindowPlay.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

const char* const kMatchFields[] = {"dogs",        "ranking",  "states",     "duration",       "decorations",
                                    "won",         "xpGained", "clock",      "opponentScores", "levelIndex",
                                    "environment", "stuck",    "insideFence"};

std::string MakeWork() {
    char name[] = "/tmp/snout_replay_window_XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    return name;
}

// Plays the first match of a fresh profile in attract mode, as `snoutfield --demo` does, and
// returns its kept replay. With p_watched, the ranking offers "Watch again": the walk then waits for
// the button, presses it and keeps the path the button handed on there.
std::string PlayDemoMatch(const std::string& p_data, nlohmann::json& p_line,
                          std::string* p_watched = nullptr) {
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(p_data);
    engine::Random::InitState(5);
    SceneOptions scene;
    scene.autoStart = true;
    scene.scriptedPilot = true;
    std::string kept;
    {
        auto world = std::make_unique<engine::World>();
        engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
        world->AddSubsystem(std::make_unique<engine::SceneRenderer>(*world));
        world->AddSubsystem(std::make_unique<engine::UIRenderer>(*world));
        RegisterGameContent(*world, scene);
        std::function<void(const std::string&)> watch;
        if (p_watched) watch = [p_watched](const std::string& p_path) { *p_watched = p_path; };
        WindowReplays replays(*world, RecordSetup{scene, std::nullopt, 5, SNOUT_VERSION}, watch);
        bool pressed = false;
        engine::Vec2 lastAt{-1, -1};
        int restingFor = 0;
        windowplay::Tapper tap;
        world->LoadSceneNow("SceneBoot");
        engine::DesktopOptions desktop;
        windowplay::ShotsSize(desktop.width, desktop.height);
        desktop.fixedStep = true;
        desktop.renderFrame = [](int p_frame) { return p_frame % 120 == 0; };  // only a few are looked at
        desktop.beforeFrame = [&](int p_frame) {
            tap.Update(p_frame);
            if (p_frame >= 60 * 300) return false;
            if (replays.LastPath().empty()) return true;
            if (kept.empty()) kept = replays.LastPath();  // the first match's
            if (!p_watched) return false;
            if (pressed) return p_watched->empty();  // until the tap has come through
            // The ranking slides in: the button is tapped once it has come to rest.
            if (engine::UIButton* again = windowplay::Tapper::Find("WatchAgainButton")) {
                const engine::Vec2 at = windowplay::Tapper::Middle(*again);
                restingFor = at.x == lastAt.x && at.y == lastAt.y ? restingFor + 1 : 0;
                lastAt = at;
                if (restingFor >= 10) {
                    tap.Press(*again, p_frame);
                    pressed = true;
                }
            }
            return true;
        };
        EXPECT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);
        if (p_watched) {
            EXPECT_EQ(*p_watched, replays.LastPath()) << "Watch again plays the match just kept";
        }
    }
    std::ifstream history(p_data + "/history.jsonl");
    std::string line;
    EXPECT_TRUE(std::getline(history, line)) << "a history line";
    if (!line.empty()) p_line = nlohmann::json::parse(line);
    return kept;
}

TEST(ReplayWindow, AWindowMatchLeavesAReplayThatGivesItsLineAgain) {
    const std::string work = MakeWork();
    nlohmann::json line;
    std::string watched;
    const std::string path = PlayDemoMatch(work + "/data", line, &watched);
    ASSERT_FALSE(path.empty()) << "the finished match was kept";
    EXPECT_FALSE(watched.empty()) << "the ranking offered Watch again";
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(work + "/data/replays"));
    EXPECT_TRUE(std::filesystem::exists(work + "/data/replays/best-level-0.replay")) << "the level's best";

    ReplayFile replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(path, SNOUT_VERSION, replay, error)) << error;
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/scratch");
    std::ostringstream out;
    ASSERT_EQ(PlayReplayHeadless(replay, out), 0);
    const nlohmann::json replayed = nlohmann::json::parse(out.str());
    for (const char* field : kMatchFields) EXPECT_EQ(replayed[field], line[field]) << field;
    snout_test::ResetProcessState();
    std::filesystem::remove_all(work);
}

TEST(ReplayWindow, TheViewerPlaysAtTheSpeedItsControlsAsk) {
    const std::string work = MakeWork();
    const std::string shots = windowplay::ShotsDir().empty() ? work : windowplay::ShotsDir();
    std::filesystem::create_directories(shots);
    nlohmann::json line;
    const std::string path = PlayDemoMatch(work + "/data", line);
    ASSERT_FALSE(path.empty());
    ReplayFile replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(path, SNOUT_VERSION, replay, error)) << error;

    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/scratch");
    auto world = std::make_unique<engine::World>();
    engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
    world->AddSubsystem(std::make_unique<engine::SceneRenderer>(*world));
    world->AddSubsystem(std::make_unique<engine::BlurPass>(*world));
    world->AddSubsystem(std::make_unique<engine::UIRenderer>(*world));
    ReplayPlayer player(*world, replay, true);
    ReplayControls controls(player);
    windowplay::ShotRoll roll{shots};
    engine::DesktopOptions desktop;
    windowplay::ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    int tappedAt = -1;
    size_t positionAtTap = 0;
    bool advancedTwice = false;
    desktop.beforeFrame = [&](int p_frame) {
        // Into the match, a tap on 2x (the player's own pointer: the match never sees it).
        if (tappedAt < 0 && player.Started() && GameController::State() == GameState::Started) {
            engine::Input::SetPointer(true, controls.Middle(ReplayControls::Action::Speed2));
            tappedAt = p_frame;
            positionAtTap = player.Position();
        } else if (tappedAt >= 0 && p_frame == tappedAt + 1) {
            engine::Input::SetPointer(false, controls.Middle(ReplayControls::Action::Speed2));
        } else if (tappedAt >= 0 && p_frame == tappedAt + 21) {
            // The tap's frame ran two steps already: 21 frames at 2x.
            advancedTwice = player.Position() - positionAtTap == 42;
            roll.Take("replay-2x");
        }
        return tappedAt < 0 ? p_frame < 60 * 120 : p_frame < tappedAt + 24;
    };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);
    EXPECT_GE(tappedAt, 0) << "the replay reached its middle";
    EXPECT_EQ(player.speed, 2);
    EXPECT_TRUE(advancedTwice) << "two recorded steps a frame";
    roll.ExpectWritten({"replay-2x"});
    snout_test::ResetProcessState();
    if (windowplay::ShotsDir().empty()) std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace Tarvo
