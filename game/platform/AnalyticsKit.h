// The analytics kit's local backend: every event it receives is appended as one JSON line to
// "analytics.jsonl" in the storage folder, and kept in memory for the developer panel and tests.
// Only AnalyticsSystem calls it, so nothing reaches it without the player's consent.
#pragma once

#include <string>
#include <vector>

namespace Tarvo {

enum class ProgressionStatus : int { Start = 1, Complete = 2, Fail = 3 };

struct AnalyticsRecord {
    std::string kind;  // "init", "design" or "progression"
    std::string name;
    ProgressionStatus status = ProgressionStatus::Start;
    bool hasValue = false;
    float value = 0;
    bool hasScore = false;
    int score = 0;
};

class AnalyticsKit {
public:
    static void Initialize();
    static bool Initialized();
    static void DesignEvent(const std::string& p_name);
    static void DesignEvent(const std::string& p_name, float p_value);
    static void ProgressionEvent(ProgressionStatus p_status, const std::string& p_name);
    static void ProgressionEvent(ProgressionStatus p_status, const std::string& p_name, int p_score);

    // Events received since start (or since ClearRecords), oldest first.
    static const std::vector<AnalyticsRecord>& Records();
    static void ClearRecords();
    // Where the lines go; empty turns file output off (tests). Defaults to the storage folder.
    static void SetLogPath(const std::string& p_path);
};

}  // namespace Tarvo
