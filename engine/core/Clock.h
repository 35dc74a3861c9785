// The wall clock as the game sees it. Normally the system's UTC time; a headless run switches it to
// simulated time (a fixed start plus the world's unscaled time), so a seeded simulation stamps its
// digs identically on every run.
#pragma once

namespace engine::clock {

// Seconds since 1970-01-01 00:00:00 UTC, with fraction.
double UtcNow();
void UseSimulatedTime(double p_epochStartSeconds);
void UseSystemTime();
bool IsSimulated();

}  // namespace engine::clock
