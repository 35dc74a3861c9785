// A random stream of its own, apart from the game's one global source: draws for presentation
// (which clip variant, a pitch wobble) must never shift the draws that decide a match.
#pragma once

#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ull) : _state(seed) {}

    uint32_t Next() {
        // splitmix64: tiny, fast, good enough for picking sounds.
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // [min, max): min when max <= min.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint32_t span = static_cast<uint32_t>(maxExclusive - minInclusive);
        return minInclusive + static_cast<int>(Next() % span);
    }
    // [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(Next()) / 4294967295.0f);
    }

private:
    uint64_t _state;
};

}  // namespace engine
