#include "game/platform/AnalyticsKit.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {
struct KitState {
    bool initialized = false;
    std::vector<AnalyticsRecord> records;
    std::optional<std::string> path;  // unset: the storage folder's analytics.jsonl
};
KitState& State() {
    static KitState s;
    return s;
}

const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

void Append(const AnalyticsRecord& r) {
    KitState& s = State();
    s.records.push_back(r);
    std::string path = s.path ? *s.path : Game::StorageDir() + "/analytics.jsonl";
    if (path.empty()) return;
    nlohmann::ordered_json j;
    j["kind"] = r.kind;
    j["name"] = r.name;
    if (r.kind == "progression") j["status"] = StatusName(r.status);
    if (r.hasValue) j["value"] = r.value;
    if (r.hasScore) j["score"] = r.score;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::string line = j.dump() + "\n";
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}
}  // namespace

void AnalyticsKit::Initialize() {
    if (State().initialized) return;
    State().initialized = true;
    engine::Log("Analytics: initialised");
}
bool AnalyticsKit::Initialized() {
    return State().initialized;
}

void AnalyticsKit::DesignEvent(const std::string& p_name) {
    Append({"design", p_name});
}
void AnalyticsKit::DesignEvent(const std::string& p_name, float p_value) {
    AnalyticsRecord r{"design", p_name};
    r.hasValue = true;
    r.value = p_value;
    Append(r);
}
void AnalyticsKit::ProgressionEvent(ProgressionStatus p_status, const std::string& p_name) {
    AnalyticsRecord r{"progression", p_name, p_status};
    Append(r);
}
void AnalyticsKit::ProgressionEvent(ProgressionStatus p_status, const std::string& p_name, int p_score) {
    AnalyticsRecord r{"progression", p_name, p_status};
    r.hasScore = true;
    r.score = p_score;
    Append(r);
}

const std::vector<AnalyticsRecord>& AnalyticsKit::Records() {
    return State().records;
}
void AnalyticsKit::ClearRecords() {
    State().records.clear();
}
void AnalyticsKit::SetLogPath(const std::string& p_path) {
    State().path = p_path;
}

}  // namespace Tarvo
