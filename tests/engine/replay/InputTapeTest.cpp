// The input tape: every step and clock read comes back bit for bit, steady input costs next to
// nothing, and bytes that are not such a tape are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/replay/InputTape.h"

namespace engine {
namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSame(const InputTape& a, const InputTape& b) {
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (size_t i = 0; i < a.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const TapeStep &x = a.steps[i], &y = b.steps[i];
        EXPECT_TRUE(SameBits(x.deltaTime, y.deltaTime));
        EXPECT_TRUE(SameBits(x.input.stick.x, y.input.stick.x));
        EXPECT_TRUE(SameBits(x.input.stick.y, y.input.stick.y));
        EXPECT_TRUE(SameBits(x.input.pointerPosition.x, y.input.pointerPosition.x));
        EXPECT_TRUE(SameBits(x.input.pressPosition.y, y.input.pressPosition.y));
        Input::FrameState fx = x.input, fy = y.input;
        fx.stick = fy.stick = {};  // compared by bits above (NaN is never == itself)
        EXPECT_TRUE(fx == fy);
    }
    ASSERT_EQ(a.clockReads.size(), b.clockReads.size());
    for (size_t i = 0; i < a.clockReads.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.clockReads[i], &b.clockReads[i], sizeof(double)), 0);
}

TapeStep Step(float p_dt) {
    TapeStep s;
    s.deltaTime = p_dt;
    return s;
}

struct Case {
    const char* name;
    InputTape tape;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    {
        InputTape t;  // a press and its release reported in one frame, then held keys
        TapeStep s = Step(1 / 60.0f);
        s.input.pointerPressed = s.input.pointerReleased = true;
        s.input.pointerPosition = {270, 480};
        s.input.pressPosition = {268, 481};
        t.steps.push_back(s);
        s.input.pointerPressed = s.input.pointerReleased = false;
        s.input.keyDown[static_cast<int>(Key::W)] = true;
        s.input.keyPressed[static_cast<int>(Key::Escape)] = true;
        s.input.keyReleased[static_cast<int>(Key::Backspace)] = true;
        t.steps.push_back(s);
        t.steps.push_back(Step(0.1f));
        cases.push_back({"edges", t});
    }
    {
        InputTape t;  // values a float can hold that a careless encoder would lose
        TapeStep s = Step(-0.0f);
        s.input.stick = {std::numeric_limits<float>::quiet_NaN(), -0.0f};
        s.input.pointerPosition = {std::numeric_limits<float>::infinity(), -1e-40f};
        t.steps.push_back(s);
        s.input.stick = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        t.steps.push_back(s);
        cases.push_back({"odd floats", t});
    }
    {
        InputTape t;  // a gamepad, and a name typed through an IME
        TapeStep s = Step(1 / 60.0f);
        s.input.gamepadConnected = true;
        s.input.buttonDown[static_cast<int>(GamepadButton::DpadLeft)] = true;
        s.input.buttonPressed[static_cast<int>(GamepadButton::A)] = true;
        s.input.textActive = true;
        s.input.composition = "\xE3\x81\xAD";
        t.steps.push_back(s);
        s.input.composition.clear();
        s.input.text = "\xE7\x8A\xAC Rex";
        t.steps.push_back(s);
        t.clockReads = {1.8e9, 1.8e9 + 0.25, 1.7e9, 0.0, -3.5};
        cases.push_back({"gamepad, text, clock", t});
    }
    return cases;
}

TEST(InputTape, EveryStepAndClockReadComesBackBitForBit) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = EncodeTape(c.tape);
        InputTape back;
        std::string error;
        ASSERT_TRUE(DecodeTape(bytes, back, error)) << error;
        ExpectSame(c.tape, back);
        EXPECT_EQ(EncodeTape(back), bytes);
    }
}

TEST(InputTape, SteadyAndSmoothInputCostsLittle) {
    InputTape idle, drag;
    for (int i = 0; i < 2400; ++i) {
        idle.steps.push_back(Step(1 / 60.0f));
        TapeStep s = Step(1 / 60.0f);
        s.input.pointerDown = true;
        s.input.pointerPosition = {100.0f + static_cast<float>(i), 200.0f};  // a steady drag
        drag.steps.push_back(s);
    }
    EXPECT_LT(EncodeTape(idle).size(), 16u) << "40 s of nothing is one run";
    // Only where the position crosses a power of two do its bits change pace.
    EXPECT_LT(EncodeTape(drag).size(), 128u) << "a steady drag is predicted";
}

TEST(InputTape, BytesThatAreNotATapeAreRefused) {
    InputTape t = Cases()[3].tape;
    const std::string good = EncodeTape(t);
    struct Bad {
        const char* name;
        std::string bytes;
    };
    const Bad bad[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"bytes after the end", good + '\0'},
        {"more steps than a recording holds", std::string("\xFF\xFF\xFF\xFF\x0F\x00", 6)},
        {"a run past the end", std::string("\x02\x00\x05", 3)},
        {"a step naming no field", std::string("\x01\x00\x00\x00", 4)},
        {"a step naming an unknown field", std::string("\x01\x00\x00\x80\x80\x02", 6)},
        {"a field that repeats the prediction", std::string("\x01\x00\x00\x01\x00", 5)},
        {"an endless varint", std::string(12, '\xFF')},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        InputTape out;
        std::string error;
        EXPECT_FALSE(DecodeTape(b.bytes, out, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(TapeDeck, APlayerGivesTheRecordedStepsAndClockReadsBack) {
    World world;
    TapeRecorder recorder;
    recorder.Start();
    Input::Reset();
    Input::SetKey(Key::Space, true);
    Input::BeginFrame();
    recorder.Record(world, 0.02f);
    const double read = clock::UtcNow();
    world.SetPaused(true);
    recorder.Record(world, 0.5f);  // a paused world does not step: not kept
    world.SetPaused(false);
    recorder.Stop();
    ASSERT_EQ(recorder.Tape().steps.size(), 1u);
    ASSERT_EQ(recorder.Tape().clockReads.size(), 1u);

    const InputTape tape = recorder.Tape();
    Input::Reset();
    TapePlayer player;
    player.Start(&tape);
    Input::BeginFrame();
    float dt = 1.0f;
    player.Play(dt);
    EXPECT_EQ(dt, 0.02f);
    EXPECT_TRUE(Input::KeyPressedThisFrame(Key::Space)) << "the recorded edge, not the live state";
    EXPECT_EQ(clock::UtcNow(), read);
    EXPECT_TRUE(player.Done());
    player.Stop();
    Input::Reset();
}

}  // namespace
}  // namespace engine
