// Snoutfield's entry point: parses the command line, then runs either the desktop window or the
// headless simulation.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/flow/Scenes.h"
#include "game/progression/Game.h"

#if SNOUT_HAVE_DESKTOP
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#endif

namespace {

const char* kUsage =
    "Usage: snoutfield [options]\n"
    "\n"
    "Race computer dogs to sniff out and dig up buried treasures.\n"
    "\n"
    "Options:\n"
    "  --help                 show this help and exit\n"
    "  --version              print the version and exit\n"
    "  --data-dir DIR         storage folder for the profile and logs\n"
    "                         (default: $XDG_DATA_HOME/snoutfield or ~/.local/share/snoutfield)\n"
    "  --seed N               seed the game's random source (default: from the clock)\n"
    "  --windowed             play in a window (default)\n"
    "  --fullscreen           play full screen\n"
    "  --size WxH             window size in pixels (default 540x960)\n"
    "  --lang NAME            device language the interface follows: a code, a locale or\n"
    "                         a name (e.g. ja, de_DE.UTF-8, Korean)\n"
    "  --demo                 matches start by themselves and a pilot steers your dog\n"
    "  --headless             play without a window: simulate whole matches\n"
    "  --matches N            with --headless: number of matches (default 1)\n"
    "  --consent LIST         with --headless: how a first launch answers the consent screens,\n"
    "                         e.g. age=on,ads=off,analytics=off (any subset; each on by default)\n"
    "  --screenshot FILE      render --frames N frames, save a PNG and exit\n"
    "  --frames N             frames to render before the screenshot (default 60)\n";

struct Options {
    bool help = false, version = false, headless = false, fullscreen = false, demo = false;
    int matches = 1, frames = 60, width = 540, height = 960;
    std::optional<int> seed;
    std::string dataDir, lang, screenshot;
    std::optional<Tarvo::ConsentAnswers> consent;
};

bool ParseInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        if (used != s.size() || v < -2147483647L || v > 2147483647L) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Returns an error message, or empty on success.
std::string Parse(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--windowed")
            o.fullscreen = false;
        else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--lang") {
            if (!value(o.lang)) return "--lang needs a language name";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--seed") {
            int s = 0;
            if (!value(v) || !ParseInt(v, s)) return "--seed needs a whole number";
            o.seed = s;
        } else if (a == "--matches") {
            if (!value(v) || !ParseInt(v, o.matches) || o.matches < 1)
                return "--matches needs a number of 1 or more";
        } else if (a == "--consent") {
            Tarvo::ConsentAnswers answers = o.consent.value_or(Tarvo::ConsentAnswers{});
            if (!value(v)) return "--consent needs a list such as age=on,ads=on,analytics=on";
            if (std::string error = Tarvo::ParseConsentAnswers(v, answers); !error.empty()) return error;
            o.consent = answers;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames) || o.frames < 1)
                return "--frames needs a number of 1 or more";
        } else if (a == "--size") {
            if (!value(v)) return "--size needs WxH";
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384)
                return "--size needs WxH, e.g. 540x960";
        } else {
            return "unknown option " + a;
        }
    }
    return {};
}

// Every log line also goes to "snoutfield.log" in the storage folder, started afresh each run, so a
// player's report can include it. A folder that cannot be written just means no file log.
void OpenGameLog() {
    static std::ofstream file;
    std::error_code ec;
    std::filesystem::create_directories(engine::Device::StorageDir(), ec);
    file.open(engine::Device::StorageDir() + "/snoutfield.log", std::ios::trunc);
    if (!file) return;
    engine::log::AddSink([](std::string_view line) {
        file << line << '\n';
        file.flush();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string error = Parse(argc, argv, o); !error.empty()) {
        std::fprintf(stderr, "snoutfield: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (o.consent && !o.headless) {
        // The window asks the player; only the simulation answers for one.
        std::fprintf(stderr, "snoutfield: --consent works with --headless only (see --help)\n");
        return 2;
    }
    if (o.version) {
        std::printf("snoutfield %s\n", SNOUT_VERSION);
        return 0;
    }
    if (!o.dataDir.empty()) engine::Device::SetStorageDir(o.dataDir);
    if (!o.lang.empty()) engine::Device::SetLanguage(o.lang);
    OpenGameLog();

    if (o.headless) {
        // Keep stdout for the JSON lines; the log still goes to stderr.
        Tarvo::SimulationOptions sim;
        sim.matches = o.matches;
        sim.seed = o.seed.value_or(1);
        sim.dataDir = o.dataDir;
        sim.consent = o.consent.value_or(Tarvo::ConsentAnswers{});
        return Tarvo::RunSimulation(sim, std::cout);
    }

#if SNOUT_HAVE_DESKTOP
    if (!engine::DisplayAvailable()) {
        std::fprintf(
            stderr,
            "snoutfield: no display found; run with --headless to simulate matches without a window\n");
        return 1;
    }
    engine::Random::InitState(o.seed.value_or(static_cast<int>(std::time(nullptr))));
    engine::World world;
    // The lit 3-D scene, then the interface over it; the top-down view stays as the fallback.
    engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
    world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world));
    world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
    Tarvo::SceneOptions scene;
    scene.autoStart = o.demo;
    scene.scriptedPilot = o.demo;
    Tarvo::RegisterGameContent(world, scene);
    world.LoadSceneNow("SceneBoot");
    engine::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.fullscreen = o.fullscreen;
    desktop.screenshotPath = o.screenshot;
    desktop.screenshotFrames = o.screenshot.empty() ? 0 : o.frames;
    // Screenshots are silent; a machine without a sound card plays on silently (one log line).
    if (o.screenshot.empty()) engine::Audio::OpenDevice();
    int result = engine::RunDesktop(world, desktop);
    engine::Audio::UseRecorder();  // closes the device before the world's sources go
    return result;
#else
    std::fprintf(stderr, "snoutfield: built without the desktop window; run with --headless\n");
    return 1;
#endif
}
