/*
 * Records each vibration request with its game time by installing a Device hook for the recorder's
 * lifetime.
 */
#include "engine/device/VibrationRecorder.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace engine {

VibrationRecorder::VibrationRecorder() {
    Device::SetVibrateHook([this](int ms) {
        _pulses.push_back({World::HasCurrent() ? World::Current().Time().time : 0.0, ms});
    });
}

VibrationRecorder::~VibrationRecorder() {
    // The hook captures this, so it must not outlive the recorder.
    Device::SetVibrateHook({});
}

std::vector<int> VibrationRecorder::Lengths() const {
    std::vector<int> out;
    out.reserve(_pulses.size());
    for (const Pulse& p : _pulses) out.push_back(p.milliseconds);
    return out;
}

}  // namespace engine
