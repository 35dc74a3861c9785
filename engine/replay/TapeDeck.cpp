/*
 * Records and replays a run by hooking the clock's read filter and copying or replacing the input
 * frame once per world step. The player keeps only a pointer to its tape, so the tape must outlive
 * the playback.
 */
#include "engine/core/Clock.h"
#include "engine/replay/InputTape.h"

namespace engine {

TapeRecorder::~TapeRecorder() {
    Stop();
}

void TapeRecorder::Start() {
    _tape = {};
    _recording = true;
    _overflowed = false;
    clock::SetReadFilter(&TapeRecorder::OnClockRead, this);
}

void TapeRecorder::Stop() {
    // Stop also runs from the destructor: without this check, destroying an idle recorder would
    // take the clock from a running player.
    if (!_recording) return;
    _recording = false;
    clock::SetReadFilter(nullptr, nullptr);
}

void TapeRecorder::Record(const World& world, float deltaTime) {
    if (!_recording || world.Paused()) return;
    // A tape of exactly kMaxTapeSteps is still whole; only a further unpaused step marks it
    // overflowed.
    if (_tape.steps.size() >= kMaxTapeSteps) {
        _overflowed = true;
        return;
    }
    _tape.steps.push_back({deltaTime, Input::CurrentFrame()});
}

double TapeRecorder::OnClockRead(double p_now, void* p_self) {
    auto* self = static_cast<TapeRecorder*>(p_self);
    if (self->_tape.clockReads.size() < kMaxTapeClockReads) self->_tape.clockReads.push_back(p_now);
    return p_now;
}

TapePlayer::~TapePlayer() {
    Stop();
}

void TapePlayer::Start(const InputTape* tape) {
    _tape = tape;
    _next = 0;
    _nextRead = 0;
    clock::SetReadFilter(&TapePlayer::OnClockRead, this);
}

void TapePlayer::Stop() {
    if (!_tape) return;
    _tape = nullptr;
    clock::SetReadFilter(nullptr, nullptr);
}

void TapePlayer::Play(float& deltaTime) {
    if (Done()) return;
    const TapeStep& s = _tape->steps[_next++];
    deltaTime = s.deltaTime;
    Input::ReplaceFrame(s.input);
}

// Reads advance apart from steps: each takes the next recorded value, whichever step it falls in.
double TapePlayer::OnClockRead(double p_now, void* p_self) {
    auto* self = static_cast<TapePlayer*>(p_self);
    if (!self->_tape || self->_nextRead >= self->_tape->clockReads.size()) return p_now;
    return self->_tape->clockReads[self->_nextRead++];
}

}  // namespace engine
