// The one seeded global random source of the game. Every random draw of a match goes through it,
// so a seed reproduces a match exactly.
//   Range(int min, int max): uniform in [min, max) - the upper bound is excluded; min when max <= min.
//   Range(float min, float max): uniform in [min, max] - both ends included.
//   Value(): uniform in [0, 1], both ends included.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(int32_t seed);
    // Back to the state the process starts with (no seed given, no draws).
    static void Reset();
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    // Raw 32-bit draw, for tools that need bits rather than a range.
    static uint32_t NextUInt();
    // How many raw draws have been made since the last InitState (for tests that check that a step draws
    // nothing).
    static uint64_t DrawCount();

    struct State {
        uint32_t s[4];
        uint64_t draws;
    };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
