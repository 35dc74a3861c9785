// The input tape: every step and clock read comes back bit for bit, steady input costs next to
// nothing and steered input a few bits a step, and bytes that are not such a tape are refused.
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

// A pilot's steering as a window records it: a unit heading turning at a rate that eases towards a
// new one now and then, the steps measured by a clock (whole ticks, a little jitter), the stick
// written during the step before the one that reads it.
InputTape Steered(int p_steps, bool p_jitter, bool p_easing) {
    InputTape t;
    FrameTicks ticks;
    float angle = 0.3f, rate = 0, target = 1.5f, written = 0;
    for (int i = 0; i < p_steps; ++i) {
        TapeStep s;
        const float jitter = p_jitter ? 0.0004f * static_cast<float>((i * 7919) % 13 - 6) / 6 : 0;
        s.deltaTime = ticks.Next(1 / 60.0f + jitter);
        if (i % 29 == 0) target = -target * 0.8f;
        rate = p_easing ? rate + (target - rate) * std::fmin(1.0f, written * 6) : 0.9f;
        angle += rate * written;
        if (std::fabs(angle) > 3.14159265f) angle -= std::copysign(6.28318531f, angle);  // as pilots keep it
        s.input.gamepadConnected = true;
        s.input.stick = {std::cos(angle), std::sin(angle)};
        t.steps.push_back(s);
        written = s.deltaTime;
    }
    return t;
}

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
    {
        InputTape t = Steered(300, true, true);  // and a finger on the screen meanwhile
        for (size_t i = 0; i < t.steps.size(); ++i) {
            Input::FrameState& f = t.steps[i].input;
            f.pointerDown = i % 50 > 3;
            f.pointerPressed = i % 50 == 4;
            f.pointerReleased = i % 50 == 0 && i > 0;
            f.pointerPosition = {300.5f + static_cast<float>(i % 17), 900 - static_cast<float>(i / 3)};
            f.pressPosition = {300.5f, 900};
            f.keyDown[static_cast<int>(Key::Up)] = i % 40 < 20;
            f.keyPressed[static_cast<int>(Key::Up)] = i % 40 == 0;
            f.keyReleased[static_cast<int>(Key::Up)] = i % 40 == 20;
        }
        t.steps[100].input.stick = {0, 0};  // let go
        t.steps[200].input.stick = {-1e-39f, 1};
        cases.push_back({"steering, a drag and keys at once", t});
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
    struct Sized {
        const char* name;
        InputTape tape;
        size_t most;  // bytes, for 40 s at 60 frames a second
    };
    const Sized cases[] = {
        {"nothing", idle, 24},
        {"a steady drag", drag, 96},
        // A float angle's rounding leaves a stick a few bits a step that no guess knows.
        {"a stick turning steadily", Steered(2400, false, false), 2000},
        {"a stick turning steadily, a jittery clock", Steered(2400, true, false), 2400},
        {"a steered stick, its turn easing", Steered(2400, false, true), 2000},
        {"a steered stick, a jittery clock", Steered(2400, true, true), 2400},
    };
    for (const Sized& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = EncodeTape(c.tape);
        EXPECT_LT(bytes.size(), c.most);
        InputTape back;
        std::string error;
        ASSERT_TRUE(DecodeTape(bytes, back, error)) << error;
        ExpectSame(c.tape, back);
    }
}

TEST(InputTape, BytesThatAreNotATapeAreRefused) {
    InputTape t = Cases()[3].tape;
    const std::string good = EncodeTape(t);
    struct Bad {
        const char* name;
        std::string bytes;
    };
    std::string moreSteps = good;
    moreSteps[0] = static_cast<char>(moreSteps[0] + 1);  // one step more than the stream holds
    const Bad bad[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"only its counts", good.substr(0, 2)},
        {"bytes after the end", good + '\0'},
        {"a step more than it holds", moreSteps},
        {"more steps than a recording holds", std::string("\xFF\xFF\xFF\xFF\x0F\x00", 6)},
        {"a stream that does not start as one", std::string("\x01\x00\x01\x00\x00\x00\x00", 7)},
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
