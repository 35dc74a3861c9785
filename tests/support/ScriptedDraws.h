// Dictating the engine's random draws, so a test pins exactly the draws the rule under test makes
// instead of relying on whatever unrelated code drew before.
//
// The engine's generator is xorshift128; StateDrawing builds the state whose next raw draws are
// exactly p_draws (up to four). Range(0, n) of a raw draw r is r % n; Value() is (r >> 9) / 0x7FFFFF.
// Tests using it read one draw back first (ExpectScripted), so a change of generator fails loudly
// instead of silently testing nothing.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/Random.h"

namespace snout_test {

inline uint32_t UndoOutputMix(uint32_t y) {
    uint32_t t = y ^ (y >> 8) ^ (y >> 16) ^ (y >> 24);  // undoes t ^ (t >> 8)
    return t ^ (t << 11) ^ (t << 22);                   // undoes x ^ (x << 11)
}

inline engine::Random::State StateDrawing(std::array<uint32_t, 4> p_draws) {
    auto carry = [](uint32_t x) { return x ^ (x >> 19); };
    const auto& y = p_draws;
    engine::Random::State state{};
    state.s[3] = UndoOutputMix(y[3] ^ carry(y[2]));
    state.s[2] = UndoOutputMix(y[2] ^ carry(y[1]));
    state.s[1] = UndoOutputMix(y[1] ^ carry(y[0]));
    state.s[0] = UndoOutputMix(y[0] ^ carry(state.s[3]));
    return state;
}

// The raw draw for which Value() gives p_value, rounded down to its 23-bit step.
inline uint32_t RawForValue(double p_value) {
    return static_cast<uint32_t>(p_value * 0x7FFFFF) << 9;
}

// Sets the state and checks that the generator does draw what was scripted.
inline void Script(std::array<uint32_t, 4> p_draws) {
    const engine::Random::State state = StateDrawing(p_draws);
    engine::Random::SetState(state);
    for (uint32_t want : p_draws) ASSERT_EQ(engine::Random::NextUInt(), want) << "the generator changed";
    engine::Random::SetState(state);
}

}  // namespace snout_test
