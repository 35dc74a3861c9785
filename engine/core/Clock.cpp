/*
 * Serves wall-clock reads from the system clock, or from a fixed start plus the current world's
 * unscaled time, then lets an installed filter replace the value.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine::clock {
namespace {
bool g_simulated = false;
double g_start = 0;
ReadFilter g_filter = nullptr;
void* g_filterUser = nullptr;

double Read() {
    // Without a current world the elapsed part is zero; a start of 1000 with 2.5 unscaled seconds
    // reads 1002.5.
    if (g_simulated) return g_start + (World::HasCurrent() ? World::Current().Time().unscaledTime : 0.0);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}
}  // namespace

double UtcNow() {
    const double now = Read();
    return g_filter ? g_filter(now, g_filterUser) : now;
}

double SimulatedStart() {
    return g_start;
}

void SetReadFilter(ReadFilter p_filter, void* p_user) {
    // The pointer is stored as given, so its target must outlive the filter.
    g_filter = p_filter;
    g_filterUser = p_user;
}

void UseSimulatedTime(double p_epochStartSeconds) {
    g_simulated = true;
    g_start = p_epochStartSeconds;
}
void UseSystemTime() {
    g_simulated = false;
}
bool IsSimulated() {
    return g_simulated;
}

}  // namespace engine::clock
