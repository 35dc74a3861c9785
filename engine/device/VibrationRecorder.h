// The vibration facility's recording backend, for tests: while one lives it receives every
// Device::Vibrate request (and the device's own motor, if any, gets none). One at a time.
#pragma once

#include <vector>

namespace engine {

class VibrationRecorder {
public:
    struct Pulse {
        double time;       // game time (Time::Now) of the request; 0 without a world
        int milliseconds;  // the length asked for
    };

    VibrationRecorder();
    ~VibrationRecorder();
    VibrationRecorder(const VibrationRecorder&) = delete;
    VibrationRecorder& operator=(const VibrationRecorder&) = delete;

    [[nodiscard]] const std::vector<Pulse>& Pulses() const { return _pulses; }
    [[nodiscard]] std::vector<int> Lengths() const;
    void Clear() { _pulses.clear(); }

private:
    std::vector<Pulse> _pulses;
};

}  // namespace engine
