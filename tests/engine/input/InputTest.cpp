// The input facade's frame contract: a frame sees one snapshot, edges last exactly one frame and
// are never lost between two BeginFrames, and the stick's dead zone shapes the raw deflection.
#include <gtest/gtest.h>

#include "engine/ProcessState.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Input is held in static state, so a key or button left down by one test would still be down in
// the next, and its press would then give no edge. Resetting before and after each body lets every
// test start with nothing held and no edge pending.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(InputTest, PointerPressDragReleaseOverFrames) {
    Input::SetPointer(true, {100, 200});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Input::PressPosition(), (Vec2{100, 200}));

    Input::SetPointer(true, {130, 260});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FALSE(Input::PointerPressedThisFrame()) << "a press is an edge, reported in one frame";
    EXPECT_EQ(Input::PointerPosition(), (Vec2{130, 260}));
    EXPECT_EQ(Input::PressPosition(), (Vec2{100, 200})) << "dragging keeps the press position";

    // The release comes with a new position, which the snapshot must take over even though the
    // pointer is no longer down.
    Input::SetPointer(false, {140, 270});
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{140, 270}));

    // No input arrives before this call, so starting a frame is by itself enough to drop the
    // release edge.
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
}

// Both changes fall between two BeginFrames and the pointer is up before and after, so comparing
// one snapshot with the next would show nothing. The edges have to be noted as SetPointer is
// called, and the press position stays at {10, 20} although the release came at {12, 22}.
TEST_F(InputTest, TapWithinOneFrameStillReportsBothEdges) {
    Input::SetPointer(true, {10, 20});
    Input::SetPointer(false, {12, 22});
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PressPosition(), (Vec2{10, 20}));
}

TEST_F(InputTest, QueriesReadTheFrameSnapshotNotTheLiveState) {
    // Takes an idle snapshot first, so the checks before the second BeginFrame have a frame to
    // read that predates the input.
    Input::BeginFrame();
    Input::SetPointer(true, {5, 5});
    Input::SetKey(Key::Space, true);
    EXPECT_FALSE(Input::PointerDown()) << "input arriving mid-frame waits for the next frame";
    EXPECT_FALSE(Input::IsKeyDown(Key::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::IsKeyDown(Key::Space));
}

TEST_F(InputTest, KeysAreIndependentAndEdgeOnce) {
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right, Key::Escape,
                  Key::Space, Key::Enter}) {
        SCOPED_TRACE(static_cast<int>(k));
        // Drops the previous key's state, including the release edge it ended with, so each key is
        // tested from idle.
        Input::Reset();
        Input::SetKey(k, true);
        Input::SetKey(k, true);  // key repeat must not re-trigger the edge
        Input::BeginFrame();
        EXPECT_TRUE(Input::IsKeyDown(k));
        EXPECT_TRUE(Input::KeyPressedThisFrame(k));
        for (Key other : {Key::W, Key::Escape, Key::Enter}) {
            // Covers both directions at once: for W, W itself must be down while Escape and Enter
            // are up; for A, all three must be up.
            EXPECT_EQ(Input::IsKeyDown(other), other == k);
        }
        Input::BeginFrame();
        EXPECT_TRUE(Input::IsKeyDown(k));
        EXPECT_FALSE(Input::KeyPressedThisFrame(k));
        Input::SetKey(k, false);
        Input::BeginFrame();
        EXPECT_FALSE(Input::IsKeyDown(k));
        EXPECT_TRUE(Input::KeyReleasedThisFrame(k));
    }
}

// A gamepad reports a held button again (a second controller event, a re-read state): as with
// key repeat, that is no new press.
TEST_F(InputTest, GamepadButtonsAreIndependentAndEdgeOnce) {
    for (GamepadButton b : {GamepadButton::A, GamepadButton::B, GamepadButton::DpadUp,
                            GamepadButton::DpadDown, GamepadButton::DpadLeft, GamepadButton::DpadRight}) {
        SCOPED_TRACE(static_cast<int>(b));
        Input::Reset();
        Input::SetGamepadButton(b, true);
        Input::SetGamepadButton(b, true);
        Input::BeginFrame();
        EXPECT_TRUE(Input::IsGamepadButtonDown(b));
        EXPECT_TRUE(Input::GamepadButtonPressedThisFrame(b));
        for (GamepadButton other : {GamepadButton::A, GamepadButton::DpadLeft})
            EXPECT_EQ(Input::IsGamepadButtonDown(other), other == b);
        // The pair of calls above repeats the press within one frame; this one repeats it after a
        // BeginFrame has already consumed the edge, so the button must stay down without a new
        // press.
        Input::SetGamepadButton(b, true);  // reported again while held
        Input::BeginFrame();
        EXPECT_TRUE(Input::IsGamepadButtonDown(b));
        EXPECT_FALSE(Input::GamepadButtonPressedThisFrame(b));
        Input::SetGamepadButton(b, false);
        Input::BeginFrame();
        EXPECT_FALSE(Input::IsGamepadButtonDown(b));
        EXPECT_FALSE(Input::GamepadButtonPressedThisFrame(b));
    }
}

// The expected values fit a dead zone of radius 0.2 with the rest rescaled to 0..1 and the
// direction kept: a length of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. The corner {1, 1} has
// length 1.414, is cut to 1, and so leaves 0.7071 on each axis.
TEST_F(InputTest, StickDeadZone) {
    struct Case {
        Vec2 raw;
        Vec2 expected;
    } cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.19f, 0.0f}, {0.0f, 0.0f}},               // inside the dead zone
        {{0.1f, 0.15f}, {0.0f, 0.0f}},               // length 0.18: the zone is round, not per axis
        {{0.6f, 0.0f}, {0.5f, 0.0f}},                // halfway between the edge and full travel
        {{0.0f, -1.0f}, {0.0f, -1.0f}},              // full travel down
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},  // a square gate's corner is clamped to length 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw.x << "," << c.raw.y);
        Input::SetGamepadConnected(true);
        Input::SetGamepadStick(c.raw);
        // The stick is read from the snapshot too, so each case needs its own frame. No reset is
        // needed between cases, since the raw value is overwritten each time.
        Input::BeginFrame();
        // The tolerance absorbs float rounding in the length and the rescaling.
        EXPECT_NEAR(Input::GamepadStick().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(Input::GamepadStick().y, c.expected.y, 1e-5f);
    }
}

TEST_F(InputTest, DisconnectingTheGamepadCentresTheStick) {
    Input::SetGamepadConnected(true);
    Input::SetGamepadStick({1, 0});
    Input::BeginFrame();
    // Stops the test if the gamepad never showed as connected, since the checks after the
    // disconnect would then pass without proving anything.
    ASSERT_TRUE(Input::GamepadConnected());
    // No centred stick value is sent, so the zero read below has to come from the disconnect
    // itself; otherwise the last deflection, full right, would go on steering.
    Input::SetGamepadConnected(false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GamepadConnected());
    EXPECT_EQ(Input::GamepadStick(), (Vec2{}));
}

}  // namespace
