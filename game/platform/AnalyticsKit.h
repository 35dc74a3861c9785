// The analytics kit as the game uses it: initialise once, then design and progression events.
// Events reach it only through AnalyticsSystem, the consent gate; the app root initialises it.
// The local backend (LocalAnalyticsKit) appends each event as one JSON line to "analytics.jsonl"
// in the storage folder, closing the file after each line; past 1 MiB the file moves to
// "analytics.jsonl.1" (replacing the older one) and a new one starts. Tests install a fake
// through Kits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Tarvo {

enum class ProgressionStatus : int { Start = 1, Complete = 2, Fail = 3 };

[[nodiscard]] const char* ProgressionStatusName(ProgressionStatus p_status);

struct AnalyticsRecord {
    std::string kind;  // "design" or "progression"
    std::string name;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events only
    std::optional<float> value;                           // design events may carry one
    std::optional<int> score;                             // progression events may carry one
};

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;

    virtual void Initialize() = 0;
    [[nodiscard]] virtual bool Initialized() const = 0;
    virtual void Submit(const AnalyticsRecord& p_event) = 0;

    void DesignEvent(const std::string& p_name, std::optional<float> p_value = {}) {
        Submit({"design", p_name, ProgressionStatus::Start, p_value, {}});
    }
    void ProgressionEvent(ProgressionStatus p_status, const std::string& p_name,
                          std::optional<int> p_score = {}) {
        Submit({"progression", p_name, p_status, {}, p_score});
    }
};

// Writes to a file that follows the device's storage folder unless a path was set.
class LocalAnalyticsKit : public AnalyticsKit {
public:
    void Initialize() override;
    [[nodiscard]] bool Initialized() const override { return _initialized; }
    void Submit(const AnalyticsRecord& p_event) override;

    // Empty turns file output off.
    void SetLogPath(std::string p_path) { _path = std::move(p_path); }
    void SetRotateBytes(size_t p_bytes) { _rotateBytes = p_bytes; }
    // Events this backend has written to its file.
    [[nodiscard]] int EventsWritten() const { return _written; }

private:
    bool _initialized = false;
    int _written = 0;
    // Every append to a file that cannot be written fails alike: its line is logged once, until one
    // works again or the reason changes.
    std::string _loggedError;
    size_t _rotateBytes = size_t{1} << 20;
    std::optional<std::string> _path;
};

}  // namespace Tarvo
