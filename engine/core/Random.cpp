/*
 * Produces the game's random sequence from one process-wide state of four words and a draw
 * counter. The integer, float and unit draws all go through NextUInt, so each advances the same
 * sequence by one step. Saving and restoring the state therefore replays the draws exactly,
 * counter included.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xorshift128: tiny, fast, and the same sequence on every platform and compiler.
constexpr Random::State kStartState = {{123456789u, 362436069u, 521288629u, 88675123u}, 0};
Random::State g_state = kStartState;

uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

}  // namespace

void Random::InitState(int32_t seed) {
    uint64_t x = static_cast<uint32_t>(seed);
    for (auto& word : g_state.s) word = SplitMix(x);
    // An all-zero state would yield zeros for ever, since shifts and xors of zero stay zero.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
    g_state.draws = 0;
}

void Random::Reset() {
    g_state = kStartState;
}

uint32_t Random::NextUInt() {
    uint32_t* s = g_state.s;
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    ++g_state.draws;
    return s[3];
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits keeps wide ranges from overflowing. For Range(-2, 3) the span is 5,
    // and a raw draw of 7 gives -2 + 7 % 5 = 0.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + NextUInt() % span);
}

float Random::Value() {
    // 23 bits mapped onto [0, 1] with both ends reachable and every step exactly representable.
    return static_cast<float>(NextUInt() >> 9) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

uint64_t Random::DrawCount() {
    return g_state.draws;
}
Random::State Random::GetState() {
    return g_state;
}
void Random::SetState(const State& state) {
    g_state = state;
}

}  // namespace engine
