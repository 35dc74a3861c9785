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
// The simulated clock's start (seconds since the epoch), meaningful while IsSimulated().
double SimulatedStart();

// Sees every read of UtcNow and may replace its value: a replay records the reads of a match and
// gives the same values back when it plays. Null: none.
using ReadFilter = double (*)(double p_now, void* p_user);
void SetReadFilter(ReadFilter p_filter, void* p_user);

}  // namespace engine::clock
