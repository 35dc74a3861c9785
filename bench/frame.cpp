// One frame of a regular match, as the desktop window runs it: the World's step (the game's
// update), the render passes' submission and the whole frame to the end of rasterisation, each
// beside a reference frame drawn in the same run by the same renderer; the start-up time to the
// first presented frame and the memory.
//
// The match: the program's own set-up (the scene and interface renderers, the game content with
// the scripted pilot, the HUD and the audio calls as they ship), a fresh profile that has played
// 4 matches (a regular 40-second match, five dogs, the full decoration scatter), fixed seed, a
// fixed 1/60 s step. The window is 1080x1920 on SDL's offscreen driver (Mesa llvmpipe) unless
// SDL_VIDEODRIVER says otherwise, and the frames are drawn into its lower-left 540x960 and then
// into all of it. LP_NUM_THREADS defaults to 1 (one rasteriser thread), as a phone's one GPU
// stands against one CPU core.
//
// What is timed (std::chrono::steady_clock): "update" is World::Step; "submit" is every active
// RenderPass::Render, lowest Order first; "whole frame" is both plus glFinish, so the rasteriser's
// work is in it. The reference is one full-screen, textured, lit quad (128x128 mipmapped texture,
// the scene renderer's lit shader) drawn by a SceneRenderer of its own World, cleared like the
// game's frame; it is drawn right after each game frame, so both see the same machine load. The
// ratio is the median of the per-frame ratios.
//
// Overdraw: one frame drawn with the stencil test counting every fragment that passes the depth
// test (the shaded ones; fragments a shader discards do not count), read back bit plane by bit
// plane; printed as fragments per pixel, mean over the frame.
//
// Start-up: from main's entry to the first frame presented (swapped and finished), with the
// content registration and the scene builds shown apart. Peak RSS is getrusage's ru_maxrss at the
// end (it includes the 1080x1920 window's buffers).
//
// The game's first frame as a player meets it: the shipped program (snoutfield, 540x960, silent
// audio driver) started on a fresh profile (the consent screens), one that has played 4 matches
// (it opens on the level-up gift) and one that has played 20 (the home screen), each time on a
// fresh copy, and the floor (bench_floor) started just as often in the same run: from just before
// the process is spawned to its first frame swapped and rasterised, as the frame counter
// (bench/frame_counter.cpp) loaded into each of them sees it. Median, lowest and highest of
// --first-frame-runs N starts each (default 5). A returning profile has been opened in a window
// once before, so the shaders it linked are kept in its folder; it is also started without them.
// The driver's own shader cache is left as it is: a returning player's driver has seen these
// shaders before.
//
// Goals: whole frame <= 3x the reference at 540x960, overdraw <= 2.5, update + submit <= 2 ms
// median, first frame <= 150 ms, and every profile's first frame within 1.8x of the floor's.
#include "engine/Frame.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};
constexpr int kWindowW = 1080, kWindowH = 1920;
constexpr int kSeed = 4;
constexpr int kMatchesPlayed = 4;
constexpr float kStep = 1.0f / 60.0f;  // seconds
constexpr int kMeasuredFrames = 600;   // per size; --frames N for a short run
constexpr int kWarmupLimit = 600;      // frames allowed to reach the Started state
constexpr int kFirstFrameRuns = 5;     // starts of each program; --first-frame-runs N (0: none)

double Ms(Clock::duration p_d) {
    return std::chrono::duration<double, std::milli>(p_d).count();
}

// CPU time of the calling thread alone, milliseconds: the driver's rasteriser threads are not in it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Percentile(std::vector<double> p_v, double p_q) {
    if (p_v.empty()) return 0;
    std::sort(p_v.begin(), p_v.end());
    size_t i = static_cast<size_t>(p_q * static_cast<double>(p_v.size() - 1) + 0.5);
    return p_v[std::min(i, p_v.size() - 1)];
}

// A GL context generation of our own, so the renderers build their GL objects under it.
uint64_t g_generation = 0;
uint64_t Generation() {
    return g_generation;
}

// Fragments per pixel: the stencil buffer counts every fragment that passes the depth test while
// p_draw runs; then each of its 8 bit planes is drawn as white over black and read back.
class OverdrawCounter {
public:
    bool Build() {
        const char* vs = R"(
precision highp float;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
        const char* fs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";
        _program = engine::GlResources::BuildProgram("overdraw", vs, fs);
        glGenVertexArrays(1, &_vao);
        return _program != 0;
    }

    template <class Draw>
    double Count(int p_w, int p_h, Draw p_draw) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, p_w, p_h);
        glDisable(GL_SCISSOR_TEST);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        p_draw();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, p_w, p_h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glUseProgram(_program);
        glBindVertexArray(_vao);
        std::vector<unsigned char> px(static_cast<size_t>(p_w) * p_h * 4);
        double fragments = 0;
        for (int bit = 0; bit < 8; ++bit) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glStencilFunc(GL_EQUAL, 1 << bit, 1u << bit);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glReadPixels(0, 0, p_w, p_h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            long on = 0;
            for (size_t i = 0; i < px.size(); i += 4) on += px[i] > 127;
            fragments += static_cast<double>(on) * (1 << bit);
        }
        glBindVertexArray(0);
        glDisable(GL_STENCIL_TEST);
        return fragments / (static_cast<double>(p_w) * p_h);
    }

private:
    GLuint _program = 0, _vao = 0;
};

// The reference frame: a camera looking straight down at one textured, lit quad that fills the
// view, in a World of its own with its own SceneRenderer.
struct Reference {
    std::unique_ptr<engine::World> world;
    engine::SceneRenderer* renderer = nullptr;

    void Build() {
        world = std::make_unique<engine::World>();
        renderer = &world->AddSubsystem(std::make_unique<engine::SceneRenderer>(*world));
        auto& cam = engine::GameObject::Create("reference camera");
        cam.transform().SetPosition({0, 10, 0});
        cam.transform().SetRotation(engine::Quat::Euler(90, 0, 0));
        cam.AddComponent<engine::Camera>();
        auto tex = std::make_shared<engine::Texture>(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                tex->SetPixel(x, y, {0.3f + 0.002f * x, 0.6f + 0.002f * y, 0.3f, 1});
        auto mesh = std::make_shared<engine::Mesh>();
        engine::MeshBuilder(*mesh).Plane(engine::Mat4::Identity(), {200, 200}, engine::Color::White(),
                                         {50, 50}, 1);
        auto& quad = engine::GameObject::Create("reference quad");
        auto& r = quad.AddComponent<engine::MeshRenderer>(mesh);
        r.m_material.m_mainTexture = tex;
    }
    void Render(int p_w, int p_h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, p_w, p_h);
        renderer->Render(p_w, p_h);
    }
};

struct PerSize {
    Size size{};
    std::vector<double> updateMs, submitMs, wholeMs, refMs, ratio, sceneAloneMs, uiAloneMs;
    std::vector<double> updateCpuMs, submitCpuMs, updateSubmitMs;
    double overdraw = 0, sceneOverdraw = 0, refOverdraw = 0;
    long rssKb = 0;
    int drawCalls = 0, culled = 0, uiDrawCalls = 0, shadows = 0, particles = 0;
    int64_t triangles = 0;
    double meshUploadsPerFrame = 0;
};

struct Run {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string dataDir;
    Reference reference;  // built first, so the game's World is the current one
    std::unique_ptr<engine::World> world;
    engine::Frame frame{{.bindScreen = engine::BindScreen}};  // the backends' frame, without a fallback
    OverdrawCounter overdraw;

    std::vector<PerSize> sizes;
    double openMs = 0, registerMs = 0, sceneMs = 0, firstRenderMs = 0, firstFrameMs = 0;
    long firstFrameRssKb = 0;
    int dogs = 0, decorations = 0, objects = 0;

    bool Open() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "1", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window = SDL_CreateWindow("bench", 0, 0, kWindowW, kWindowH, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) return false;
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(0);
        ++g_generation;
        engine::Device::SetScreenSize(kSizes[0].w, kSizes[0].h);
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

    void Submit(int p_w, int p_h) { frame.Render(*world, p_w, p_h); }

    // One game frame as the desktop backend runs it, then the reference frame; milliseconds.
    void Frame(PerSize* p_out) {
        const int w = p_out ? p_out->size.w : kSizes[0].w, h = p_out ? p_out->size.h : kSizes[0].h;
        double c0 = ThreadCpuMs();
        Clock::time_point t0 = Clock::now();
        (void)engine::Frame::Step(*world, kStep);  // a running match loads no scene: every frame is drawn
        Clock::time_point t1 = Clock::now();
        double c1 = ThreadCpuMs();
        Submit(w, h);
        Clock::time_point t2 = Clock::now();
        double c2 = ThreadCpuMs();
        glFinish();
        Clock::time_point t3 = Clock::now();
        SDL_GL_SwapWindow(window);

        Clock::time_point r0 = Clock::now();
        reference.Render(w, h);
        glFinish();
        Clock::time_point r1 = Clock::now();
        if (!p_out) return;
        // Each pass once more on its own, to glFinish, to show where the frame's time goes.
        auto alone = [&](engine::RenderPass* p_pass) {
            Clock::time_point a = Clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            if (p_pass) p_pass->Render(w, h);
            glFinish();
            return Ms(Clock::now() - a);
        };
        p_out->sceneAloneMs.push_back(alone(world->GetSubsystem<engine::SceneRenderer>()));
        p_out->uiAloneMs.push_back(alone(world->GetSubsystem<engine::UIRenderer>()));
        p_out->updateMs.push_back(Ms(t1 - t0));
        p_out->submitMs.push_back(Ms(t2 - t1));
        p_out->updateSubmitMs.push_back(Ms(t2 - t0));
        p_out->wholeMs.push_back(Ms(t3 - t0));
        p_out->refMs.push_back(Ms(r1 - r0));
        p_out->ratio.push_back(Ms(t3 - t0) / std::max(1e-6, Ms(r1 - r0)));
        p_out->updateCpuMs.push_back(c1 - c0);
        p_out->submitCpuMs.push_back(c2 - c1);
    }

    bool Start(Clock::time_point p_entry) {
        Clock::time_point t = Clock::now();
        if (!Open()) {
            std::fprintf(stderr, "bench_frame: no GL ES 3 window: %s\n", SDL_GetError());
            return false;
        }
        openMs = Ms(Clock::now() - t);
        engine::SetGlContextGenerationSource(&Generation);
        reference.Build();
        if (!overdraw.Build()) return false;
        if (!WriteProfile()) {
            std::fprintf(stderr, "bench_frame: cannot write the profile\n");
            return false;
        }
        engine::Random::InitState(kSeed);

        // As app/main.cpp builds it.
        t = Clock::now();
        world = std::make_unique<engine::World>();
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
        while (!engine::Frame::Step(*world, kStep)) continue;  // until the game scene has started
        sceneMs = Ms(Clock::now() - t);

        t = Clock::now();
        Submit(kSizes[0].w, kSizes[0].h);
        SDL_GL_SwapWindow(window);
        glFinish();
        Clock::time_point first = Clock::now();
        firstRenderMs = Ms(first - t);
        firstFrameMs = Ms(first - p_entry);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        firstFrameRssKb = u.ru_maxrss;

        // On to the running match: the measured frames are all play.
        for (int i = 0; i < kWarmupLimit && !Tarvo::GameController::IsGameStarted(); ++i) Frame(nullptr);
        if (!Tarvo::GameController::IsGameStarted()) {
            std::fprintf(stderr, "bench_frame: the match did not start\n");
            return false;
        }
        for (int i = 0; i < 30; ++i) Frame(nullptr);  // every lazily built GL object exists now
        return true;
    }

    void Close() {
        if (world) {
            engine::GlResources::Of(*world).ReleaseGl();
            world.reset();
        }
        if (reference.world) {
            engine::GlResources::Of(*reference.world).ReleaseGl();
            reference.world.reset();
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
    const Size size = kSizes[p_state.range(0)];
    engine::Device::SetScreenSize(size.w, size.h);
    PerSize out;
    out.size = size;
    for (int i = 0; i < 10; ++i) run.Frame(nullptr);  // the interface lays itself out for the size
    const uint64_t uploadsBefore = engine::GlResources::Of(*run.world).UploadCount();
    for (auto _ : p_state) {
        run.Frame(&out);
        p_state.SetIterationTime(out.wholeMs.back() / 1000.0);
    }
    out.meshUploadsPerFrame =
        static_cast<double>(engine::GlResources::Of(*run.world).UploadCount() - uploadsBefore) /
        static_cast<double>(std::max<int64_t>(1, p_state.iterations()));
    if (auto* scene = run.world->GetSubsystem<engine::SceneRenderer>()) {
        out.drawCalls = scene->LastFrame().drawCalls;
        out.culled = scene->LastFrame().culled;
        out.triangles = scene->LastFrame().triangles;
        out.shadows = scene->LastFrame().shadows;
        out.particles = scene->LastFrame().particles;
    }
    if (auto* ui = run.world->GetSubsystem<engine::UIRenderer>(); ui && ui->Active())
        out.uiDrawCalls = ui->LastDrawCalls();
    out.overdraw = run.overdraw.Count(size.w, size.h, [&] { run.Submit(size.w, size.h); });
    out.sceneOverdraw = run.overdraw.Count(size.w, size.h, [&] {
        if (auto* scene = run.world->GetSubsystem<engine::SceneRenderer>()) scene->Render(size.w, size.h);
    });
    out.refOverdraw = run.overdraw.Count(size.w, size.h, [&] { run.reference.Render(size.w, size.h); });
    out.rssKb = ResidentKb();
    run.objects = static_cast<int>(run.world->Objects().size());
    if (auto* gc = Tarvo::GameController::Instance()) {
        run.decorations = gc->DecorationCount();
        run.dogs = 1 + static_cast<int>(Tarvo::GameController::Opponents()->size());
    }
    p_state.counters["vs_reference"] = Percentile(out.ratio, 0.5);
    p_state.counters["overdraw"] = out.overdraw;
    p_state.counters["still_started"] = Tarvo::GameController::IsGameStarted() ? 1 : 0;
    run.sizes.push_back(std::move(out));
}

void PrintTable(const Run& p_run) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double peakMb = static_cast<double>(u.ru_maxrss) / 1024.0;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nframe of a regular match: video driver %s, renderer %s, LP_NUM_THREADS=%s\n",
                SDL_GetCurrentVideoDriver(), renderer ? renderer : "?", threads ? threads : "(unset)");
    std::printf("  %d dogs, %d decorations, %d objects\n", p_run.dogs, p_run.decorations, p_run.objects);
    for (const PerSize& s : p_run.sizes) {
        const bool phone = s.size.w == kSizes[0].w;
        std::printf(
            "\n%dx%d: %d scene draw calls (%lld triangles, %d meshes culled), %d UI draw calls, "
            "%d blob shadows, %d particles, %.2f uploads per frame\n",
            s.size.w, s.size.h, s.drawCalls, static_cast<long long>(s.triangles), s.culled, s.uiDrawCalls,
            s.shadows, s.particles, s.meshUploadsPerFrame);
        std::printf("  %-30s %10s %10s %10s\n", "per frame (ms)", "median", "p95", "goal");
        auto row = [](const char* name, const std::vector<double>& v) {
            std::printf("  %-30s %10.3f %10.3f\n", name, Percentile(v, 0.5), Percentile(v, 0.95));
        };
        row("update (World::Step)", s.updateMs);
        row("render submit", s.submitMs);
        row("update + submit", s.updateSubmitMs);
        row("  main thread CPU in update", s.updateCpuMs);
        row("  main thread CPU in submit", s.submitCpuMs);
        row("whole frame (to glFinish)", s.wholeMs);
        row("  the scene pass alone", s.sceneAloneMs);
        row("  the interface pass alone", s.uiAloneMs);
        row("reference quad (to glFinish)", s.refMs);
        const double ratio = Percentile(s.ratio, 0.5);
        std::printf("  %-30s %10.2f %10.2f %10s %s\n", "whole frame / reference", ratio,
                    Percentile(s.ratio, 0.95), phone ? "<= 3" : "",
                    phone ? (ratio <= 3 ? "met" : "MISSED") : "");
        std::printf("  %-30s %10.2f %10s %10s %s\n", "overdraw (fragments/pixel)", s.overdraw, "",
                    phone ? "<= 2.5" : "", phone ? (s.overdraw <= 2.5 ? "met" : "MISSED") : "");
        std::printf("  %-30s %10.2f\n", "  of which the 3-D scene", s.sceneOverdraw);
        std::printf("  %-30s %10.2f\n", "  the reference's", s.refOverdraw);
        std::printf("  %-30s %10.1f\n", "RSS after these frames (MB)", static_cast<double>(s.rssKb) / 1024);
    }
    std::printf("\n  %-30s %10s %10s\n", "start-up (ms)", "", "goal");
    std::printf("  %-30s %10.1f\n", "window + GL context", p_run.openMs);
    std::printf("  %-30s %10.1f\n", "register content (art)", p_run.registerMs);
    std::printf("  %-30s %10.1f\n", "scene builds + 1st step", p_run.sceneMs);
    std::printf("  %-30s %10.1f\n", "first render + present", p_run.firstRenderMs);
    std::printf("  %-30s %10.1f %10s %s\n", "main entry to 1st frame", p_run.firstFrameMs, "<= 150",
                p_run.firstFrameMs <= 150 ? "met" : "MISSED");
    std::printf("\n  %-30s %10.1f\n", "RSS at first frame (MB)",
                static_cast<double>(p_run.firstFrameRssKb) / 1024);
    std::printf("  %-30s %10.1f   (with the 1080x1920 window's buffers)\n", "peak RSS (MB)", peakMb);
}

// The game's and the floor's first frames, each from a process of its own.
struct FirstFrames {
    struct Profile {
        const char* name;
        int matches;        // played before, headless; 0 is a first launch
        bool keptPrograms;  // the shaders the last window linked are in the storage folder
        std::string dir;
        std::vector<double> ms;
    };
    std::string work;
    std::vector<Profile> profiles = {{"fresh profile (consent)", 0, false, {}, {}},
                                     {"4 matches (gift screen)", 4, true, {}, {}},
                                     {"  the same, no kept shaders", 4, false, {}, {}},
                                     {"20 matches (home)", 20, true, {}, {}},
                                     {"  the same, no kept shaders", 20, false, {}, {}}};
    std::vector<double> floorMs;

    // Runs p_args with p_extra added to this process's environment; -1 when it cannot start.
    static int Spawn(const std::vector<std::string>& p_args, const std::vector<std::string>& p_extra) {
        std::vector<std::string> env = p_extra;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('=') + 1);
            bool overridden = false;
            for (const std::string& x : p_extra) overridden |= x.compare(0, key.size(), key) == 0;
            if (!overridden) env.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : p_args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Milliseconds from just before the spawn to the first frame; negative when none was drawn.
    double Start(const std::vector<std::string>& p_args) const {
        const std::string record = work + "/frames";
        std::filesystem::remove(record);
        const Clock::time_point t0 = Clock::now();
        Spawn(p_args, {"SNOUT_FRAME_COUNTER=" + record, "SNOUT_FRAME_COUNTER_EXIT=1",
                       std::string("LD_PRELOAD=") + SNOUT_FRAME_COUNTER, "ALSOFT_DRIVERS=null"});
        uint64_t fields[5] = {};
        std::ifstream in(record, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(fields), sizeof fields) || fields[4] == 0) return -1;
        const auto first = std::chrono::nanoseconds(static_cast<int64_t>(fields[4]));
        return Ms(Clock::time_point(first) - t0);
    }

    bool Prepare() {
        char name[] = "/tmp/snout_bench_first_XXXXXX";
        if (!mkdtemp(name)) return false;
        work = name;
        // A returning player has had the game in a window before: one start, unmeasured, leaves
        // what a window keeps in the storage folder.
        for (Profile& p : profiles) {
            p.dir = work + "/profile-" + std::to_string(p.matches);
            if (std::filesystem::exists(p.dir)) continue;
            std::filesystem::create_directories(p.dir);
            if (p.matches == 0) continue;
            if (Spawn({SNOUT_GAME_PROGRAM, "--headless", "--matches", std::to_string(p.matches), "--seed",
                       "1", "--data-dir", p.dir},
                      {}) != 0)
                return false;
            (void)Start({SNOUT_GAME_PROGRAM, "--data-dir", p.dir, "--seed", "1", "--size", "540x960"});
        }
        return true;
    }

    void Run(int p_runs) {
        const std::string copy = work + "/run";
        for (int i = 0; i < p_runs; ++i) {
            floorMs.push_back(Start({SNOUT_FLOOR_PROGRAM, "540", "960", "60"}));
            for (Profile& p : profiles) {
                std::filesystem::remove_all(copy);
                std::filesystem::copy(p.dir, copy, std::filesystem::copy_options::recursive);
                if (!p.keptPrograms) std::filesystem::remove_all(copy + "/gl-programs");
                p.ms.push_back(
                    Start({SNOUT_GAME_PROGRAM, "--data-dir", copy, "--seed", "1", "--size", "540x960"}));
            }
        }
    }

    void Print() const {
        const double floor = Percentile(floorMs, 0.5);
        std::printf("\nfirst frame, exec to presented (ms), %zu starts each, 540x960\n", floorMs.size());
        std::printf("  %-30s %10s %10s %10s %10s %10s\n", "", "median", "lowest", "highest", "x floor",
                    "goal");
        auto row = [&](const char* p_name, const std::vector<double>& p_ms, bool p_goal) {
            const double median = Percentile(p_ms, 0.5), ratio = floor > 0 ? median / floor : 0;
            const bool drawn = *std::min_element(p_ms.begin(), p_ms.end()) > 0;
            std::printf("  %-30s %10.1f %10.1f %10.1f %10.2f", p_name, median, Percentile(p_ms, 0),
                        Percentile(p_ms, 1), ratio);
            if (p_goal) std::printf(" %10s %s", "<= 1.8", drawn && ratio <= 1.8 ? "met" : "MISSED");
            std::printf("%s\n", drawn ? "" : "  (a start drew no frame)");
        };
        row("floor (bench_floor)", floorMs, false);
        for (const Profile& p : profiles) row(p.name, p.ms, true);
    }

    void Remove() const {
        std::error_code ec;
        if (!work.empty()) std::filesystem::remove_all(work, ec);
    }
};
}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point entry = Clock::now();
    int frames = kMeasuredFrames, firstFrameRuns = kFirstFrameRuns;
    for (int i = 1; i + 1 < argc;) {
        const std::string name = argv[i];
        int* value = name == "--frames" ? &frames : name == "--first-frame-runs" ? &firstFrameRuns : nullptr;
        if (!value) {
            ++i;
            continue;
        }
        *value = std::max(name == "--frames" ? 1 : 0, std::atoi(argv[i + 1]));
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
    }
    if (!g_run.Start(entry)) {
        g_run.Close();
        return 1;
    }
    benchmark::RegisterBenchmark("BM_MatchFrame", BM_MatchFrame)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable(g_run);
    g_run.Close();
    if (firstFrameRuns > 0) {
        FirstFrames first;
        if (!first.Prepare()) {
            std::fprintf(stderr, "bench_frame: cannot make the profiles for the first frames\n");
            first.Remove();
            return 1;
        }
        first.Run(firstFrameRuns);
        first.Print();
        first.Remove();
    }
    return 0;
}
