// The headless backend's clock is fixed and deterministic, and scripted input reaches the frame
// that follows it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ProcessState.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Steps a World through a HeadlessBackend and checks its frame count, step length and summed time
// against values worked out by hand. The components slow a frame down or record input during
// Update, and the tests read the outcome from their fields or from world.Time(). A World must
// exist before GameObject::Create and the backend are used, since both work on it.
class PressRecorder : public Component {
public:
    int presses = 0;
    uint64_t lastPressFrame = 0;

protected:
    void Update() override {
        if (Input::PointerPressedThisFrame()) {
            ++presses;
            lastPressFrame = Time::FrameCount();
        }
    }
};

TEST(HeadlessBackendTest, TimeAdvancesExactlyByFramesOverTheTargetRate) {
    struct Case {
        int targetFps;
        int frames;
    } cases[] = {{60, 60}, {60, 600}, {30, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetFps);
        World world;
        world.Time().targetFrameRate = c.targetFps;
        HeadlessBackend backend(world);
        backend.Step(c.frames);
        EXPECT_EQ(world.Time().frameCount, static_cast<uint64_t>(c.frames));
        EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, 1.0f / c.targetFps);
        EXPECT_NEAR(world.Time().unscaledTime, double(c.frames) / c.targetFps, 1e-4);
    }
}

// A frame that takes long in real time (here: a component that sleeps) still advances the clock by
// exactly one fixed step, so runs repeat whatever the machine does meanwhile.
class SlowFrame : public Component {
protected:
    void Update() override {
        // Sleeps in frames 7, 107 and 207 of the 300, each time for almost two 16.7 ms steps.
        if (Time::FrameCount() % 100 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

TEST(HeadlessBackendTest, EveryFrameIsExactlyOneStepWhateverTheWallClockDoes) {
    World world;
    GameObject::Create("slow").AddComponent<SlowFrame>();
    HeadlessBackend backend(world);
    const float step = 1.0f / 60.0f;
    double expected = 0;
    for (int i = 0; i < 300; ++i) {
        backend.Step(1);
        ASSERT_EQ(world.Time().unscaledDeltaTime, step) << "frame " << i;
        ASSERT_EQ(world.Time().deltaTime, step) << "frame " << i;
        // A float widened to double leaves enough spare bits to add 300 steps without rounding, so
        // the test can demand exact equality.
        expected += static_cast<double>(step);
        ASSERT_EQ(world.Time().time, expected) << "frame " << i;
    }
}

TEST(HeadlessBackendTest, RunUntilStopsAtTheCondition) {
    World world;
    HeadlessBackend backend(world);
    // 1.0f / 60 rounds slightly up, so 30 steps sum to just over 0.5 and the run stops at frame
    // 30, not 31.
    EXPECT_TRUE(backend.RunUntil([&] { return world.Time().time >= 0.5; }, 1000));
    EXPECT_EQ(world.Time().frameCount, 30u);

    EXPECT_FALSE(backend.RunUntil([] { return false; }, 7));
    EXPECT_EQ(world.Time().frameCount, 37u);

    EXPECT_TRUE(backend.RunUntil([] { return true; }, 7)) << "a condition already met steps nothing";
    EXPECT_EQ(world.Time().frameCount, 37u);
}

TEST(HeadlessBackendTest, ScriptedPressIsSeenByExactlyTheNextFrame) {
    ResetProcessState();
    World world;
    auto& recorder = GameObject::Create("r").AddComponent<PressRecorder>();
    HeadlessBackend backend(world);
    backend.Step(3);
    // Three steps are done, so the press belongs to frame 4; the pointer stays down in frames 5
    // and 6, which must not count it again.
    Input::SetPointer(true, {50, 50});
    backend.Step(3);
    EXPECT_EQ(recorder.presses, 1);
    EXPECT_EQ(recorder.lastPressFrame, 4u);
    ResetProcessState();
}

}  // namespace
