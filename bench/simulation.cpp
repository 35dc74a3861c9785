// The headless simulation, two ways.
//
// BM_WholeLoop: what `snoutfield --headless --matches 20` does, menus, scene loads, saves and the
// loop after each match included (RunSimulation on a fresh profile, seeds 1, 2, 3...). Reported:
//   sim_x_cpu       simulated seconds per CPU second of the process (user + system): what a sweep
//                   on N cores gets N times over;
//   sim_x           simulated seconds per wall-clock second;
//   match_ms        wall time per match, milliseconds.
//
// BM_RegularMatch: whole headless matches: a regular 40-second match (match count 4: five dogs, the
// full decoration scatter, five treasures) played from the start control to the game over, as the
// simulation mode plays it, with the user's dog on the scripted pilot.
//
// Reported per match:
//   sim_x           simulated seconds per wall-clock second (the 2 s starting phase included);
//   sim_x_cpu       simulated seconds per CPU second;
//   frame_us        wall time of one frame of the whole game, microseconds;
//   ai_frame_us     of that, the opponents' brains with their steering (every brain of the frame);
//   ai_share        ai_frame_us / frame_us.
// The brains are timed by swapping each opponent's PlayerAI for a subclass that wraps its Update in a
// steady clock (two clock reads per brain and frame, about 40 ns, are counted in ai_frame_us).
// Scene loading and the arena build are outside the timed region.
#include "app/Simulation.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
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

// CPU seconds of the whole process, user and system (the saves' file work included).
double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WholeLoop(benchmark::State& p_state) {
    constexpr int kMatches = 20;
    const auto root =
        std::filesystem::temp_directory_path() / ("snout-bench-loop-" + std::to_string(::getpid()));
    engine::log::SetEchoToStderr(false);
    double wall = 0, cpu = 0, simulated = 0;
    int runs = 0;
    for (auto _ : p_state) {
        p_state.PauseTiming();
        std::filesystem::remove_all(root);
        SimulationOptions options;
        options.matches = kMatches;
        options.seed = ++runs;
        options.dataDir = root.string();
        std::ostringstream lines;
        const double stepped0 = engine::HeadlessBackend::SecondsSteppedInProcess();
        p_state.ResumeTiming();

        const auto t0 = Clock::now();
        const double c0 = CpuSeconds();
        const int status = RunSimulation(options, lines);
        cpu += CpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - t0).count();

        p_state.PauseTiming();
        simulated += engine::HeadlessBackend::SecondsSteppedInProcess() - stepped0;
        if (status != 0) p_state.SkipWithError("a match of the run did not end");
        p_state.ResumeTiming();
    }
    p_state.counters["sim_x_cpu"] = simulated / cpu;
    p_state.counters["sim_x"] = simulated / wall;
    p_state.counters["match_ms"] = wall / (runs * kMatches) * 1e3;
    engine::log::SetEchoToStderr(true);
    std::filesystem::remove_all(root);
}
// First: the match benchmark below swaps in the built-in settings, and this one plays the shipped ones.
BENCHMARK(BM_WholeLoop)->Unit(benchmark::kMillisecond)->Iterations(6);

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

    double wall = 0, cpu = 0, simulated = 0, brains = 0;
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
        const double c0 = CpuSeconds();
        backend.RunUntil([] { return GameController::IsGameOver(); }, 60 * 60);
        cpu += CpuSeconds() - c0;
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
    p_state.counters["sim_x_cpu"] = simulated / cpu;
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
