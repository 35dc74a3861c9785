// A recording of what a run fed its world: every world step's delta and input snapshot, and every
// read of the wall clock, in order. Played back into the same starting state (the game keeps that
// part: game/progression/ReplayFile.h), the steps give the same run again exactly.
//
// Byte form (EncodeTape / DecodeTape): stepCount and clockReadCount as unsigned LEB128 varints,
// then one stream of the range coder (engine/replay/RangeCoder.h) holding, for each step:
//   whether anything differs from the step before (its presses, releases and typed text gone),
//   and if so which groups do: delta, pointer position, pointer down/pressed/released, press
//   position, keys, stick, gamepad, text; then each group that does. Edges are coded against what
//   the down states say (a key that went down was probably pressed), a press position against the
//   pointer, and each float (delta, pointer x and y, stick x and y) as its bits, mapped to ordered
//   integers: one of the last few values it held, or the difference from a guess: the value
//   before, the pace it had, and for the stick a turn at the last step's rate, a turn at a rate
//   easing towards another (both at the step's delta), or the point of a unit-length stick that
//   the part coded first fixes. Each float takes the guess that has missed least of late.
//   then the clock reads, each the wrapping difference of its bits from the previous read's.
// Every choice is a bit with a learned probability, so steady input costs next to nothing and a
// steered stick a few bits a step; -0, NaN payloads and every value come back bit for bit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Frame.h"
#include "engine/input/Input.h"

namespace engine {

struct TapeStep {
    float deltaTime = 0;  // unscaled seconds, as given to World::Step
    Input::FrameState input;
};

struct InputTape {
    std::vector<TapeStep> steps;
    std::vector<double> clockReads;  // UtcNow's values, in the order they were read
};

// Decode refuses a tape claiming more steps than this (about an hour at 60 frames a second), or
// texts longer than kMaxTapeText bytes (Encode keeps no more of a frame's text): nothing a player
// recorded comes near.
inline constexpr size_t kMaxTapeSteps = 216000;
inline constexpr size_t kMaxTapeClockReads = 100000;
inline constexpr size_t kMaxTapeText = 256;

[[nodiscard]] std::string EncodeTape(const InputTape& tape);
// The tape back from its bytes, which must be used up exactly; false with a plain reason otherwise.
[[nodiscard]] bool DecodeTape(std::string_view bytes, InputTape& out, std::string& error);

// Appends each world step it is shown to a tape while it records, and every clock read meanwhile.
// At most one recorder or player holds the clock at a time.
class TapeRecorder {
public:
    TapeRecorder() = default;
    ~TapeRecorder();
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;

    void Start();  // a new, empty tape
    void Stop();   // keeps the tape
    [[nodiscard]] bool Recording() const { return _recording; }
    // Call from FrameTap::BeforeStep: a paused world does not step, so that frame is not kept.
    void Record(const World& world, float deltaTime);
    [[nodiscard]] const InputTape& Tape() const { return _tape; }
    // The tape stopped growing at kMaxTapeSteps (the recording is not whole).
    [[nodiscard]] bool Overflowed() const { return _overflowed; }

private:
    static double OnClockRead(double p_now, void* p_self);
    InputTape _tape;
    bool _recording = false;
    bool _overflowed = false;
};

// Puts a tape's steps in place of the live ones, one per world step, and answers the clock's
// reads with the recorded values (the live clock once they run out).
class TapePlayer {
public:
    TapePlayer() = default;
    ~TapePlayer();
    TapePlayer(const TapePlayer&) = delete;
    TapePlayer& operator=(const TapePlayer&) = delete;

    // Starts from the first step; the player holds the clock until Stop or its end.
    void Start(const InputTape* tape);
    void Stop();
    [[nodiscard]] bool Done() const { return !_tape || _next >= _tape->steps.size(); }
    [[nodiscard]] size_t Position() const { return _next; }
    // Call from FrameTap::BeforeStep: the next step's input replaces the frame's, its delta deltaTime.
    void Play(float& deltaTime);

private:
    static double OnClockRead(double p_now, void* p_self);
    const InputTape* _tape = nullptr;
    size_t _next = 0;
    size_t _nextRead = 0;
};

}  // namespace engine
