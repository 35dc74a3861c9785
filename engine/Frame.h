// One frame as every backend runs it, written once: the backends keep only their event pump, their
// clock or pacing, and their present.
//
// Per frame, in this order: Frame::Step (Input::BeginFrame, then World::Step, or with a FrameTap
// set, its Steps() world steps, each after the tap's BeforeStep), and only when Step
// says the world is fit to be drawn, Frame::Render: every active RenderPass of the World, lowest
// Order() first (registration order among equals), or the backend's fallback pass when none is
// active. The backend owns the World, the fallback and the screen; the Frame only borrows them and
// keeps the pass list, reused so that a steady frame allocates nothing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderPass.h"

namespace engine {

// What records or plays back the frames (a replay): Frame::Step asks it once per backend frame how
// many world steps to run, then hands it each step's input and delta before the world steps.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // World steps for this backend frame, asked after Input::BeginFrame (so a player of a recording
    // reads the real keys here): 1 runs the frame as usual, 0 holds the world (paused, ended),
    // more runs it faster.
    [[nodiscard]] virtual int Steps(World& world) {
        (void)world;
        return 1;
    }
    // Before each world step: may read the frame's input (Input::CurrentFrame) and delta, or replace
    // them (Input::ReplaceFrame).
    virtual void BeforeStep(World& world, float& deltaTime) = 0;
};

// What a backend that draws lends its frames. {} draws the passes into whatever target is current
// and nothing when none is active.
struct FrameDesc {
    // Drawn when no pass is active, so that the player always sees the arena (null: nothing).
    RenderPass* fallback = nullptr;
    // Makes the screen the draw target at the drawable size: called before the first pass and after
    // each one, so a pass that drew into a texture never leaves the next drawing off screen.
    std::function<void(int width, int height)> bindScreen;
};

// A window's measured frame times as its world is given them: whole ticks of 1/4096 s, the part of
// a tick left over carried into the next frame. Over a run the world sees the time that passed to
// within a tick, a frame's step is off the measured one by less than a desktop clock's own jitter,
// and a recording of the run holds a few distinct steps instead of a new float every frame.
class FrameTicks {
public:
    static constexpr double kTick = 1.0 / 4096;
    // The step for a frame measured at `seconds` (clamped by the caller); 0 stays 0.
    [[nodiscard]] float Next(float seconds);

private:
    double _carry = 0;
};

class Frame {
public:
    explicit Frame(FrameDesc desc = {});
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Frames drawn and handed to the screen in this process, each counted at the step after it.
    [[nodiscard]] static uint64_t Presented();
    // A backend that draws is running (some Frame exists); a world stepped without one is never drawn.
    [[nodiscard]] static bool Drawing();

    // Audio::FramePresented when a Render came since the last step (its frame is on the screen by
    // now), Input::BeginFrame, then world.Step(deltaTime) (unscaled seconds). False when this frame must
    // not be drawn: a scene loaded at the end of the step shows every screen as built until the next
    // step has run its objects' Start, so the screen keeps the last frame meanwhile. A backend
    // without a screen may ignore the answer.
    [[nodiscard]] static bool Step(World& world, float deltaTime);

    // The one tap of the process (null: none). Not owned.
    static void SetTap(FrameTap* tap);
    [[nodiscard]] static FrameTap* Tap();

    // Draws `world` at width x height drawable pixels: its active passes in CollectPasses order, or
    // the fallback when there are none.
    void Render(const World& world, int width, int height);

    // The passes the last Render drew, in the order drawn; empty when it drew the fallback.
    [[nodiscard]] const std::vector<RenderPass*>& Passes() const { return _passes; }

private:
    FrameDesc _desc;
    std::vector<RenderPass*> _passes;
};

// Every active render pass of `world`, lowest Order() first and in registration order among
// equals. `out` is emptied first and keeps its capacity.
void CollectPasses(const World& world, std::vector<RenderPass*>& out);

}  // namespace engine
