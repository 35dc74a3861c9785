// The backend without a window: steps a World on a fixed, deterministic clock. Used by tests,
// scenarios and the simulation mode. Nothing is drawn (render passes need a GL context).
//
// Each frame: the engine's Frame::Step (engine/Frame.h) by FixedDelta(). Scripted input is written
// with the Input setters between calls; it is seen by the next frame stepped. The backend does not
// own the World.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/World.h"

namespace engine {

struct HeadlessOptions {
    // Seconds per frame; 0 means 1 / the World's target frame rate at each frame (60 when unset).
    float fixedDelta = 0;
};

class HeadlessBackend {
public:
    explicit HeadlessBackend(World& world, HeadlessOptions options = {});

    // Seconds the next frame will advance the (unscaled) clock by.
    [[nodiscard]] float FixedDelta() const;

    void Step(int frames = 1);
    // Steps until done() holds (checked before every frame) or maxFrames frames have run.
    // Returns whether done() held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    [[nodiscard]] uint64_t FramesStepped() const { return _frames; }
    // Simulated seconds stepped by every headless backend of this process so far: a benchmark of a
    // whole run reads it around the run, whose backend it never sees.
    [[nodiscard]] static double SecondsSteppedInProcess() { return s_secondsStepped; }
    [[nodiscard]] World& world() const { return *_world; }

private:
    World* _world;
    HeadlessOptions _options;
    uint64_t _frames = 0;
    static inline double s_secondsStepped = 0;
};

}  // namespace engine
