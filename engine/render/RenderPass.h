// A render pass draws the world into the current GL framebuffer once per presented frame.
// Passes are World subsystems; the frame (engine/Frame.h) runs every active pass, lowest Order()
// first, after the frame's step and before the backend presents. Headless runs have no GL context
// and draw nothing.
#pragma once

#include "engine/core/World.h"

namespace engine {

class RenderPass : public Subsystem {
public:
    // Called with the GL ES 3 context current; width and height are the drawable size in pixels.
    virtual void Render(int width, int height) = 0;
    [[nodiscard]] virtual int Order() const { return 0; }
    // False while the pass has nothing to show (the frame then draws the backend's fallback view).
    [[nodiscard]] virtual bool Active() const { return true; }
};

}  // namespace engine
