/*
 * Keeps a tracking switch made of two flags and writes custom events to a local file while it is
 * on. Each switch method notes the old state, changes one flag and lets Report log a real change
 * only.
 */
#include "game/platform/AttributionKit.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/platform/StorageFile.h"

namespace Tarvo {

void LocalAttributionKit::Report(bool p_was) {
    if (Tracking() != p_was)
        engine::LogInfo(Tracking() ? "Attribution: tracking on" : "Attribution: tracking off");
}

// Leaves _stopped alone: after StopAllTracking, opting in does not turn tracking on until
// ResumeAllTracking runs.
void LocalAttributionKit::TrackingOptIn() {
    const bool was = Tracking();
    _optedIn = true;
    Report(was);
}

void LocalAttributionKit::ResumeAllTracking() {
    const bool was = Tracking();
    _stopped = false;
    Report(was);
}

void LocalAttributionKit::StopAllTracking() {
    const bool was = Tracking();
    _stopped = true;
    Report(was);
}

void LocalAttributionKit::CustomEvent(const std::string& p_name) {
    if (!Tracking()) return;
    const std::string path = _path ? *_path : engine::Device::StorageDir() + "/attribution.jsonl";
    if (path.empty()) return;
    nlohmann::ordered_json j;
    j["kind"] = "custom";
    j["name"] = p_name;
    std::string error;
    if (StorageFile::AppendLine(path,
                                j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                _rotateBytes, error)) {
        ++_written;
        // Forgetting the last error lets the same failure be logged again if it returns after a
        // success.
        _loggedError.clear();
    } else if (std::string line = "Attribution: could not write " + path + ": " + error;
               line != _loggedError) {
        engine::Log(line);
        _loggedError = std::move(line);
    }
}

}  // namespace Tarvo
