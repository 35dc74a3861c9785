// The rating prompt, the developer panel and the mini-game in the game's own window, reached by
// taps as a player with --admin would: the like question, then the rating request, then the panel
// on the home screen, the mini-game with its rule shown, the dog pushing the ball, the end of a
// round, and back home.
//
// It keeps their pictures in a temporary folder, or in $SNOUT_SHOTS_DIR (scripts/screenshots) at
// $SNOUT_SHOTS_SIZE.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/MenuController.h"
#include "game/flow/Scenes.h"
#include "game/menus/ReviewController.h"
#include "game/minigame/Minigame.h"
#include "game/platform/Kits.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/ConsentFile.h"
#include "game/progression/Game.h"
#include "tests/scenarios/window/WindowPlay.h"
#include "tests/support/ProcessState.h"

// The leak checker's settings for Mesa's threads are the loop test's (same binary).

namespace Tarvo {
namespace {

using windowplay::Tapper;

TEST(ExtrasWindow, RatingPromptDeveloperPanelAndMinigameByTaps) {
    char name[] = "/tmp/snout_extras_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = windowplay::ShotsDir().empty() ? work : windowplay::ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    // A player at level 4 who has not been asked yet: the like question, and after a yes the
    // rating request at once.
    Game::User().m_gameCount = 6;
    Game::User().m_level = 4;
    Game::User().m_xp = 5;
    ASSERT_TRUE(Game::SaveUser());
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(5);
    auto store = std::make_unique<LogStoreReviewKit>();
    const LogStoreReviewKit& storeLog = *store;
    Kits::SetStoreReview(std::move(store));

    SceneOptions scene;
    scene.admin = true;
    auto world = windowplay::GameWorld(scene);

    // Each step: wait for its button to settle, take its picture (if any), tap it.
    struct Step {
        const char* button;
        const char* shot;
    };
    const Step steps[] = {
        {"ReviewLikeYes", "review-like"},
        {"ReviewRateNo", "review-rate"},
        {"AdminMinigame", "admin-panel"},
        {nullptr, nullptr},  // the mini-game: steer, picture, end the round
        {"MinigameHome", "minigame-result"},
        {"PlayButton", "home-after-minigame"},
    };
    size_t at = 0;
    windowplay::ShotRoll roll{shots};
    int settledSince = -1, shotAt = -1, downAt = -1, minigameFrom = -1;
    int goalsSeen = 0;
    bool done = false;

    engine::DesktopOptions desktop;
    windowplay::ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        if (downAt >= 0 && p_frame >= downAt + 2 && steps[at - 1].button) {
            engine::Input::SetPointer(false, engine::Input::PointerPosition());
            downAt = -1;
        }
        if (p_frame > 60 * 90 || done) return false;
        const Step& step = steps[at];
        if (!step.button) {
            // The mini-game: the rule over the first second, then a finger drags up from low on the
            // screen and the dog runs the ball towards the goal.
            MinigameController* game = MinigameController::Instance();
            if (!game || SceneSystem::Instance()->Fading()) return true;
            if (minigameFrom < 0) minigameFrom = p_frame;
            const int t = p_frame - minigameFrom;
            const engine::Vec2 down{desktop.width * 0.5f, desktop.height * 0.18f};
            if (t == 50) roll.Take("minigame-intro");
            if (t == 60) engine::Input::SetPointer(true, down);
            if (t > 60 && t < 300)
                engine::Input::SetPointer(true, down + engine::Vec2{0, desktop.height * 0.08f});
            if (t == 150) roll.Take("minigame");
            if (t == 300) engine::Input::SetPointer(false, down);
            if (t == 320) {
                goalsSeen = game->Score();
                game->EndRound();
                ++at;
                settledSince = -1;
            }
            return true;
        }
        engine::UIButton* button = Tapper::Find(step.button);
        if (!button || SceneSystem::Instance()->Fading()) {
            settledSince = -1;
            return true;
        }
        if (settledSince < 0) settledSince = p_frame;
        if (p_frame - settledSince < 40 || downAt >= 0) return true;
        if (step.shot && shotAt < 0) {
            roll.Take(step.shot);
            shotAt = p_frame;
            return true;
        }
        if (p_frame <= shotAt + 2) return true;
        if (std::string(step.button) == "PlayButton") {
            done = true;
            return false;
        }
        engine::Input::SetPointer(true, Tapper::Middle(*button));
        downAt = p_frame;
        shotAt = -1;
        settledSince = -1;
        ++at;
        return true;
    };
    desktop.renderFrame = [&](int) { return true; };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    EXPECT_TRUE(done) << "stopped before step " << at;
    EXPECT_TRUE(Game::User().m_like);
    EXPECT_TRUE(Game::User().m_review);
    EXPECT_EQ(Game::User().m_askLike, 7) << "3, liked (+1), then declined the rating (+3)";
    EXPECT_EQ(storeLog.Requests(), 0) << "the rating was declined";
    roll.ExpectWritten({"review-like", "review-rate", "admin-panel", "minigame-intro", "minigame",
                        "minigame-result", "home-after-minigame"});
    std::printf("mini-game goals in the window run: %d\n", goalsSeen);
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo
