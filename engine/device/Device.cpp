/*
 * Keeps one process-wide DeviceState, which setters fill and getters read back, with the
 * environment as fallback for the language and the storage folder. Vibrate and OpenUrl go to an
 * installed hook first; without one, a vibration is dropped with a single log line, and a URL
 * starts an xdg-open child process where the build allows it. Those children are remembered by pid
 * and collected later, at the next such open or at Reset, so opening a URL doesn't wait for them.
 */
#include "engine/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr Platform BuildPlatform() {
#if defined(__EMSCRIPTEN__)
    return Platform::Web;
#elif defined(__ANDROID__)
    return Platform::Android;
#elif defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    return Platform::IPhone;
#else
    return Platform::Desktop;
#endif
}

struct DeviceState {
    Platform platform = BuildPlatform();
    int width = 0, height = 0;
    float dpi = 0;
    std::optional<ScreenRect> safeArea;
    std::string language;    // override; empty means "ask the environment"
    std::string storageDir;  // empty until first asked or set: then the XDG default
    Device::VibrateHook vibrate;
    Device::OpenUrlHook openUrl;
    bool toldNoVibrator = false;
    std::vector<pid_t> openers;  // started xdg-open processes not reaped yet
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// Collects finished openers without blocking, since WNOHANG makes waitpid return 0 for a child
// still running. An exited child stays a zombie until this happens.
void ReapOpeners() {
    auto& pids = State().openers;
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        pid_t r = waitpid(pids[i], &status, WNOHANG);
        if (r == 0) {
            ++i;
        } else {
            // The last pid fills the gap and i stays put, so the moved one is checked next. A
            // waitpid error (-1) also lands here and drops the pid.
            pids[i] = pids.back();
            pids.pop_back();
        }
    }
}

bool SpawnOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page has no processes to start: the web backend installs its own opener (window.open).
    Log("Device: cannot open URL " + url + " (no opener on this platform)");
    return false;
#else
    ReapOpeners();
    // argv needs writable char pointers, hence the local copies. The URL travels as one argument,
    // so no shell interprets its characters.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets err and not errno.
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log("Device: cannot open URL " + url + " (xdg-open: " + std::strerror(err) + ")");
        return false;
    }
    State().openers.push_back(pid);
    return true;
#endif
}

}  // namespace

Platform Device::GetPlatform() {
    return State().platform;
}
int Device::ScreenWidth() {
    return State().width;
}
int Device::ScreenHeight() {
    return State().height;
}
float Device::Dpi() {
    return State().dpi;
}

ScreenRect Device::SafeArea() {
    const DeviceState& s = State();
    // An explicit area is returned as set; only the fallback follows later SetScreenSize calls.
    if (s.safeArea) return *s.safeArea;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    bool separatorOrEnd = end == locale.size() || locale[end] == '_' || locale[end] == '-' ||
                          locale[end] == '.' || locale[end] == '@';
    // For "fr_FR.UTF-8" the letters stop at end = 2 on '_', giving "fr"; "C" has 1 letter and
    // "POSIX" 5, so both give "".
    if (end < 2 || end > 3 || !separatorOrEnd) return "";  // "C", "POSIX", garbage
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string Device::Language() {
    if (!State().language.empty()) return State().language;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even when it names no language: LC_ALL=C with
        // LANG=fr_FR yields "", not "fr".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "";
}

void Device::Vibrate(int milliseconds) {
    if (State().vibrate) {
        State().vibrate(milliseconds);
        return;
    }
    // No motor: say so once, not on every radar pulse.
    if (State().toldNoVibrator) return;
    State().toldNoVibrator = true;
    LogInfo("Haptics: no vibrator on this device (asked for " + std::to_string(milliseconds) +
            " ms); vibration is off");
}

void Device::SetVibrateHook(VibrateHook hook) {
    State().vibrate = std::move(hook);
}

bool Device::OpenUrl(const std::string& url) {
    if (State().openUrl) return State().openUrl(url);
    return SpawnOpener(url);
}

void Device::SetOpenUrlHook(OpenUrlHook hook) {
    State().openUrl = std::move(hook);
}

void Device::SetPlatform(Platform platform) {
    State().platform = platform;
}
void Device::SetScreenSize(int width, int height) {
    State().width = std::max(0, width);
    State().height = std::max(0, height);
}
void Device::SetDpi(float dpi) {
    // NaN fails the comparison too, so it becomes 0, the "unknown" value.
    State().dpi = dpi > 0 ? dpi : 0;
}
void Device::SetSafeArea(ScreenRect area) {
    State().safeArea = area;
}
void Device::ClearSafeArea() {
    State().safeArea.reset();
}
void Device::SetLanguage(std::string code) {
    State().language = std::move(code);
}

const std::string& Device::StorageDir() {
    std::string& dir = State().storageDir;
    // The result is kept, so later changes to the environment go unnoticed until SetStorageDir("")
    // or Reset empties it.
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            dir = std::string(xdg) + "/snoutfield";
        else if (const char* home = std::getenv("HOME"); home && *home)
            dir = std::string(home) + "/.local/share/snoutfield";
        else
            dir = "./snoutfield-data";
    }
    return dir;
}
void Device::SetStorageDir(std::string dir) {
    State().storageDir = std::move(dir);
}

void Device::Reset() {
    DeviceState& s = State();
    ReapOpeners();
    // Running children outlive a reset of settings; their pids are carried over, or they could
    // never be reaped.
    std::vector<pid_t> openers = std::move(s.openers);
    s = DeviceState{};
    s.openers = std::move(openers);
}

}  // namespace engine
