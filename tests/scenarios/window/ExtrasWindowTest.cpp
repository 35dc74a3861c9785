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
#include "game/localisation/LanguageManager.h"
#include "game/match/GameController.h"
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
    // A player at level 4 who has not been asked yet: the like question, then a level gained
    // while the answer reloads the scene, and the rating request at that level above.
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
    bool levelGained = false;

    engine::DesktopOptions desktop;
    windowplay::ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        if (downAt >= 0 && p_frame >= downAt + 2 && steps[at - 1].button) {
            engine::Input::SetPointer(false, engine::Input::PointerPosition());
            downAt = -1;
        }
        if (p_frame > 60 * 90 || done) return false;
        if (ReviewController* review = world->FindComponent<ReviewController>();
            !levelGained && review && review->Answered() && review->AskLike()) {
            Game::User().m_level += 1;
            levelGained = true;
        }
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
    EXPECT_EQ(Game::User().m_askLike, 8) << "liked at level 4 (5), then declined the rating at 5 (+3)";
    EXPECT_EQ(storeLog.Requests(), 0) << "the rating was declined";
    roll.ExpectWritten({"review-like", "review-rate", "admin-panel", "minigame-intro", "minigame",
                        "minigame-result", "home-after-minigame"});
    std::printf("mini-game goals in the window run: %d\n", goalsSeen);
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

// A launch over a profile that cannot be read: the card naming the kept copy, over the tutorial;
// then, in the next launch's regular match, the pause card and its 3-2-1.
TEST(ExtrasWindow, DamagedProfileCardAndThePauseCard) {
    char name[] = "/tmp/snout_cards_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = windowplay::ShotsDir().empty() ? work : windowplay::ShotsDir();
    std::filesystem::create_directories(shots);
    windowplay::ShotRoll roll{shots};
    const std::pair<SystemLanguage, std::string> languages[] = {
        {SystemLanguage::English, ""}, {SystemLanguage::German, "-de"}, {SystemLanguage::Japanese, "-ja"}};
    for (int run = 0; run < 6; ++run) {
        const int part = run % 2;
        const auto& [language, suffix] = languages[run / 2];
        SCOPED_TRACE((part == 0 ? "damaged profile" : "pause") + suffix);
        snout_test::ResetProcessState();
        LanguageManager::SetLanguage(language);
        engine::Device::SetStorageDir(work + "/data" + std::to_string(run));
        std::filesystem::create_directories(work + "/data" + std::to_string(run));
        if (part == 0) {
            std::ofstream(Game::UserPath(), std::ios::binary) << "not a profile";
        } else {
            Game::User().m_gameCount = 3;
            ASSERT_TRUE(Game::SaveUser());
            Game::m_forceStartGame = true;
        }
        std::ofstream(engine::Device::StorageDir() + "/" + ConsentFile::kFileName, std::ios::binary)
            << ConsentFile::Serialize({true, true, true});
        engine::Random::InitState(5);
        auto world = windowplay::GameWorld(SceneOptions{});
        int step = 0, since = -1;
        engine::DesktopOptions desktop;
        windowplay::ShotsSize(desktop.width, desktop.height);
        desktop.fixedStep = true;
        auto key = [](engine::Key p_key, bool p_down) { engine::Input::SetKey(p_key, p_down); };
        desktop.beforeFrame = [&](int p_frame) {
            if (p_frame > 60 * 40) return false;
            if (part == 0) {
                engine::UIButton* ok = Tapper::Find("KeptCopyOk");
                if (since < 0 && (!ok || SceneSystem::Instance()->Fading())) return true;
                if (since < 0) since = p_frame;
                if (p_frame == since + 40) roll.Take("profile-damaged" + suffix);
                if (p_frame == since + 44) key(engine::Key::Enter, true);
                if (p_frame == since + 46) key(engine::Key::Enter, false);
                if (p_frame == since + 50) {
                    // OK closed it.
                    step = world->Find("KeptCopyCard") ? 0 : 1;
                    return false;
                }
                return true;
            }
            if (GameController::State() != GameState::Started && step == 0) return true;
            if (since < 0) since = p_frame;
            const int t = p_frame - since;
            if (t == 60) key(engine::Key::Escape, true);
            if (t == 62) key(engine::Key::Escape, false);
            if (t == 100) roll.Take("pause-card" + suffix);
            if (t == 104) key(engine::Key::Enter, true);
            if (t == 106) key(engine::Key::Enter, false);
            if (t == 130) roll.Take("pause-countdown" + suffix);
            if (t == 140) {
                step = 1;
                return false;
            }
            return true;
        };
        desktop.renderFrame = [&](int) { return true; };
        desktop.captureFrame = [&](int) { return roll.Capture(); };
        ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);
        EXPECT_EQ(step, 1);
        world.reset();
    }
    roll.ExpectWritten(
        {"profile-damaged", "pause-card", "pause-countdown", "profile-damaged-de", "pause-card-ja"});
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo
