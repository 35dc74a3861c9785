// The engine's log: plain text lines, "Tag: message" by habit. Lines go to stderr (unless
// muted) and to every installed sink; the game installs a file sink in its storage folder and tests
// install a capture. Logging never throws and never stops the game.
//
// Log is for what someone should see: something failed, was refused or fell back to a default.
// LogInfo is for routine steps ("Social: initialised"); they reach the sinks like any line, but the
// terminal only while info echo is on (the app turns it off unless asked to be verbose).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);
void LogInfo(std::string_view line);

namespace log {
using Sink = std::function<void(std::string_view)>;
// Returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
// stderr echo, on by default; tests and the headless simulation turn it off to keep output clean.
void SetEchoToStderr(bool on);
bool EchoToStderr();
// Whether LogInfo lines are echoed too (while the echo is on at all); on by default.
void SetEchoInfoToStderr(bool on);

// Collects every line logged while it lives; for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    [[nodiscard]] const std::vector<std::string>& Lines() const { return _lines; }
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] int Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    int _id;
    bool _echo;
};
}  // namespace log

}  // namespace engine
