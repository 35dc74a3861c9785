// Whole headless matches: a regular 40-second match (match count 4: five dogs, the full decoration
// scatter, five treasures) played from the start control to the game over, as the simulation mode
// plays it, with the user's dog on the scripted pilot.
//
// Reported per match:
//   sim_x           simulated seconds per wall-clock second (the 2 s starting phase included);
//   frame_us        wall time of one frame of the whole game, microseconds;
//   ai_frame_us     of that, the opponents' brains with their steering (every brain of the frame);
//   ai_share        ai_frame_us / frame_us.
// The brains are timed by swapping each opponent's PlayerAI for a subclass that wraps its Update in a
// steady clock (two clock reads per brain and frame, about 40 ns, are counted in ai_frame_us).
// Scene loading and the arena build are outside the timed region.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/ai/PlayerAI.h"
#include "game/config/GameDataDefaults.h"
#include "game/dog/Player.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

using Clock = std::chrono::steady_clock;

double g_brainSeconds = 0;  // wall time spent in the timed brains

class TimedPlayerAI : public PlayerAI {
protected:
    void Update() override {
        auto t0 = Clock::now();
        PlayerAI::Update();
        g_brainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

void BM_RegularMatch(benchmark::State& p_state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("snout-bench-sim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::log::SetEchoToStderr(false);
    engine::Device::SetStorageDir(dir.string());
    Game::SetData(BuiltInGameData());
    engine::clock::UseSimulatedTime(1.8e9);
    engine::Input::Reset();

    double wall = 0, simulated = 0, brains = 0;
    uint64_t frames = 0;
    int32_t seed = 1;
    for (auto _ : p_state) {
        p_state.PauseTiming();
        engine::Random::InitState(seed++);
        Game::User() = UserData{};
        Game::User().m_gameCount = 4;
        Game::m_forceStartGame = false;
        auto world = std::make_unique<engine::World>();
        engine::HeadlessBackend backend(*world);
        RegisterGameContent(*world, {.scriptedPilot = true, .matchFlow = false, .presentation = false});
        world->LoadSceneNow("SceneGame");
        backend.Step(1);
        GameController::Instance()->StartGameCounter();
        for (const auto& ref : *GameController::Opponents()) {
            engine::GameObject& dog = ref->gameObject();
            engine::Destroy(*dog.GetComponent<PlayerAI>());
            dog.AddComponent<TimedPlayerAI>();
        }
        g_brainSeconds = 0;
        const uint64_t before = backend.FramesStepped();
        p_state.ResumeTiming();

        auto t0 = Clock::now();
        backend.RunUntil([] { return GameController::IsGameOver(); }, 60 * 60);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();

        p_state.PauseTiming();
        const uint64_t stepped = backend.FramesStepped() - before;
        frames += stepped;
        simulated += static_cast<double>(stepped) * backend.FixedDelta();
        brains += g_brainSeconds;
        world.reset();
        p_state.ResumeTiming();
    }
    p_state.counters["sim_x"] = simulated / wall;
    p_state.counters["frame_us"] = wall / static_cast<double>(frames) * 1e6;
    p_state.counters["ai_frame_us"] = brains / static_cast<double>(frames) * 1e6;
    p_state.counters["ai_share"] = brains / wall;
    engine::clock::UseSystemTime();
    engine::log::SetEchoToStderr(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RegularMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace Tarvo

BENCHMARK_MAIN();
