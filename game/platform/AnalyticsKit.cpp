/*
 * Turns analytics records into JSON lines for a local file. DesignEvent and ProgressionEvent both
 * end in Submit, which picks the path, builds the object and hands it to StorageFile; Submit does
 * not check that Initialize has run.
 */
#include "game/platform/AnalyticsKit.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/platform/StorageFile.h"

namespace Tarvo {

const char* ProgressionStatusName(ProgressionStatus p_status) {
    switch (p_status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

void LocalAnalyticsKit::Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::LogInfo("Analytics: initialised");
}

void LocalAnalyticsKit::Submit(const AnalyticsRecord& p_event) {
    // Worked out on each call, so an unset path follows the storage folder, while a set but empty
    // one ends the call below.
    const std::string path = _path ? *_path : engine::Device::StorageDir() + "/analytics.jsonl";
    if (path.empty()) return;
    nlohmann::ordered_json j;
    j["kind"] = p_event.kind;
    j["name"] = p_event.name;
    if (p_event.kind == "progression") j["status"] = ProgressionStatusName(p_event.status);
    if (p_event.value) j["value"] = *p_event.value;
    if (p_event.score) j["score"] = *p_event.score;
    std::string error;
    // The replace handler swaps invalid UTF-8 in a name for U+FFFD; the default one would make
    // dump throw.
    if (StorageFile::AppendLine(path,
                                j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                                _rotateBytes, error)) {
        ++_written;
        _loggedError.clear();
    } else if (std::string line = "Analytics: could not write " + path + ": " + error; line != _loggedError) {
        engine::Log(line);
        _loggedError = std::move(line);
    }
}

}  // namespace Tarvo
