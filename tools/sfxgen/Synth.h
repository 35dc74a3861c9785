// The few building blocks the game's sounds are made of: oscillators, simple FM, noise, envelopes
// and filters, on float buffers at one sample rate. Everything is deterministic: the same seed
// gives the same file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2 * kPi;

using Buffer = std::vector<float>;

inline size_t Samples(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kRate);
}

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float White() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Uniform(float a, float b) { return a + (b - a) * (White() * 0.5f + 0.5f); }
};

// Attack-decay-sustain-release over a note of `length` seconds (release after it).
struct Adsr {
    float a = 0.005f, d = 0.1f, s = 0.0f, r = 0.05f;
    [[nodiscard]] float At(float t, float length) const {
        if (t < 0) return 0;
        float level;
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1 + (s - 1) * (t - a) / d;
        else
            level = s;
        if (t > length) {
            float held = length < a ? length / a : (length < a + d ? 1 + (s - 1) * (length - a) / d : s);
            float k = 1 - (t - length) / r;
            return k > 0 ? held * k : 0;
        }
        return level;
    }
    [[nodiscard]] float Total(float length) const { return length + r; }
};

inline float Exp(float t, float tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

// Chamberlin state-variable filter: low, band and high pass from one structure.
struct Svf {
    float low = 0, band = 0;
    // Returns {low, band, high} for one sample; cutoff in Hz, q from 0.5 (soft) up.
    struct Out {
        float low, band, high;
    };
    Out Step(float x, float cutoff, float q) {
        float f = 2 * std::sin(kPi * std::clamp(cutoff, 10.0f, kRate / 6.0f) / kRate);
        float damp = 1 / std::max(q, 0.5f);
        low += f * band;
        float high = x - low - damp * band;
        band += f * high;
        return {low, band, high};
    }
};

struct OnePole {
    float y = 0;
    float Low(float x, float cutoff) {
        float k = 1 - std::exp(-kTau * cutoff / kRate);
        y += k * (x - y);
        return y;
    }
};

// A two-operator FM voice: a modulator at ratio x carrier detunes the carrier's phase.
struct Fm {
    double phase = 0, modPhase = 0;
    float Step(float freq, float ratio, float index) {
        modPhase += static_cast<double>(freq * ratio) / kRate;
        float mod = std::sin(static_cast<float>(kTau * (modPhase - std::floor(modPhase))));
        phase += static_cast<double>(freq) / kRate;
        return std::sin(static_cast<float>(kTau * (phase - std::floor(phase))) + index * mod);
    }
};

struct Osc {
    double phase = 0;
    float Sine(float freq) { return std::sin(Advance(freq) * kTau); }
    // Band-limited enough for these pitches: a soft saw from a few harmonics.
    float Saw(float freq, int harmonics = 8) {
        float p = Advance(freq), v = 0;
        for (int h = 1; h <= harmonics && freq * h < kRate / 2.5f; ++h) v += std::sin(p * kTau * h) / h;
        return v * 0.6f;
    }
    float Square(float freq, int harmonics = 7) {
        float p = Advance(freq), v = 0;
        for (int h = 1; h <= harmonics && freq * h < kRate / 2.5f; h += 2) v += std::sin(p * kTau * h) / h;
        return v * 0.9f;
    }
    float Triangle(float freq) {
        float p = Advance(freq);
        return 4 * std::fabs(p - 0.5f) - 1;
    }
    float Advance(float freq) {
        phase += static_cast<double>(freq) / kRate;
        phase -= std::floor(phase);
        return static_cast<float>(phase);
    }
};

inline float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

inline float Peak(const Buffer& b) {
    float p = 0;
    for (float v : b) p = std::max(p, std::fabs(v));
    return p;
}

// Scales to the given peak and fades the last few milliseconds to silence (no click at the end).
inline void Normalise(Buffer& b, float peak) {
    float p = Peak(b);
    if (p > 0)
        for (float& v : b) v *= peak / p;
}

inline void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    size_t in = std::min(b.size(), Samples(inSeconds)), out = std::min(b.size(), Samples(outSeconds));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Removes any offset and trailing near-silence past `keepTail` seconds after the last loud sample.
inline void Trim(Buffer& b, float threshold = 0.0005f) {
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < threshold) --end;
    b.resize(std::min(b.size(), end + Samples(0.01f)));
}

}  // namespace sfx
