// The desktop backend: an SDL2 window with an OpenGL ES 3.0 context, the frame loop and the
// events. It runs a World until the window closes.
//
// Each presented frame: events go into engine::Input (mouse and the first finger as the primary
// pointer, keys, a game controller's left stick), then the engine's frame (engine/Frame.h) steps
// the World and draws its render passes, with the top-down arena view (Canvas2DPass) standing in
// when none is active, so the arena is always visible. Losing window focus
// pauses the World (World::SetPaused) as a phone pauses a backgrounded app; regaining it resumes.
// Escape is only reported as a key: the game decides what it does.
//
// Pacing: the World's target frame rate (Time::TargetFrameRate()), vsync off, the thread sleeps the
// rest of each frame; the measured delta is clamped to kMaxFrameDelta so a stall cannot make the
// game jump. Screenshot mode instead steps a fixed 1/60 s per frame without sleeping, so the image
// is the same on every run.
//
// Frames in flight: at most two presented frames wait for the GL driver at once (a fence per
// frame), so a rasteriser that lags behind, paced or not, costs frame rate rather than memory.
#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"

namespace engine {

inline constexpr float kMaxFrameDelta = 0.1f;  // seconds

struct DesktopOptions {
    int width = 540, height = 960;  // window size in screen coordinates
    bool fullscreen = false;        // desktop-sized borderless fullscreen
    std::string title = "Snoutfield";
    // When set: render screenshotFrames frames (at least 1), write the last one as a PNG here and
    // return.
    std::string screenshotPath;
    int screenshotFrames = 0;
    // Scripted runs (window tests): step a fixed 1/60 s per frame without pacing, as screenshot
    // mode does. beforeFrame runs before each frame's input snapshot with the frame number (from
    // 1) and may write synthetic input; returning false ends the run. captureFrame runs after each
    // frame is drawn; a non-empty path it returns gets that frame as a PNG.
    // renderFrame, when set, says whether a frame is drawn at all (a long scripted run draws only
    // what it looks at; the world steps every frame either way).
    bool fixedStep = false;
    std::function<bool(int frame)> beforeFrame;
    std::function<bool(int frame)> renderFrame;
    std::function<std::string(int frame)> captureFrame;
};

// Result of RunDesktop: 0 when the window was closed (or the screenshot was written).
enum DesktopResult : int {
    kDesktopOk = 0,
    kDesktopNoWindow = 1,  // no video driver, no window or no GL ES 3 context
    kDesktopScreenshotFailed = 2,
};

// Runs `world` (made current for the run) in a window until it is closed. Every failure returns
// its DesktopResult and logs one line starting "Window: ".
int RunDesktop(World& world, const DesktopOptions& options = {});

// Whether a window can be tried at all: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY is set.
[[nodiscard]] bool DisplayAvailable();

}  // namespace engine
