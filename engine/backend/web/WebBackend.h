// The web backend: a WebGL2 context on the page's canvas through Emscripten's html5.h, the frame
// loop on the browser's animation frames, and the page's events.
//
// Each animation frame: the canvas is sized to its CSS box times the device pixel ratio (capped,
// since fill rate is what a phone lacks), touch and mouse events go into engine::Input (the first
// finger down is the primary pointer until it lifts; a second finger is ignored), then the
// engine's frame (engine/Frame.h) steps the World and draws its render passes, as on desktop.
// The safe-area insets the page measures (env(safe-area-inset-*)) become Device's safe area.
// A hidden page (visibilitychange) pauses the World and suspends the page's audio; showing it
// resumes both. Device::Vibrate reaches navigator.vibrate where the browser has it. A lost WebGL
// context (webglcontextlost, default prevented so the browser may give it back) stops the drawing,
// not the game; on webglcontextrestored every GL object is made again (gl::ContextRestored).
//
// Until Start() the World is stepped with a zero delta, so the first scene is drawn behind the
// page's tap-to-start screen without any game time passing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"

namespace engine {

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas element
    float maxPixelRatio = 2.0f;      // device pixels per CSS pixel, at most
    // Called after each frame with the World's step and the render passes' submission, each in
    // milliseconds of wall time (for the web bench; the GPU's own work is not in them).
    std::function<void(double updateMs, double submitMs)> onFrameTimed;
};

// Creates the context and starts the frame loop; returns at once (the browser drives the frames).
// False, with one log line starting "Window: ", when no WebGL2 context can be had.
bool RunWeb(World& world, const WebOptions& options = {});

// Lets game time run (the player tapped the start screen).
void StartWeb();

}  // namespace engine
