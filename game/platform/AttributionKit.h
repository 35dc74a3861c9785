// The attribution kit as the game uses it: a tracking switch (opt in, resume all, stop all) and
// custom events by name. The game hands it every custom event; whether one is recorded is the
// kit's business, by its switch. Tracking starts off: nothing is recorded until the game opts in.
// The local backend (LocalAttributionKit) appends each recorded event as one JSON line to
// "attribution.jsonl" in the storage folder; tests install a fake through Kits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Tarvo {

class AttributionKit {
public:
    virtual ~AttributionKit() = default;

    virtual void TrackingOptIn() = 0;
    virtual void ResumeAllTracking() = 0;
    virtual void StopAllTracking() = 0;
    // Opted in and not stopped.
    [[nodiscard]] virtual bool Tracking() const = 0;
    virtual void CustomEvent(const std::string& p_name) = 0;
};

class LocalAttributionKit : public AttributionKit {
public:
    void TrackingOptIn() override;
    void ResumeAllTracking() override;
    void StopAllTracking() override;
    [[nodiscard]] bool Tracking() const override { return _optedIn && !_stopped; }
    // Written only while tracking; dropped otherwise.
    void CustomEvent(const std::string& p_name) override;

    // Empty turns file output off; unset follows the storage folder.
    void SetLogPath(std::string p_path) { _path = std::move(p_path); }
    void SetRotateBytes(size_t p_bytes) { _rotateBytes = p_bytes; }
    [[nodiscard]] int EventsWritten() const { return _written; }

private:
    void Report(bool p_was);

    bool _optedIn = false;
    bool _stopped = false;
    int _written = 0;
    // Every append to a file that cannot be written fails alike: its line is logged once, until one
    // works again or the reason changes.
    std::string _loggedError;
    size_t _rotateBytes = size_t{1} << 20;
    std::optional<std::string> _path;
};

}  // namespace Tarvo
