// Snoutfield's entry point: parses the command line, then runs either the desktop window or the
// headless simulation.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/LayoutDump.h"
#include "app/Replay.h"
#include "app/Simulation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/StorageLock.h"
#include "game/flow/AlreadyRunning.h"
#include "game/flow/Scenes.h"
#include "game/platform/Kits.h"
#include "game/progression/Game.h"

#if SNOUT_HAVE_DESKTOP
#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#endif

extern char** environ;

namespace {

const char* kUsage =
    "Usage: snoutfield [options]\n"
    "\n"
    "Race computer dogs to sniff out and dig up buried treasures.\n"
    "\n"
    "Options (a value may also be given as --option=value):\n"
    "  -h, --help             show this help and exit\n"
    "  -v, --version          print the version and exit\n"
    "  --verbose              echo every log line to stderr, not only warnings\n"
    "  --data-dir DIR         storage folder for the profile and logs\n"
    "                         (default: $XDG_DATA_HOME/snoutfield or ~/.local/share/snoutfield;\n"
    "                         with --headless, a fresh temporary folder removed afterwards)\n"
    "  --seed N               seed the game's random source (default: from the clock)\n"
    "  --windowed             play in a window (default)\n"
    "  --fullscreen           play full screen\n"
    "  --size WxH             window size in pixels, each side 64 to 8192 and at most\n"
    "                         8388608 pixels in all, e.g. 2048x4096 (default 540x960)\n"
    "  --lang NAME            device language the interface follows: a code, a locale or\n"
    "                         a name (e.g. ja, de_DE.UTF-8, Korean)\n"
    "  --demo                 matches start by themselves and a pilot steers your dog\n"
    "  --render-scale S       draw the 3-D scene at S (0.25 to 1) of the window's resolution;\n"
    "                         the interface stays sharp (default: chosen from what frames\n"
    "                         cost, never below a floor; 1 with --screenshot)\n"
    "  --admin                show the developer panel on the home screen\n"
    "  --screenshot FILE      render --frames N frames, save a PNG and exit\n"
    "  --frames N             with --screenshot: frames to render first (default 60)\n"
    "  --headless             play without a window: simulate whole matches, one JSON line each\n"
    "  --matches N            with --headless: number of matches (default 1)\n"
    "  --consent LIST         with --headless: how a first launch answers the consent screens,\n"
    "                         e.g. age=on,ads=off,analytics=off (any subset; each on by default)\n"
    "  --pilot expert|skilled|casual\n"
    "                         with --headless: who steers your dog: the expert heads straight for\n"
    "                         what the nose senses; skilled and casual play like people, from\n"
    "                         the radar rings, late and unsteady (default expert)\n"
    "  --record DIR           with --headless: write one replay of each match into DIR\n"
    "  --replay FILE          play a recorded match again: in the window (pause, 2x, 4x,\n"
    "                         restart), or with --headless print its line; the profile is\n"
    "                         never touched\n"
    "  --layout-dump DIR      lay out every screen at --size and --lang without a window or GL\n"
    "                         and write each one's widgets as DIR/<screen>.json, for the layout\n"
    "                         test; the screens play on a fresh profile in a temporary folder,\n"
    "                         or in --data-dir\n"
    "  --safe-area X,Y,W,H    with --layout-dump: the window's safe area in pixels from the top\n"
    "                         left (default: a tall phone's notch and home bar, else the window)\n"
    "  --ads fill|nofill|fail what our own ad network does with a rewarded video: play it,\n"
    "                         have none, or fail to show it (default: m_adsLocalFill in\n"
    "                         assets/Settings/game.json, which ships as fill)\n"
    "\n"
    "An option that takes a value refuses one that starts with --.\n"
    "SNOUT_ASSET_DIR, when set, names the asset folder to read instead of the built-in one.\n"
    "\n"
    "Exit status: 0 done, 1 a failure (no display, a match that did not end, a screenshot not\n"
    "written), 2 a wrong command line, 3 in a --headless run: the profile could not be saved,\n"
    "or it is there but could not be read (it is left untouched and no match is played),\n"
    "4 another game is running with the same storage folder (a window says so until OK).\n"
    "A profile that does not read (damaged, another key) is copied to user.dat.bak-<time>\n"
    "beside it first; the log and stderr name the copy.\n";

// A window's buffers (the drawable, the blur targets, a screenshot's copy) take about 20 bytes a
// pixel: the area cap keeps them under 256 MB.
constexpr int kMinSide = 64, kMaxSide = 8192;
constexpr long long kMaxArea = 8388608;

// Exit statuses besides 0, 1 and the simulation's own kSimulationSaveFailed.
constexpr int kExitUsage = 2;
constexpr int kExitStorageBusy = 4;

struct Options {
    bool help = false, version = false, verbose = false, headless = false, demo = false, admin = false;
    bool windowed = false, fullscreen = false;
    int matches = 1, frames = 60, width = 540, height = 960;
    float renderScale = 0;  // 0: adaptive
    std::optional<int> seed;
    std::string dataDir, lang, screenshot, record, replay, layoutDump, safeArea;
    std::optional<Tarvo::ConsentAnswers> consent;
    std::optional<Tarvo::AdFill> ads;
    Tarvo::PilotSkill pilot = Tarvo::PilotSkill::Expert;
    // Holds long names without their value, so -h is kept as --help. Parse needs it because a
    // value alone can't show whether it was typed: --frames 60 looks the same as the default.
    std::set<std::string> given;  // every option named on the command line
};

// Accepts a whole decimal number that fits an int, and leaves out untouched on failure. The
// character test comes first because stoll would otherwise skip leading blanks and accept a plus
// sign.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty() || s.find_first_not_of("-0123456789") != std::string::npos) return false;
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        // stoll stops at the first character it can't use, so "12-3" gives 12 with used at 2 of 4
        // characters and is refused here. A lone "-" or a number too large for long long throws
        // instead and ends in the catch.
        if (used != s.size() || v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Options that take no value: where each is kept, or null for any other name.
bool* Flag(const std::string& name, Options& o) {
    return name == "--help"         ? &o.help
           : name == "--version"    ? &o.version
           : name == "--verbose"    ? &o.verbose
           : name == "--demo"       ? &o.demo
           : name == "--admin"      ? &o.admin
           : name == "--headless"   ? &o.headless
           : name == "--fullscreen" ? &o.fullscreen
           : name == "--windowed"   ? &o.windowed
                                    : nullptr;
}

// The options whose value is kept as given, and what an empty one is told it needs.
struct TextOption {
    const char* name;
    std::string Options::*field;
    const char* needs;
};
constexpr TextOption kTextOptions[] = {
    {"--data-dir", &Options::dataDir, "a folder"},
    {"--lang", &Options::lang, "a language name"},
    {"--screenshot", &Options::screenshot, "a file name"},
    {"--record", &Options::record, "a folder"},
    {"--replay", &Options::replay, "a replay file"},
    {"--layout-dump", &Options::layoutDump, "a folder"},
    {"--safe-area", &Options::safeArea, "X,Y,W,H"},
};

// Keeps the value v of option `name` (one that takes a value); returns an error message, or empty.
std::string ReadValue(const std::string& name, const std::string& v, Options& o) {
    for (const TextOption& text : kTextOptions)
        if (name == text.name) {
            if (v.empty()) return name + " needs " + text.needs;
            o.*text.field = v;
            return {};
        }
    if (name == "--seed") {
        int s = 0;
        if (!ParseInt(v, s)) return "--seed needs a whole number, got '" + v + "'";
        o.seed = s;
    } else if (name == "--matches") {
        if (!ParseInt(v, o.matches) || o.matches < 1)
            return "--matches needs a number of 1 or more, got '" + v + "'";
    } else if (name == "--consent") {
        Tarvo::ConsentAnswers answers;
        if (std::string error = Tarvo::ParseConsentAnswers(v, answers); !error.empty()) return error;
        o.consent = answers;
    } else if (name == "--ads") {
        o.ads = Tarvo::ParseAdFill(v);
        if (!o.ads) return "--ads needs fill, nofill or fail, got '" + v + "'";
    } else if (name == "--pilot") {
        std::optional<Tarvo::PilotSkill> pilot = Tarvo::ParsePilotSkill(v);
        if (!pilot) return "--pilot needs expert, skilled or casual, got '" + v + "'";
        o.pilot = *pilot;
    } else if (name == "--render-scale") {
        char* end = nullptr;
        const float f = std::strtof(v.c_str(), &end);
        if (v.empty() || *end != '\0' || !(f >= 0.25f && f <= 1.0f))
            return "--render-scale needs a number from 0.25 to 1, got '" + v + "'";
        o.renderScale = f;
    } else if (name == "--frames") {
        if (!ParseInt(v, o.frames) || o.frames < 1)
            return "--frames needs a number of 1 or more, got '" + v + "'";
    } else if (name == "--size") {
        size_t x = v.find('x');
        if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
            !ParseInt(v.substr(x + 1), o.height) || o.width < kMinSide || o.height < kMinSide ||
            o.width > kMaxSide || o.height > kMaxSide)
            return "--size needs WxH with each side from " + std::to_string(kMinSide) + " to " +
                   std::to_string(kMaxSide) + " pixels (e.g. 540x960), got '" + v + "'";
        if (static_cast<long long>(o.width) * o.height > kMaxArea)
            return "--size " + v + " is too large: at most " + std::to_string(kMaxArea) +
                   " pixels in all (e.g. 2048x4096)";
    }
    return {};
}

// Options that each parse well but would have no effect together, or contradict each other.
std::string CheckCombination(const Options& o) {
    if (o.help || o.version) return {};
    auto has = [&](const char* p_name) { return o.given.count(p_name) > 0; };
    if (o.windowed && o.fullscreen) return "--windowed and --fullscreen contradict each other";
    if (has("--safe-area") && !has("--layout-dump")) return "--safe-area needs --layout-dump";
    if (has("--layout-dump"))
        for (const std::string& other : o.given)
            if (other != "--layout-dump" && other != "--size" && other != "--lang" && other != "--data-dir" &&
                other != "--safe-area" && other != "--verbose")
                return other + " has no effect with --layout-dump";
    if (has("--record") && !o.headless) return "--record needs --headless (the window keeps its own replays)";
    if (has("--replay"))
        for (const char* recorded : {"--matches", "--seed", "--record", "--consent", "--demo", "--admin",
                                     "--data-dir", "--ads", "--pilot"})
            if (has(recorded))
                return std::string(recorded) + " has no effect with --replay (the replay brings its own)";
    if (o.headless) {
        for (const char* windowOnly : {"--screenshot", "--frames", "--size", "--windowed", "--fullscreen",
                                       "--demo", "--lang", "--admin", "--render-scale"})
            if (has(windowOnly))
                return std::string(windowOnly) + " has no effect with --headless (there is no window)";
    } else {
        if (has("--matches")) return "--matches needs --headless";
        // The window asks the player; only the simulation answers for one.
        if (has("--consent")) return "--consent works with --headless only";
        if (has("--pilot")) return "--pilot works with --headless only";
        if (has("--frames") && !has("--screenshot")) return "--frames needs --screenshot";
    }
    return {};
}

// Returns an error message, or empty on success. Nothing is silently ignored: an option that would
// have no effect, or contradicts another, is an error.
std::string Parse(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_;
        if (name.rfind("--", 0) == 0) {
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inline_ = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        if (name == "-h") name = "--help";
        if (name == "-v") name = "--version";
        if (bool* flag = Flag(name, o)) {
            if (inline_) return name + " takes no value";
            *flag = true;
            o.given.insert(name);
            continue;
        }
        static const std::set<std::string> kValued = {
            "--data-dir", "--lang",   "--screenshot",  "--seed",      "--matches",
            "--frames",   "--size",   "--consent",     "--ads",       "--pilot",
            "--record",   "--replay", "--layout-dump", "--safe-area", "--render-scale"};
        if (!kValued.count(name)) {
            if (name.rfind("-", 0) == 0) return "unknown option " + args[i];
            return "unexpected argument " + args[i];
        }
        if (o.given.count(name)) return name + " given twice";
        o.given.insert(name);
        // A valued option last on the line has no value at all: it is read as an empty one.
        const std::string v = inline_ ? *inline_ : i + 1 < args.size() ? args[++i] : std::string();
        // "--data-dir --headless" is an option forgotten, not a folder named "--headless".
        if (v.rfind("--", 0) == 0) return name + " needs a value, got the option " + v;
        if (std::string error = ReadValue(name, v, o); !error.empty()) return error;
    }
    return CheckCombination(o);
}

// A fresh folder for a headless run that was given none, so it never touches the player's profile.
std::string MakeScratchFolder() {
    // mkdtemp replaces the six X characters in place and creates the folder, so pattern holds the
    // real path afterwards. An empty result means failure, with the reason left in errno for main
    // to print.
    std::string pattern = (std::filesystem::temp_directory_path() / "snoutfield-headless-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// A seed nobody chose: differs from run to run, and is printed so the run can be repeated.
int ClockSeed() {
    std::random_device device;
    // Mixing in the clock keeps seeds varied even where random_device returns the same sequence on
    // each run.
    const auto mixed = static_cast<uint64_t>(device()) ^
                       static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Keeps the low 31 bits, so the seed is between 0 and 2147483647: it fits an int without
    // turning negative, and --seed accepts it back.
    return static_cast<int>(mixed & 0x7FFFFFFF);
}

// Every log line also goes to "snoutfield.log" in the storage folder, started afresh each run, so a
// player's report can include it. A folder that cannot be written just means no file log.
std::ofstream& GameLogFile() {
    // A function-local static outlives main's locals, so the log sink can hold a reference to it
    // until the program ends.
    static std::ofstream file;
    return file;
}
// Zero means that no sink is installed; CloseGameLog relies on this when the file could not be
// opened.
int g_gameLogSink = 0;

// The storage folder must be set before this call, because the path is read from Device once,
// here. An error from creating the folder is not examined: if it matters, opening the file fails
// too and no sink is added.
void OpenGameLog() {
    std::ofstream& file = GameLogFile();
    std::error_code ec;
    std::filesystem::create_directories(engine::Device::StorageDir(), ec);
    file.open(engine::Device::StorageDir() + "/snoutfield.log", std::ios::trunc);
    if (!file) return;
    g_gameLogSink = engine::log::AddSink([&file](std::string_view line) {
        file << line << '\n';
        // Flushing after each line keeps the log complete up to the last message if the program
        // crashes.
        file.flush();
    });
}

// Takes the storage folder for this run (creating it when missing). A folder another game holds is
// left as it is; one where no lock can be had is played unlocked, since its saves fail there anyway.
engine::StorageLock LockStorage() {
    engine::StorageLock lock = engine::StorageLock::Take(engine::Device::StorageDir());
    if (lock.GetStatus() == engine::StorageLock::Status::Unavailable)
        engine::LogInfo("Storage: playing without a lock on " + lock.Path() + ": " + lock.Error());
    return lock;
}

std::string AlreadyRunningLine() {
    return "Snoutfield is already running with the storage folder " + engine::Device::StorageDir() +
           "; close it first, or choose another folder with --data-dir";
}

// Before a scratch folder is removed.
void CloseGameLog() {
    // The sink goes before the file is closed, so no later log line is written to a closed stream.
    if (g_gameLogSink) engine::log::RemoveSink(g_gameLogSink);
    g_gameLogSink = 0;
    GameLogFile().close();
}

// The simulation: whole matches without a window, one JSON line each on stdout.
int RunHeadless(const Options& o, int seed) {
    std::string scratch;
    if (o.dataDir.empty()) {
        scratch = MakeScratchFolder();
        if (scratch.empty()) {
            std::fprintf(stderr, "snoutfield: cannot make a temporary folder for the headless run: %s\n",
                         std::strerror(errno));
            return 1;
        }
    }
    engine::Device::SetStorageDir(scratch.empty() ? o.dataDir : scratch);
    // Before anything in the folder is read or written, the log included.
    engine::StorageLock lock = LockStorage();
    if (lock.GetStatus() == engine::StorageLock::Status::Busy) {
        std::fprintf(stderr, "snoutfield: %s\n", AlreadyRunningLine().c_str());
        return kExitStorageBusy;
    }
    OpenGameLog();
    // Keep stdout for the JSON lines; warnings go to stderr.
    Tarvo::SimulationOptions sim;
    sim.matches = o.matches;
    sim.seed = seed;
    sim.consent = o.consent.value_or(Tarvo::ConsentAnswers{});
    sim.adFill = o.ads;
    sim.pilot = o.pilot;
    sim.recordDir = o.record;
    int rc = Tarvo::RunSimulation(sim, std::cout);
    if (!scratch.empty()) {
        CloseGameLog();
        lock.Release();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}

// This program's own file, to start it again for a replay; empty when it cannot be told.
std::string SelfPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// "Watch again" on the desktop: the replay in its own process and window, on its own throwaway
// profile, while the game waits underneath. Null when this program's file cannot be told.
std::function<void(const std::string&)> WatchInOwnWindow(std::string p_program) {
    if (p_program.empty()) return nullptr;
    return [program = std::move(p_program)](const std::string& p_path) {
        std::vector<std::string> args = {program, "--replay", p_path};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }  // earlier replays that have closed
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            engine::Log("Replay: cannot start " + program);
    };
}

#if SNOUT_HAVE_DESKTOP
// The lit 3-D scene at its render scale (fixed by --render-scale, full size for a screenshot,
// otherwise chosen by frame cost), the blur behind popups, then the interface over them.
void AddRenderers(engine::World& world, const Options& o) {
    world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world))
        .Scaler()
        .Fix(o.renderScale > 0      ? o.renderScale
             : o.screenshot.empty() ? 0.0f
                                    : 1.0f);
    world.AddSubsystem(std::make_unique<engine::BlurPass>(world));
    world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
}
#endif

// The game in a window (or, with --screenshot, its first frames into a PNG).
int RunWindow(const Options& o, int seed) {
    if (!o.dataDir.empty()) engine::Device::SetStorageDir(o.dataDir);
    if (!o.lang.empty()) engine::Device::SetLanguage(o.lang);

#if SNOUT_HAVE_DESKTOP
    // Checked first: a run that cannot open a window leaves the storage folder untouched.
    if (!engine::DisplayAvailable()) {
        std::fprintf(
            stderr,
            "snoutfield: no display found; run with --headless to simulate matches without a window\n");
        return 1;
    }
    engine::StorageLock lock = LockStorage();
    // A second window on a folder another game holds opens no log there (that would empty the
    // other game's) and shows only the card that says so.
    const bool busy = lock.GetStatus() == engine::StorageLock::Status::Busy;
    if (busy)
        engine::Log("Storage: " + AlreadyRunningLine());
    else
        OpenGameLog();
    engine::Random::InitState(seed);
    engine::World world;
    // The lit 3-D scene, then the interface over it; the top-down view stays as the fallback.
    engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
    // Linked shaders are kept in the storage folder, so a later start links them from the driver's
    // binary; a window on a folder another game holds writes nothing there.
    if (!busy) engine::gl::SetProgramCacheFolder(engine::Device::StorageDir() + "/gl-programs");
    AddRenderers(world, o);
    if (o.ads) Tarvo::Kits::SetAds(std::make_unique<Tarvo::LocalAdsKit>(*o.ads));
    Tarvo::SceneOptions scene;
    scene.autoStart = o.demo;
    scene.scriptedPilot = o.demo;
    scene.admin = o.admin;
    // Attract mode answers the rating prompt by itself: nobody is there to rate, so no browser.
    if (o.demo) Tarvo::Kits::SetStoreReview(std::make_unique<Tarvo::LogStoreReviewKit>());
    Tarvo::RegisterGameContent(world, scene);
    bool confirmed = false;
    Tarvo::RegisterAlreadyRunningScene(world, [&confirmed] { confirmed = true; });
    // Every finished match is kept for watching again (not for screenshots, which play no match,
    // nor behind the card of a folder another game holds).
    std::unique_ptr<Tarvo::WindowReplays> replays;
    if (o.screenshot.empty() && !busy)
        replays = std::make_unique<Tarvo::WindowReplays>(
            world, Tarvo::RecordSetup{scene, o.ads, seed, SNOUT_VERSION}, WatchInOwnWindow(SelfPath()));
    world.LoadSceneNow(busy ? Tarvo::kSceneAlreadyRunning : "SceneBoot");
    engine::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.fullscreen = o.fullscreen;
    desktop.screenshotPath = o.screenshot;
    desktop.screenshotFrames = o.screenshot.empty() ? 0 : o.frames;
    // The OK on the card closes the window.
    if (busy) desktop.beforeFrame = [&confirmed](int) { return !confirmed; };
    // Screenshots are silent; a machine without a sound card plays on silently (one log line).
    if (o.screenshot.empty() && !busy) engine::Audio::OpenDeviceSoon();
    const int rc = engine::RunDesktop(world, desktop);
    engine::Audio::UseRecorder();  // closes the device before the world's sources go
    if (!o.screenshot.empty() && rc == engine::kDesktopOk) {
        std::error_code ec;
        std::filesystem::path where = std::filesystem::absolute(o.screenshot, ec);
        std::printf("snoutfield: screenshot saved to %s\n", (ec ? o.screenshot : where.string()).c_str());
    }
    // No window and no screenshot alike are failures (the backend's line says which).
    if (rc != engine::kDesktopOk) return 1;
    return busy ? kExitStorageBusy : 0;
#else
    (void)seed;
    std::fprintf(stderr, "snoutfield: built without the desktop window; run with --headless\n");
    return 1;
#endif
}

int RunReplayWindow(const Options& o, const Tarvo::ReplayFile& p_replay);

// Every screen's widgets into files, headless.
int RunLayoutDump(const Options& o) {
    Tarvo::LayoutDumpOptions dump;
    dump.dir = o.layoutDump;
    dump.width = o.width;
    dump.height = o.height;
    dump.lang = o.lang;
    dump.dataDir = o.dataDir;
    if (!o.safeArea.empty()) {
        Tarvo::LayoutDumpOptions::Area area;
        if (!Tarvo::ParseSafeArea(o.safeArea, o.width, o.height, area)) {
            std::fprintf(
                stderr,
                "snoutfield: --safe-area needs X,Y,W,H inside the %dx%d window, got '%s' (see --help)\n",
                o.width, o.height, o.safeArea.c_str());
            return kExitUsage;
        }
        dump.safeArea = area;
    }
    return Tarvo::RunLayoutDump(dump);
}

// A recorded match again, on a throwaway copy of the profile it started from: a fresh temporary
// storage folder, removed afterwards.
int RunReplay(const Options& o) {
    Tarvo::ReplayFile replay;
    std::string error;
    if (!Tarvo::ReadReplayFile(o.replay, SNOUT_VERSION, replay, error)) {
        std::fprintf(stderr, "snoutfield: %s\n", error.c_str());
        return 1;
    }
    const std::string scratch = MakeScratchFolder();
    if (scratch.empty()) {
        std::fprintf(stderr, "snoutfield: cannot make a temporary folder for the replay: %s\n",
                     std::strerror(errno));
        return 1;
    }
    engine::Device::SetStorageDir(scratch);
    if (!o.lang.empty()) engine::Device::SetLanguage(o.lang);
    OpenGameLog();
    const int rc = o.headless ? Tarvo::PlayReplayHeadless(replay, std::cout) : RunReplayWindow(o, replay);
    CloseGameLog();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return rc;
}

// The replay in a window, with its controls; the camera follows the player's dog as in the match.
int RunReplayWindow(const Options& o, const Tarvo::ReplayFile& p_replay) {
#if SNOUT_HAVE_DESKTOP
    if (!engine::DisplayAvailable()) {
        std::fprintf(stderr,
                     "snoutfield: no display found; run with --headless to print the replay's line\n");
        return 1;
    }
    engine::World world;
    engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
    AddRenderers(world, o);
    Tarvo::Kits::SetStoreReview(std::make_unique<Tarvo::LogStoreReviewKit>());
    Tarvo::ReplayPlayer player(world, p_replay, true);
    Tarvo::ReplayControls controls(player);
    engine::DesktopOptions desktop;
    desktop.width = o.width;
    desktop.height = o.height;
    desktop.fullscreen = o.fullscreen;
    desktop.title = "Snoutfield replay";
    desktop.screenshotPath = o.screenshot;
    desktop.screenshotFrames = o.screenshot.empty() ? 0 : o.frames;
    if (o.screenshot.empty()) engine::Audio::OpenDevice();
    const int rc = engine::RunDesktop(world, desktop);
    engine::Audio::UseRecorder();
    return rc;
#else
    (void)o;
    (void)p_replay;
    std::fprintf(stderr, "snoutfield: built without the desktop window; run with --headless\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (std::string error = Parse(argc, argv, o); !error.empty()) {
        std::fprintf(stderr, "snoutfield: %s (see --help)\n", error.c_str());
        return kExitUsage;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (o.version) {
        std::printf("snoutfield %s\n", SNOUT_VERSION);
        return 0;
    }
    // Routine lines (kits starting, pauses) go to the log file; the terminal gets what went wrong.
    engine::log::SetEchoInfoToStderr(o.verbose);
    // Another asset folder (a copy with other settings, for a what-if run of the balance lab).
    if (const char* assets = std::getenv("SNOUT_ASSET_DIR"); assets && *assets)
        Tarvo::Game::SetAssetDir(assets);
    if (!o.replay.empty()) return RunReplay(o);
    if (!o.layoutDump.empty()) return RunLayoutDump(o);
    const int seed = o.seed ? *o.seed : ClockSeed();
    return o.headless ? RunHeadless(o, seed) : RunWindow(o, seed);
}
