// How large a replay's input tape is for 40 s of play, and what a general-purpose compressor would
// make of it: the encoder's time per tape, with its size ("tape_bytes") and zlib's at level 9
// ("zlib_bytes") as counters.
//
// The inputs are what people give, 60 frames a second: a finger pressed, dragged slowly around (a
// step of half a pixel on one frame in three, turning gently) and lifted again every few seconds,
// at the positions a phone's browser reports (half pixels); the same drag with a mouse (whole
// pixels); keys held for a third of a second to a second and a half, one after another; a stick
// steered like a pilot's, a unit heading whose turn eases towards a new rate every few tenths of a
// second. Frame times are either the headless run's fixed step, the browser's (its animation
// frames come 16.660, 16.665 or 16.670 ms apart) or the desktop window's (a measured clock, a few
// tenths of a millisecond either way), the last two as a window gives them to its world: in whole
// ticks (engine::FrameTicks).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/Frame.h"
#include "engine/replay/InputTape.h"

namespace {

using engine::InputTape;
using engine::TapeStep;

constexpr int kSteps = 40 * 60;

enum class Clock { Fixed, Browser, Desktop };
enum class Play { Touch, Mouse, Keys, Stick };

InputTape Make(Play p_play, Clock p_clock) {
    std::mt19937 rng(7);
    std::discrete_distribution<int> browser({8, 64, 28});
    std::normal_distribution<float> desktop(1 / 60.0f, 0.0003f);
    std::uniform_real_distribution<float> turn(-0.04f, 0.04f), chance(0, 1);
    std::uniform_int_distribution<int> hold(20, 90), key(0, 7);
    const float kBrowser[] = {0.01666f, 0.016665f, 0.01667f};
    engine::FrameTicks ticks;
    InputTape t;
    float angle = 0, rate = 0, rateTarget = 0;
    engine::Vec2 finger{540, 1400};
    int held = 0, left = 0;
    for (int i = 0; i < kSteps; ++i) {
        TapeStep s;
        s.deltaTime = p_clock == Clock::Fixed     ? 1 / 60.0f
                      : p_clock == Clock::Browser ? ticks.Next(kBrowser[browser(rng)])
                                                  : ticks.Next(desktop(rng));
        if (p_play == Play::Stick) {
            // The pilot writes the stick during the step before the one that reads it.
            const float written = t.steps.empty() ? 0.0f : t.steps.back().deltaTime;
            if (i % 24 == 0) rateTarget = turn(rng) * 50;  // radians a second
            rate += (rateTarget - rate) * std::fmin(1.0f, written * 6);
            angle += rate * written;
            if (std::fabs(angle) > 3.14159265f) angle -= std::copysign(6.28318531f, angle);
            s.input.gamepadConnected = true;
            s.input.stick = {std::cos(angle), std::sin(angle)};
        } else if (p_play == Play::Keys) {
            if (left-- <= 0) {
                held = key(rng);
                left = hold(rng);
                s.input.keyPressed[held % 4] = true;
            }
            s.input.keyDown[held % 4] = true;
            if (held >= 4) s.input.keyDown[(held + 1) % 4] = true;
        } else {
            // Down for about five seconds, up for a sixth of one.
            const int phase = i % 300;
            s.input.pointerDown = phase >= 10;
            s.input.pointerPressed = phase == 10;
            s.input.pointerReleased = phase == 0 && i > 0;
            s.input.pressPosition = {540, 1400};
            angle += turn(rng);
            if (chance(rng) < 1 / 3.0f)
                finger = finger + engine::Vec2{std::cos(angle), std::sin(angle)} * 0.5f;
            const float grain = p_play == Play::Mouse ? 1.0f : 0.5f;
            s.input.pointerPosition = {std::round(finger.x / grain) * grain,
                                       std::round(finger.y / grain) * grain};
        }
        t.steps.push_back(s);
    }
    return t;
}

size_t Zlib(const std::string& p_bytes) {
    uLongf size = compressBound(p_bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(p_bytes.data()),
              p_bytes.size(), 9);
    return size;
}

void BM_EncodeTape(benchmark::State& p_state) {
    const InputTape tape = Make(static_cast<Play>(p_state.range(0)), static_cast<Clock>(p_state.range(1)));
    std::string bytes;
    for (auto _ : p_state) {
        bytes = engine::EncodeTape(tape);
        benchmark::DoNotOptimize(bytes.data());
    }
    p_state.counters["tape_bytes"] = static_cast<double>(bytes.size());
    p_state.counters["zlib_bytes"] = static_cast<double>(Zlib(bytes));
}

}  // namespace

// range(0): touch, mouse, keys, stick; range(1): fixed step, browser frames, desktop frames.
BENCHMARK(BM_EncodeTape)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->ArgNames({"play", "clock"});
BENCHMARK_MAIN();
