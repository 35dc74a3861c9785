/*
 * Writes each line to stderr and then hands it to every sink in id order. Both entry points meet
 * in Write, and all settings live in one shared state. A sink that throws is passed over, so the
 * others still get the line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    bool echoInfo = true;
};
LogState& State() {
    // Made on first use, so a line logged during static initialisation already finds it built.
    static LogState s;
    return s;
}
void Write(std::string_view line, bool p_info) {
    LogState& s = State();
    if (s.echo && (!p_info || s.echoInfo)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Copy so a sink may remove itself while we walk.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) {
        try {
            sink(line);
        } catch (...) {
        }
    }
}

}  // namespace

void Log(std::string_view line) {
    Write(line, false);
}
void LogInfo(std::string_view line) {
    Write(line, true);
}

namespace log {
int AddSink(Sink sink) {
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}
void RemoveSink(int id) {
    State().sinks.erase(id);
}
void SetEchoToStderr(bool on) {
    State().echo = on;
}
bool EchoToStderr() {
    return State().echo;
}
void SetEchoInfoToStderr(bool on) {
    State().echoInfo = on;
}

// Saves the echo setting before muting it; nested captures must therefore end in reverse order to
// restore it properly.
Capture::Capture() : _echo(EchoToStderr()) {
    SetEchoToStderr(false);
    _id = AddSink([this](std::string_view line) { _lines.emplace_back(line); });
}
Capture::~Capture() {
    RemoveSink(_id);
    SetEchoToStderr(_echo);
}
bool Capture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}
// Counts lines, not occurrences: "a" in the line "aa" counts once.
int Capture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}
}  // namespace log

}  // namespace engine
