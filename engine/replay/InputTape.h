// A recording of what a run fed its world: every world step's delta and input snapshot, and every
// read of the wall clock, in order. Played back into the same starting state (the game keeps that
// part: game/progression/ReplayFile.h), the steps give the same run again exactly.
//
// Byte form (EncodeTape / DecodeTape), all integers unsigned LEB128 varints, signed ones zigzagged:
//   stepCount, clockReadCount
//   then runs until stepCount steps are described:
//     run     steps that are exactly as predicted (below)
//     when steps remain: mask, then the fields its bits name, for one step:
//       bit 0  delta residual            bit 8  stick x residual
//       bit 1  pointer down/pressed/released (bits 0..2 of a varint)
//       bit 2  pointer x residual         bit 9  stick y residual
//       bit 3  pointer y residual         bit 10 gamepad (connected | buttons down << 1)
//       bit 4  press position (x, y, each as a residual against the pointer)
//       bit 5  keys down, bit 6 keys pressed, bit 7 keys released (a bit per Key)
//       bit 11 buttons pressed            bit 12 text entry active
//       bit 13 committed text, bit 14 composition (length, then UTF-8 bytes)
//   then the clock reads, each the difference from the previous read (the first from 0).
// Floats travel as their bits mapped to ordered integers, so -0, NaN payloads and every value come
// back bit for bit. A step is predicted to repeat the one before, except that the pointer and the
// stick keep moving, and bending, as they did over the three steps before (a drag, a turning
// pilot), so steady input costs nothing and smooth input little.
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
// texts longer than kMaxTapeText bytes: nothing a player recorded comes near.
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
