// One frame of a regular match, as the desktop window runs it: the World's step (the game's
// update) and the render passes' submission, timed apart, plus the start-up time to the first
// presented frame and the peak resident memory.
//
// The match: a fresh profile that has played 4 matches (a regular 40-second match, five dogs, the
// full decoration scatter, whatever interface the scene holds), fixed seed, the scripted pilot
// steering the user's dog, a fixed 1/60 s step. The window is 540x960 on SDL's offscreen driver
// (Mesa llvmpipe) unless SDL_VIDEODRIVER says otherwise; run it inside `xvfb-run -a` with
// SDL_VIDEODRIVER=x11 for an X server.
//
// What is timed (std::chrono::steady_clock): "update" is World::Step; "submit" is every active
// RenderPass::Render, lowest Order first, up to and not including the buffer swap. glFinish runs
// outside the timed region, so the rasteriser's own work never lands in either figure. The
// benchmark's time per iteration is update + submit of one frame; the table after the run gives
// the median and the 95th percentile of each.
//
// Start-up: from main's entry to the first frame presented (swapped and finished), with the
// content registration (procedural art, templates) and the scene builds shown apart. Peak RSS is
// getrusage's ru_maxrss at the end.
//
// Goals: update + submit <= 2 ms median, first frame <= 300 ms, peak RSS <= 150 MB.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlContext.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "game/dog/Player.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kSeed = 4;
constexpr int kMatchesPlayed = 4;
constexpr float kStep = 1.0f / 60.0f;  // seconds
constexpr int kMeasuredFrames = 1200;  // 20 s of the 40 s match; --frames N for a short run
constexpr int kWarmupLimit = 600;      // frames allowed to reach the Started state

double Ms(Clock::duration p_d) {
    return std::chrono::duration<double, std::milli>(p_d).count();
}

// CPU time of the calling thread alone, milliseconds: the driver's rasteriser threads are not in it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The context the GL tests use, at the phone's resolution; a GL context generation of our own, so
// the renderers build their GL objects under it.
uint64_t g_generation = 0;
uint64_t Generation() {
    return g_generation;
}

struct Run {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string dataDir;
    std::unique_ptr<engine::World> world;
    std::vector<engine::RenderPass*> passes;

    std::vector<double> updateMs, submitMs, frameMs;
    std::vector<double> updateCpuMs, submitCpuMs;  // the main thread's CPU time in the same spans
    std::vector<double> sceneSubmitMs;             // the 3-D scene pass's share of the submission
    double openMs = 0, registerMs = 0, sceneMs = 0, firstRenderMs = 0, firstFrameMs = 0;
    long firstFrameRssKb = 0;
    int drawCalls = 0, culled = 0, uiDrawCalls = 0, shadows = 0, particles = 0;
    int64_t triangles = 0;
    int dogs = 0, decorations = 0, objects = 0;
    double meshUploadsPerFrame = 0;  // a steady frame should upload nothing

    bool Open() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) return false;
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(0);
        ++g_generation;
        engine::Device::SetScreenSize(kWidth, kHeight);
        return true;
    }

    // A fresh profile that has played kMatchesPlayed matches, in a folder of its own.
    bool WriteProfile() {
        char name[] = "/tmp/snout_bench_frame_XXXXXX";
        if (!mkdtemp(name)) return false;
        dataDir = name;
        engine::Device::SetStorageDir(dataDir);
        Tarvo::Game::User() = Tarvo::UserData{};
        Tarvo::Game::User().m_gameCount = kMatchesPlayed;
        return Tarvo::Game::SaveUser();
    }

    void CollectPasses() {
        passes.clear();
        world->GetSubsystems<engine::RenderPass>(passes);
        std::erase_if(passes, [](engine::RenderPass* p) { return !p->Active(); });
        std::stable_sort(passes.begin(), passes.end(), [](engine::RenderPass* a, engine::RenderPass* b) {
            return a->Order() < b->Order();
        });
    }

    // One frame as the desktop backend runs it; update and submit in milliseconds, wall clock and
    // the main thread's CPU.
    void Frame(double& p_update, double& p_submit, double& p_updateCpu, double& p_submitCpu) {
        double c0 = ThreadCpuMs();
        Clock::time_point t0 = Clock::now();
        engine::Input::BeginFrame();
        world->Step(kStep);
        Clock::time_point t1 = Clock::now();
        double c1 = ThreadCpuMs();
        CollectPasses();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        double scene = 0;
        for (engine::RenderPass* pass : passes) {
            Clock::time_point p0 = Clock::now();
            pass->Render(kWidth, kHeight);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (dynamic_cast<engine::SceneRenderer*>(pass)) scene += Ms(Clock::now() - p0);
        }
        sceneSubmitMs.push_back(scene);
        Clock::time_point t2 = Clock::now();
        double c2 = ThreadCpuMs();
        glFinish();
        SDL_GL_SwapWindow(window);
        p_update = Ms(t1 - t0);
        p_submit = Ms(t2 - t1);
        p_updateCpu = c1 - c0;
        p_submitCpu = c2 - c1;
    }

    bool Start(Clock::time_point p_entry) {
        Clock::time_point t = Clock::now();
        if (!Open()) {
            std::fprintf(stderr, "bench_frame: no GL ES 3 window: %s\n", SDL_GetError());
            return false;
        }
        openMs = Ms(Clock::now() - t);
        if (!WriteProfile()) {
            std::fprintf(stderr, "bench_frame: cannot write the profile\n");
            return false;
        }
        engine::Random::InitState(kSeed);

        t = Clock::now();
        world = std::make_unique<engine::World>();
        engine::SetGlContextGenerationSource(&Generation);
        world->AddSubsystem(std::make_unique<engine::SceneRenderer>(*world));
        world->AddSubsystem(std::make_unique<engine::UIRenderer>(*world));
        Tarvo::SceneOptions scene;
        scene.autoStart = true;
        scene.scriptedPilot = true;
        Tarvo::RegisterGameContent(*world, scene);
        registerMs = Ms(Clock::now() - t);

        // The boot scene, then the first step, which builds the game scene and sets up the match.
        t = Clock::now();
        world->LoadSceneNow("SceneBoot");
        engine::Input::BeginFrame();
        world->Step(kStep);
        sceneMs = Ms(Clock::now() - t);

        t = Clock::now();
        CollectPasses();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        for (engine::RenderPass* pass : passes) pass->Render(kWidth, kHeight);
        SDL_GL_SwapWindow(window);
        glFinish();
        Clock::time_point first = Clock::now();
        firstRenderMs = Ms(first - t);
        firstFrameMs = Ms(first - p_entry);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        firstFrameRssKb = u.ru_maxrss;

        // On to the running match: the measured frames are all play.
        double a = 0, b = 0, c = 0, d = 0;
        for (int i = 0; i < kWarmupLimit && !Tarvo::GameController::IsGameStarted(); ++i) Frame(a, b, c, d);
        if (!Tarvo::GameController::IsGameStarted()) {
            std::fprintf(stderr, "bench_frame: the match did not start\n");
            return false;
        }
        for (int i = 0; i < 30; ++i) Frame(a, b, c, d);  // every lazily built GL object exists now
        return true;
    }

    void Close() {
        if (world) {
            engine::GlResources::Of(*world).ReleaseGl();
            world.reset();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
};

Run g_run;

void BM_MatchFrame(benchmark::State& p_state) {
    Run& run = g_run;
    run.updateMs.clear();
    run.submitMs.clear();
    run.frameMs.clear();
    run.updateCpuMs.clear();
    run.submitCpuMs.clear();
    run.sceneSubmitMs.clear();
    const uint64_t uploadsBefore = engine::GlResources::Of(*run.world).UploadCount();
    for (auto _ : p_state) {
        double update = 0, submit = 0, updateCpu = 0, submitCpu = 0;
        run.Frame(update, submit, updateCpu, submitCpu);
        run.updateCpuMs.push_back(updateCpu);
        run.submitCpuMs.push_back(submitCpu);
        p_state.SetIterationTime((update + submit) / 1000.0);
        run.updateMs.push_back(update);
        run.submitMs.push_back(submit);
        run.frameMs.push_back(update + submit);
    }
    run.meshUploadsPerFrame =
        static_cast<double>(engine::GlResources::Of(*run.world).UploadCount() - uploadsBefore) /
        static_cast<double>(std::max<int64_t>(1, p_state.iterations()));
    if (auto* scene = run.world->GetSubsystem<engine::SceneRenderer>()) {
        run.drawCalls = scene->LastFrame().drawCalls;
        run.culled = scene->LastFrame().culled;
        run.triangles = scene->LastFrame().triangles;
        run.shadows = scene->LastFrame().shadows;
        run.particles = scene->LastFrame().particles;
    }
    if (auto* ui = run.world->GetSubsystem<engine::UIRenderer>(); ui && ui->Active())
        run.uiDrawCalls = ui->LastDrawCalls();
    run.objects = static_cast<int>(run.world->Objects().size());
    if (auto* gc = Tarvo::GameController::Instance()) {
        run.decorations = gc->DecorationCount();
        run.dogs = 1 + static_cast<int>(Tarvo::GameController::Opponents()->size());
    }
    p_state.counters["still_started"] = Tarvo::GameController::IsGameStarted() ? 1 : 0;
}

double Percentile(std::vector<double> p_v, double p_q) {
    if (p_v.empty()) return 0;
    std::sort(p_v.begin(), p_v.end());
    size_t i = static_cast<size_t>(p_q * static_cast<double>(p_v.size() - 1) + 0.5);
    return p_v[std::min(i, p_v.size() - 1)];
}

void PrintTable(const Run& p_run) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double peakMb = static_cast<double>(u.ru_maxrss) / 1024.0;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("\nframe of a regular match: %dx%d, video driver %s, renderer %s\n", kWidth, kHeight,
                SDL_GetCurrentVideoDriver(), renderer ? renderer : "?");
    std::printf(
        "  %d dogs, %d decorations, %d objects, %d scene draw calls (%lld triangles, %d meshes culled), "
        "%d UI draw calls\n",
        p_run.dogs, p_run.decorations, p_run.objects, p_run.drawCalls,
        static_cast<long long>(p_run.triangles), p_run.culled, p_run.uiDrawCalls);
    std::printf("  %d blob shadows, %d particles, %.2f mesh uploads per frame\n", p_run.shadows,
                p_run.particles, p_run.meshUploadsPerFrame);
    std::printf("\n  %-26s %10s %10s %10s\n", "per frame (ms)", "median", "p95", "goal");
    std::printf("  %-26s %10.3f %10.3f\n", "update (World::Step)", Percentile(p_run.updateMs, 0.5),
                Percentile(p_run.updateMs, 0.95));
    std::printf("  %-26s %10.3f %10.3f\n", "render submit", Percentile(p_run.submitMs, 0.5),
                Percentile(p_run.submitMs, 0.95));
    std::printf("  %-26s %10.3f %10.3f\n", "  of which the scene pass", Percentile(p_run.sceneSubmitMs, 0.5),
                Percentile(p_run.sceneSubmitMs, 0.95));
    std::printf("  %-26s %10.3f %10.3f\n", "  main thread CPU in update", Percentile(p_run.updateCpuMs, 0.5),
                Percentile(p_run.updateCpuMs, 0.95));
    std::printf("  %-26s %10.3f %10.3f\n", "  main thread CPU in submit", Percentile(p_run.submitCpuMs, 0.5),
                Percentile(p_run.submitCpuMs, 0.95));
    const double frameMedian = Percentile(p_run.frameMs, 0.5);
    std::printf("  %-26s %10.3f %10.3f %10s %s\n", "update + submit", frameMedian,
                Percentile(p_run.frameMs, 0.95), "<= 2", frameMedian <= 2.0 ? "met" : "MISSED");
    std::printf("\n  %-26s %10s %10s\n", "start-up (ms)", "", "goal");
    std::printf("  %-26s %10.1f\n", "window + GL context", p_run.openMs);
    std::printf("  %-26s %10.1f\n", "register content (art)", p_run.registerMs);
    std::printf("  %-26s %10.1f\n", "scene builds + 1st step", p_run.sceneMs);
    std::printf("  %-26s %10.1f\n", "first render + present", p_run.firstRenderMs);
    std::printf("  %-26s %10.1f %10s %s\n", "main entry to 1st frame", p_run.firstFrameMs, "<= 300",
                p_run.firstFrameMs <= 300 ? "met" : "MISSED");
    std::printf("\n  %-26s %10.1f\n", "RSS at first frame (MB)",
                static_cast<double>(p_run.firstFrameRssKb) / 1024);
    std::printf("  %-26s %10.1f %10s %s\n", "peak RSS (MB)", peakMb, "<= 150",
                peakMb <= 150 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point entry = Clock::now();
    int frames = kMeasuredFrames;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--frames") continue;
        frames = std::max(1, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        break;
    }
    if (!g_run.Start(entry)) {
        g_run.Close();
        return 1;
    }
    benchmark::RegisterBenchmark("BM_MatchFrame", BM_MatchFrame)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable(g_run);
    g_run.Close();
    return 0;
}
