// A render pass draws the world into the current GL framebuffer once per presented frame.
// Passes are World subsystems; the desktop backend runs every pass, lowest Order() first, after the
// frame's step and before it swaps buffers. Headless runs have no GL context and draw nothing.
#pragma once

#include "engine/core/World.h"

namespace engine {

class RenderPass : public Subsystem {
public:
    // Called with the GL ES 3 context current; width and height are the drawable size in pixels.
    virtual void Render(int width, int height) = 0;
    [[nodiscard]] virtual int Order() const { return 0; }
    // False while the pass has nothing to show (the backend then falls back to the top-down view).
    [[nodiscard]] virtual bool Active() const { return true; }
};

}  // namespace engine
