// Whole-scene fixture: a fresh world with the game's scenes, a chosen match count, and a headless
// clock. Tests drive it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "game/config/GameDataDefaults.h"
#include "game/core/Events.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {

struct PlayerDetectorTestAccess {
    static void SetScore(Player& p, int score, int lastDig) {
        PlayerDetector* d = p.m_playerDetector();
        d->_score = score;
        d->_lastDigTS = lastDig;
    }
    // The rule alone, and one detection pass, without the rest of a frame drawing first.
    static TreasureType ChooseType(Player& p) { return p.m_playerDetector()->ChooseType(); }
    static void Detect(Player& p, float dt) { p.m_playerDetector()->Detect(dt); }
};

// The dogs in play, in the order they started.
inline std::vector<Player*> ActivePlayers() {
    std::vector<Player*> players;
    for (const auto& ref : Player::AllActivePlayers)
        if (Player* p = ref.Get()) players.push_back(p);
    return players;
}

struct StateLog final {
    std::vector<GameState> states;
    void HandleEvent(const GameStateUpdateEvent&) { states.push_back(GameController::State()); }
};

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        engine::Random::InitState(7);
        engine::clock::UseSimulatedTime(1.8e9);
        dir = std::filesystem::temp_directory_path() /
              ("snout-match-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::Device::SetStorageDir(dir.string());
        Game::SetData(BuiltInGameData());
        world = std::make_unique<engine::World>();
        backend = std::make_unique<engine::HeadlessBackend>(*world);
        log = std::make_shared<StateLog>();
        NotificationSystem::Subscribe(log);
    }
    void TearDown() override {
        backend.reset();
        world.reset();
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }

    // Every level without opponents, for tests about the user's dog alone.
    static GameData SoloData() {
        GameData d = BuiltInGameData();
        for (auto& level : d.m_levels) level.m_opponentNumber = 0;
        return d;
    }

    // Loads the game scene for the given match count and runs its first frame.
    void LoadMatch(int matchCount, SceneOptions options = {}) {
        Game::User().m_gameCount = matchCount;
        RegisterGameContent(*world, options);
        world->LoadSceneNow("SceneGame");
        backend->Step(1);
    }
    void Seconds(float s) { backend->Step(static_cast<int>(s * 60.0f + 0.5f)); }
    // A player's tap of the pointer on the middle of p_go's rect as last laid out, one frame down and
    // one up.
    void TapMiddleOf(const engine::GameObject& p_go) {
        const engine::UIRectPx& r = p_go.GetComponent<engine::UIRect>()->ScreenRect();
        int w, h;
        engine::UIEventSystem::Current()->ScreenSize(w, h);
        engine::Vec2 at{r.x + r.width / 2, static_cast<float>(h) - (r.y + r.height / 2)};
        engine::Input::SetPointer(true, at);
        backend->Step(1);
        engine::Input::SetPointer(false, at);
        backend->Step(1);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::shared_ptr<StateLog> log;
};

}  // namespace Tarvo
