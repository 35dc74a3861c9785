/*
 * Two process-wide values select the time source on each query, so a switch shows at the next
 * call.
 */
#include "engine/core/Clock.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine::clock {
namespace {
bool g_simulated = false;
double g_start = 0;
}  // namespace

double UtcNow() {
    // Without a current world, simulated time stays at g_start; start 1000 plus 2.5 s gives
    // 1002.5.
    if (g_simulated) return g_start + (World::HasCurrent() ? World::Current().Time().unscaledTime : 0.0);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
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
