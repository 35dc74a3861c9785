// The tutorial's lesson in the game's own window: a new player's dog stands still while the test
// lays a treasure where each hint becomes true (a faint scent, then one straight ahead, then one
// right behind the dog), and the panel changes as it should; with the treasure behind, the blue arrow
// on the ground points at it. The pictures go to a temporary folder, or to $SNOUT_SHOTS_DIR
// (scripts/screenshots) at $SNOUT_SHOTS_SIZE: tutorial-move, tutorial-sniff, tutorial-nose and
// tutorial-dig-cue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/dog/DigCue.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerMove.h"
#include "game/flow/Scenes.h"
#include "game/hud/TutorialHints.h"
#include "game/match/GameController.h"
#include "game/privacy/ConsentFile.h"
#include "game/progression/Game.h"
#include "game/treasure/TreasureController.h"
#include "tests/scenarios/window/WindowPlay.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

using Step = TutorialHints::Step;

// Treasure 0 p_d units from the user's nose, p_a degrees off its facing; the others out of reach.
void Lay(Player& p_user, float p_d, float p_a) {
    const auto& list = TreasureController::List();
    if (list.empty()) return;
    for (size_t i = 1; i < list.size(); ++i) list[i]->transform().SetPosition({0, -100, 0});
    engine::Vec3 nose = p_user.m_playerDetector()->m_detector->transform().Position();
    engine::Vec3 forward = p_user.m_playerMove()->Facing().Forward();
    list[0]->transform().SetPosition(nose + (engine::Quat::Yaw(p_a) * forward) * p_d);
}

TEST(TutorialWindow, HintsAndTheDigCueAsANewPlayerSeesThem) {
    char name[] = "/tmp/snout_tutorial_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = windowplay::ShotsDir().empty() ? work : windowplay::ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    std::filesystem::create_directories(work + "/data");
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(3);
    auto world = windowplay::GameWorld({});

    // Each stage: the hint it waits for, where the treasure goes once that hint is up, its picture.
    struct Stage {
        Step hint;
        float d, a;
        const char* shot;
    };
    const Stage stages[] = {
        {Step::Move, 12, 40, "tutorial-move"},       // a faint scent ahead and aside
        {Step::Sniff, 7, 15, "tutorial-sniff"},      // nearer, straight ahead: the nose points
        {Step::Nose, 1.6f, 170, "tutorial-nose"},    // right behind the dog, within dig distance
        {Step::Dig, 1.6f, 170, "tutorial-dig-cue"},  // the last hint, and the arrow on the ground
    };
    size_t at = 0;
    int since = -1;
    bool cueShown = false;
    std::vector<Step> seen;
    windowplay::ShotRoll roll{shots};
    engine::DesktopOptions desktop;
    windowplay::ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        if (p_frame > 60 * 40 || at >= std::size(stages)) return false;
        if (GameController::State() != GameState::Started) return true;
        TutorialHints* hints = world->FindComponent<TutorialHints>();
        Player* user = GameController::UserPlayer();
        if (!hints || !user) return true;
        if (seen.empty() || seen.back() != hints->Current()) seen.push_back(hints->Current());
        const Stage& stage = stages[at];
        if (hints->Current() != stage.hint) {
            since = -1;
            return true;
        }
        if (since < 0) since = p_frame;
        // The panel's pop has settled and the rings have come round.
        if (p_frame - since == 40) {
            roll.Take(stage.shot);
            if (const DigCue* cue = user->gameObject().GetComponentInChildren<DigCue>())
                cueShown = cue->Shown();
        }
        if (p_frame - since == 42) {
            Lay(*user, stage.d, stage.a);
            ++at;
        } else if (p_frame - since < 42 && at > 0) {
            Lay(*user, stages[at - 1].d, stages[at - 1].a);  // the stage before still holds
        }
        return true;
    };
    desktop.renderFrame = [&](int) { return true; };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    EXPECT_EQ(at, std::size(stages)) << "stopped waiting for hint " << at;
    EXPECT_EQ(seen, (std::vector<Step>{Step::Move, Step::Sniff, Step::Nose, Step::Dig}));
    EXPECT_TRUE(cueShown) << "the arrow shows while the treasure lies behind the dog";
    EXPECT_EQ(GameController::State(), GameState::Started) << "nothing found yet: the tutorial goes on";
    roll.ExpectWritten({"tutorial-move", "tutorial-sniff", "tutorial-nose", "tutorial-dig-cue"});
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo
