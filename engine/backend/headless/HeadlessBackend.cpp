#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/Frame.h"

namespace engine {

HeadlessBackend::HeadlessBackend(World& world, HeadlessOptions options) : _world(&world), _options(options) {}

float HeadlessBackend::FixedDelta() const {
    if (_options.fixedDelta > 0) return _options.fixedDelta;
    int fps = _world->Time().targetFrameRate;
    // A target of 30 gives 1/30 s; zero or less falls back to 1/60.
    return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

void HeadlessBackend::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Nothing is drawn here, so whether the frame was fit to be drawn does not matter.
        const float dt = FixedDelta();
        (void)Frame::Step(*_world, dt);
        ++_frames;
        s_secondsStepped += dt;
    }
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(1);
    }
    // Counts a condition met by the last frame.
    return done();
}

}  // namespace engine
