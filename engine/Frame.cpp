#include "engine/Frame.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
FrameTap* g_tap = nullptr;
bool g_rendered = false;  // a Render since the last Step
uint64_t g_presented = 0;
int g_frames = 0;  // Frame objects alive
}  // namespace

Frame::Frame(FrameDesc desc) : _desc(std::move(desc)) {
    ++g_frames;
}
Frame::~Frame() {
    --g_frames;
}
uint64_t Frame::Presented() {
    return g_presented;
}
bool Frame::Drawing() {
    return g_frames > 0;
}

bool Frame::Step(World& world, float deltaTime) {
    // The backend presents what Render drew before it steps again: work put off for the first
    // frame's sake starts once one is on the screen.
    if (g_rendered) {
        g_rendered = false;
        ++g_presented;
        Audio::FramePresented();
    }
    Input::BeginFrame();
    if (!g_tap) {
        world.Step(deltaTime);
        return !world.SceneStartsPending();
    }
    const int steps = g_tap->Steps(world);
    for (int i = 0; i < steps && g_tap; ++i) {
        float dt = deltaTime;
        g_tap->BeforeStep(world, dt);
        world.Step(dt);
    }
    return !world.SceneStartsPending();
}

float FrameTicks::Next(float seconds) {
    if (!(seconds > 0)) return 0;
    const double total = static_cast<double>(seconds) + _carry;
    const double ticks = std::floor(total / kTick);
    _carry = total - ticks * kTick;
    return static_cast<float>(ticks * kTick);
}

void Frame::SetTap(FrameTap* tap) {
    g_tap = tap;
}

FrameTap* Frame::Tap() {
    return g_tap;
}

void Frame::Render(const World& world, int width, int height) {
    g_rendered = true;
    CollectPasses(world, _passes);
    if (_desc.bindScreen) _desc.bindScreen(width, height);
    if (_passes.empty()) {
        if (_desc.fallback) _desc.fallback->Render(width, height);
        return;
    }
    for (RenderPass* pass : _passes) {
        pass->Render(width, height);
        if (_desc.bindScreen) _desc.bindScreen(width, height);
    }
}

void CollectPasses(const World& world, std::vector<RenderPass*>& out) {
    out.clear();
    world.GetSubsystems<RenderPass>(out);
    std::erase_if(out, [](const RenderPass* p) { return !p->Active(); });
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer (a handful of passes).
    for (size_t i = 1; i < out.size(); ++i) {
        RenderPass* p = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->Order() > p->Order(); --j) out[j] = out[j - 1];
        out[j] = p;
    }
}

}  // namespace engine
