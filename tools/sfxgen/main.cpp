// sfxgen: makes every sound of the game from code and writes them as 16-bit WAV files.
//   sfxgen OUT_DIR
// Effects are mono (the game places them in the world), the match music is a stereo loop whose
// last sample runs into its first: notes that ring past the loop's end are mixed in at its start.
// Levels are headroom by design, because nothing downstream limits the mix (the browser's OpenAL
// has no limiter, and the engine hands every voice to OpenAL unmixed): an effect peaks at -14 dBFS
// or below and the music at -19 dBFS, so the four effects that can start together at the dog (its
// dig, its bark, the find and its coin) over the music at its group's gain stay under -1 dBFS.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "tools/sfxgen/Synth.h"

using namespace sfx;

namespace {

// Turns code-built voices into float sample buffers and writes them out as WAV files. The voice
// functions hand a per-sample function to Render and layer the results with MixAt, and MakeAll
// passes most of them through Effect for trimming, level and edge fades. Music instead places its
// notes on a fixed-length Stereo ring and scales the finished mix itself. Oscillators, filters and
// noise sources are locals of the voices, so a clip depends on its own arguments and seeds, not on
// clips made earlier. main collects the whole list before it writes the first file.
struct Clip {
    std::string name;
    int channels = 1;
    Buffer samples;  // interleaved when stereo
};

// Lowest byte first, whatever the host's byte order, as WAV requires: 44100 (0xAC44) becomes 44 AC
// 00 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Builds the whole file in memory, so the sizes in the header are known before anything is
// written. Returns false if the file cannot be opened, because writing to an unopened stream sets
// its error state.
bool WriteWav(const std::string& path, const Clip& c) {
    const uint32_t bytes = static_cast<uint32_t>(c.samples.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out the first 8 bytes: the 44-byte header less 8 is 36, plus the sample
    // data.
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(c.channels));
    Put32(s, kRate);
    // Bytes per second, then bytes per frame of all channels: 176400 and 4 for stereo, 88200 and 2
    // for mono.
    Put32(s, static_cast<uint32_t>(kRate * c.channels * 2));
    Put16(s, static_cast<uint16_t>(c.channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, bytes);
    for (float v : c.samples) {
        // Clamping comes before the conversion because a value past full scale would not fit 16
        // bits. Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5
        // gives 16384.
        float q = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
        Put16(s, static_cast<uint16_t>(static_cast<int16_t>(std::lround(q))));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(out);
}

// Calls f once per sample in rising time order, starting at t = 0. The voices rely on this: their
// lambdas advance oscillator phases, filters and noise by one sample per call, so skipping or
// repeating a call would change the sound.
Buffer Render(float seconds, const std::function<float(float)>& f) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<float>(i) / kRate);
    return b;
}

// Adds rather than replaces, and lengthens the target with silence when the new sound ends past
// it. It never shortens the target, so a voice can start from an empty buffer and let its layers
// set the length.
void MixAt(Buffer& into, const Buffer& what, float at, float gain = 1) {
    size_t start = Samples(at);
    if (into.size() < start + what.size()) into.resize(start + what.size());
    for (size_t i = 0; i < what.size(); ++i) into[start + i] += what[i] * gain;
}

// Every effect's level is given as its share of the loudest (1: a bark, a find); this maps that to
// its peak in the file.
constexpr float kEffectPeak = 0.2f;  // -14 dBFS

Clip Effect(std::string name, Buffer b, float level) {
    Trim(b);
    Normalise(b, level * kEffectPeak);
    FadeEdges(b, 0.001f, 0.004f);
    return {std::move(name), 1, std::move(b)};
}

// --- voices -----------------------------------------------------------------------------------------

// A bell or pluck: FM with a decaying index, so it starts bright and mellows.
Buffer Bell(float freq, float length, float ratio = 3.5f, float index = 2.0f, float decay = 0.25f) {
    // Declared outside the lambda and captured by reference, so the phase carries on between
    // samples. Render finishes before this function returns, so the reference stays valid.
    Fm fm;
    return Render(length, [&](float t) {
        float env = std::min(1.0f, t / 0.002f) * Exp(t, decay);
        return fm.Step(freq, ratio, index * Exp(t, decay * 0.5f)) * env;
    });
}

Buffer Pluck(float freq, float length, float decay = 0.12f) {
    Osc o;
    OnePole lp;
    return Render(length, [&](float t) {
        float env = std::min(1.0f, t / 0.003f) * Exp(t, decay);
        // The low-pass closes from 5600 Hz towards 600 Hz faster than the volume falls, which
        // dulls the tail before it fades out.
        return lp.Low(o.Saw(freq, 10), 600 + 5000 * Exp(t, decay * 0.6f)) * env;
    });
}

// size picks the table column and must be 0 to 2. MakeAll passes variants 0 to 3, which raise the
// pitch and lengthen the bark: for size 0 they run from 754 Hz and 0.099 s to 902 Hz and 0.122 s.
Buffer Bark(int size, int variant) {
    Noise n(static_cast<uint32_t>(100 + size * 10 + variant));
    // Small dogs yap high and short, big ones woof low and long.
    const float base[3] = {820, 430, 185}, dur[3] = {0.11f, 0.19f, 0.30f};
    const float f1[3] = {1500, 950, 520}, f2[3] = {3400, 2300, 1350};
    float pitch = base[size] * (0.92f + 0.06f * static_cast<float>(variant));
    float length = dur[size] * (0.9f + 0.07f * static_cast<float>(variant));
    // Makes one bark. Its oscillator and filters start afresh on each call, but the noise source
    // is shared, so a second bark in the same clip does not repeat the noise of the first.
    auto one = [&](float pitchScale, float lengthScale) {
        Fm fm;
        Svf a, b;
        float len = length * lengthScale;
        return Render(len + 0.05f, [&](float t) {
            float k = std::min(t / len, 1.0f);
            // The pitch factor starts at 1.18, peaks near 1.27 about a third of the way in and
            // drops to 0.68 at the end. The inner min holds the sine at half a turn, so it cannot
            // go negative and pull the pitch down further.
            float f =
                pitch * pitchScale * (1.18f + 0.25f * std::sin(kPi * std::min(k * 1.6f, 1.0f)) - 0.5f * k);
            float src = fm.Step(f, 1.0f, 2.6f - 1.2f * k) + 0.35f * n.White();
            // Both branches give 0.45 at t = len, so the level does not jump where the body hands
            // over to the short tail.
            float env = std::min(1.0f, t / 0.008f) *
                        (t < len ? 1.0f - 0.55f * k : (1 - 0.55f) * Exp(t - len, 0.012f));
            // Two resonant bands over the same source act like the formants of a voice; their
            // centres come from size alone, so variants change the pitch but keep the size of the
            // dog.
            float v = a.Step(src, f1[size], 3).band + 0.6f * b.Step(src, f2[size], 4).band;
            return v * env;
        });
    };
    Buffer out = one(1.0f, 1.0f);
    // The first bark's buffer lasts length + 0.05 s, so the second starts 10 ms after it ends.
    if (size == 0 && variant % 2 == 1) MixAt(out, one(1.08f, 0.8f), length + 0.06f);   // yip-yip
    if (size == 2 && variant == 3) MixAt(out, one(0.9f, 0.9f), length + 0.12f, 0.8f);  // woof-woof
    return out;
}

// variant indexes a table of three loop lengths, so it must be 0 to 2. The result is meant to
// repeat, and its exact length sets the rhythm between rounds.
Buffer Sniff(int variant) {
    Noise n(static_cast<uint32_t>(300 + variant));
    const float loop[3] = {1.20f, 1.05f, 1.35f};
    Buffer out(Samples(loop[variant]));
    const int count = variant == 1 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        Svf f;
        float len = 0.085f + 0.02f * static_cast<float>((i + variant) % 2);
        float centre = 2600 + 700 * static_cast<float>((i * 3 + variant) % 3);
        Buffer s = Render(len, [&](float t) {
            float k = t / len;
            // A squared sine starts and ends at zero with no slope, so a sniff needs no separate
            // edge fade.
            float env = std::sin(kPi * k) * std::sin(kPi * k);
            return f.Step(n.White(), centre * (0.9f + 0.3f * k), 2.2f).band * env;
        });
        // Sniffs start 0.16 s apart and last at most 0.105 s, leaving a gap between them; each is
        // 12% of full level quieter than the one before.
        MixAt(out, s, 0.04f + static_cast<float>(i) * 0.16f, 1.0f - 0.12f * static_cast<float>(i));
    }
    // A soft breath out closes the loop.
    Svf f;
    Buffer breath = Render(0.3f, [&](float t) {
        float env = std::sin(kPi * t / 0.3f);
        return f.Step(n.White(), 900, 0.8f).band * env * 0.35f;
    });
    // The breath lasts 0.3 s and starts 0.45 s before the end, leaving 0.15 s of silence before
    // the loop repeats.
    MixAt(out, breath, loop[variant] - 0.45f);
    // MixAt may lengthen the buffer, so this pins the loop to its length if the sounds are ever
    // moved later.
    out.resize(Samples(loop[variant]));
    return out;
}

// Even variants have two scrapes and odd ones three. They start 0.11 to 0.17 s apart for variants
// 0 to 3, so the 0.16 s scrapes overlap or nearly touch.
Buffer Dig(int variant) {
    Noise n(static_cast<uint32_t>(400 + variant));
    Buffer out;
    const int scrapes = 2 + variant % 2;
    for (int i = 0; i < scrapes; ++i) {
        Svf f;
        Osc thump;
        float from = 1500 + 300 * static_cast<float>(variant), to = 450;
        Buffer s = Render(0.16f, [&](float t) {
            float k = t / 0.16f;
            float env = std::min(1.0f, t / 0.004f) * Exp(t, 0.045f);
            float grit = f.Step(n.White(), from + (to - from) * k, 1.4f).band;
            // The hiss glides down to 450 Hz while a low thump falls from 95 to 65 Hz. The thump
            // has its own quicker decay, so it marks the start of the scrape and the grit outlasts
            // it.
            return grit * env + 0.5f * thump.Sine(95 - 30 * k) * Exp(t, 0.03f);
        });
        MixAt(out, s, static_cast<float>(i) * (0.11f + 0.02f * static_cast<float>(variant)),
              1.0f - 0.15f * static_cast<float>(i));
    }
    return out;
}

// A ball struck by a running dog: a rubbery boing (a sine falling fast) over a short slap of noise.
Buffer Kick(int variant) {
    Noise n(static_cast<uint32_t>(700 + variant));
    Svf f;
    Osc body;
    const float top = 260 + 40 * static_cast<float>(variant);
    return Render(0.22f, [&](float t) {
        float env = std::min(1.0f, t / 0.002f) * Exp(t, 0.06f);
        float slap = f.Step(n.White(), 2400, 1.2f).band * Exp(t, 0.008f);
        // The pitch falls towards 45% of its start: for variant 0, from 260 Hz towards 117 Hz.
        return 0.9f * body.Sine(top * (0.45f + 0.55f * Exp(t, 0.03f))) * env + 0.6f * slap;
    });
}

// Each pair is a start time in seconds and a MIDI note; equal start times make a chord. All notes
// share one length and timbre, and the result ends when the last-starting note does.
Buffer Notes(const std::vector<std::pair<float, float>>& notes, float length, float ratio, float index,
             float decay) {
    Buffer out;
    for (auto [at, midi] : notes) MixAt(out, Bell(Midi(midi), length, ratio, index, decay), at);
    return out;
}

Buffer Sparkle(uint32_t seed, float length, int count) {
    Noise n(seed);
    Buffer out(Samples(length));
    for (int i = 0; i < count; ++i) {
        // The start time is drawn before the pitch, and both come from the one seeded source, so
        // swapping the draws would change every sparkle. Starts stay within the first 70%, but a
        // 0.25 s bell can still lengthen a short buffer: 0.7 s may grow to almost 0.74 s.
        float at = n.Uniform(0, length * 0.7f);
        MixAt(out, Bell(Midi(n.Uniform(88, 100)), 0.25f, 4.0f, 1.0f, 0.06f), at, 0.35f);
    }
    return out;
}

Buffer Tick(float freq, float decay) {
    Osc o;
    Noise n(7);
    // Six decay times bring the tone down to about 0.25% of its level, so the cut at the end is
    // barely audible.
    return Render(decay * 6, [&](float t) {
        float click = t < 0.003f ? n.White() * (1 - t / 0.003f) * 0.6f : 0.0f;
        return o.Sine(freq * (1 + 0.25f * Exp(t, 0.01f))) * Exp(t, decay) + click;
    });
}

Buffer Whoosh(uint32_t seed, float length, float from, float to) {
    Noise n(seed);
    Svf f;
    return Render(length, [&](float t) {
        float k = t / length;
        float env = std::sin(kPi * k);
        // The filter sweeps by equal ratios, not equal steps, so it sounds even: from 300 to 2800
        // Hz the midpoint is about 917 Hz. Both ends must be above zero.
        return f.Step(n.White(), from * std::pow(to / from, k), 1.5f).band * env;
    });
}

Buffer Pop(float from, float to) {
    Osc o;
    Noise n(11);
    return Render(0.12f, [&](float t) {
        float f = to + (from - to) * Exp(t, 0.012f);
        return o.Sine(f) * Exp(t, 0.035f) + n.White() * Exp(t, 0.006f) * 0.5f;
    });
}

// --- the match music ----------------------------------------------------------------------------------

constexpr float kBpm = 120, kBeat = 60 / kBpm, kBar = 4 * kBeat;
// Also sizes the chord table in Music. Raising it without adding chords would leave bars with
// notes of zero, far below hearing.
constexpr int kBars = 24;  // 48 s

// l and r have the same length, which must not be zero because Add wraps by it. The length is
// fixed from the start, so adding notes never stretches the loop.
struct Stereo {
    Buffer l, r;
    explicit Stereo(size_t n) : l(n), r(n) {}
    // Circular: what rings past the end comes in again at the start.
    void Add(const Buffer& b, float at, float gain, float pan) {
        size_t n = l.size(), start = Samples(at);
        // Equal-power panning: -1 is left only, 1 is right only, and 0 gives both sides 0.707 of
        // the gain, so a sound keeps its loudness wherever it is placed.
        float gl = gain * std::cos((pan + 1) * kPi / 4), gr = gain * std::sin((pan + 1) * kPi / 4);
        for (size_t i = 0; i < b.size(); ++i) {
            // The last open hat starts at 47.75 s and lasts 0.35 s, so its final 0.1 s lands at
            // the start of the 48 s loop.
            size_t j = (start + i) % n;
            l[j] += b[i] * gl;
            r[j] += b[i] * gr;
        }
    }
};

Buffer Kick() {
    Osc o;
    return Render(0.35f, [&](float t) { return o.Sine(48 + 110 * Exp(t, 0.03f)) * Exp(t, 0.12f); });
}
Buffer Snare(uint32_t seed) {
    Noise n(seed);
    Osc o;
    Svf f;
    return Render(0.25f, [&](float t) {
        return f.Step(n.White(), 3000, 0.7f).band * Exp(t, 0.06f) * 0.9f + o.Sine(190) * Exp(t, 0.03f) * 0.5f;
    });
}
Buffer Hat(uint32_t seed, float decay) {
    Noise n(seed);
    Svf f;
    return Render(decay * 5, [&](float t) { return f.Step(n.White(), 9000, 0.8f).high * Exp(t, decay); });
}
// A shaker: noise in a narrow band around 5 kHz, soft attack, so it adds shimmer without the hats'
// hiss.
Buffer Shaker(uint32_t seed, float decay) {
    Noise n(seed);
    Svf f;
    return Render(decay * 5, [&](float t) {
        return f.Step(n.White(), 4800, 2.5f).band * std::min(1.0f, t / 0.006f) * Exp(t, decay);
    });
}
Buffer Bass(float freq, float length) {
    Osc o;
    OnePole lp;
    Adsr env{0.005f, 0.15f, 0.6f, 0.06f};
    return Render(env.Total(length), [&](float t) {
        return lp.Low(o.Saw(freq, 6) + 0.5f * o.Triangle(freq), 420 + 900 * Exp(t, 0.08f)) *
               env.At(t, length);
    });
}
Buffer Lead(float freq, float length) {
    Osc o, vib;
    OnePole lp;
    Adsr env{0.01f, 0.1f, 0.7f, 0.08f};
    return Render(env.Total(length), [&](float t) {
        float wobble = 1 + 0.004f * vib.Sine(5.5f) * std::min(1.0f, t / 0.2f);
        // Open enough to reach the presence range (2-6 kHz) where small speakers carry a tune.
        return lp.Low(o.Square(freq * wobble, 11), 5200) * env.At(t, length);
    });
}

Clip Music() {
    const size_t n = Samples(kBars * kBar);
    Stereo mix(n);
    // Chords by bar (root, third, fifth as MIDI notes): a cheerful I-vi-IV-V with a bridge.
    struct Chord {
        int root, third, fifth;
    };
    const Chord C{60, 64, 67}, Am{57, 60, 64}, F{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59}, Dm{50, 53, 57};
    const Chord progression[kBars] = {C,  Am, F, G, C, Am, F, G, F, G,  Em, Am,
                                      Dm, G,  C, G, C, Am, F, G, C, Am, Dm, G};
    const Buffer kick = Kick();
    const Buffer snare = Snare(21), hat = Hat(22, 0.018f), openHat = Hat(23, 0.07f);
    const Buffer shakes[2] = {Shaker(24, 0.03f), Shaker(25, 0.022f)};
    // A short melody over each chord: scale steps above its root, in eighths (-1 rests).
    const int motifs[4][8] = {{12, -1, 16, 14, 12, -1, 7, -1},
                              {7, 9, 12, -1, 14, 12, 9, -1},
                              {16, -1, 14, 12, 14, -1, 12, 9},
                              {12, 14, 16, -1, 19, -1, 16, -1}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float t0 = static_cast<float>(bar) * kBar;
        const Chord ch = progression[bar];
        const bool bridge = bar >= 8 && bar < 16;
        // Drums: kick on 1 and 3 (and the "and" of 4 every other bar), snare on 2 and 4, hats in eighths.
        for (int beat = 0; beat < 4; ++beat) {
            float tb = t0 + static_cast<float>(beat) * kBeat;
            if (beat % 2 == 0) mix.Add(kick, tb, 0.9f, 0);
            if (beat % 2 == 1) mix.Add(snare, tb, 0.45f, 0.05f);
            mix.Add(hat, tb, 0.18f, 0.35f);
            mix.Add(beat == 3 && bar % 2 == 1 ? openHat : hat, tb + kBeat / 2, 0.14f, 0.35f);
        }
        if (bar % 2 == 1) mix.Add(kick, t0 + 3.5f * kBeat, 0.6f, 0);
        // Shaker in sixteenths, leaning on the off-beats, panned against the hats.
        for (int s = 0; s < 16; ++s)
            mix.Add(shakes[s % 2], t0 + static_cast<float>(s) * kBeat / 4, s % 4 == 2 ? 0.8f : 0.45f, -0.35f);
        // Bass: root on 1, fifth on the "and" of 2, root an octave up on 3, walking on 4.
        const float bassNotes[4] = {static_cast<float>(ch.root - 24), static_cast<float>(ch.fifth - 24),
                                    static_cast<float>(ch.root - 12), static_cast<float>(ch.third - 24)};
        const float bassAt[4] = {0, 1.5f, 2, 3};
        for (int i = 0; i < 4; ++i)
            mix.Add(Bass(Midi(bassNotes[i]), kBeat * 0.8f), t0 + bassAt[i] * kBeat, 0.5f, 0);
        // Off-beat chord stabs, plucked like a marimba.
        for (int beat = 0; beat < 4; ++beat)
            for (int note : {ch.root, ch.third, ch.fifth})
                mix.Add(Bell(Midi(static_cast<float>(note)), 0.5f, 1.0f, 1.2f, 0.12f),
                        t0 + (static_cast<float>(beat) + 0.5f) * kBeat, 0.12f, -0.4f);
        // Lead: the motif over the verses, long chord tones over the bridge.
        if (!bridge) {
            const int* m = motifs[(bar + bar / 4) % 4];
            for (int e = 0; e < 8; ++e)
                if (m[e] >= 0)
                    mix.Add(Lead(Midi(static_cast<float>(ch.root + m[e])), kBeat * 0.42f),
                            t0 + static_cast<float>(e) * kBeat / 2, 0.16f, 0.3f);
        } else {
            mix.Add(Lead(Midi(static_cast<float>(ch.third + 12)), kBar * 0.45f), t0, 0.13f, 0.3f);
            mix.Add(Lead(Midi(static_cast<float>(ch.fifth + 12)), kBar * 0.4f), t0 + kBar / 2, 0.13f, 0.3f);
        }
    }
    float peak = std::max(Peak(mix.l), Peak(mix.r));
    const float target = 0.112f;  // -19 dBFS: the music sits under the effects
    Clip c{"Music_Match", 2, Buffer(n * 2)};
    for (size_t i = 0; i < n; ++i) {
        c.samples[2 * i] = mix.l[i] * target / peak;
        c.samples[2 * i + 1] = mix.r[i] * target / peak;
    }
    return c;
}

// Variants count from 0 in code but from 1 in file names: variant 0 of Dig becomes Dig_1.
std::string Name(const char* key, int variant) {
    return std::string(key) + "_" + std::to_string(variant + 1);
}

std::vector<Clip> MakeAll() {
    std::vector<Clip> clips;
    const char* sizes[3] = {"BarkingSmall", "BarkingNormal", "BarkingBig"};
    for (int s = 0; s < 3; ++s)
        for (int v = 0; v < 4; ++v) clips.push_back(Effect(Name(sizes[s], v), Bark(s, v), 1.0f));
    for (int v = 0; v < 3; ++v) {
        Buffer b = Sniff(v);
        Normalise(b, 0.6f * kEffectPeak);  // a loop: no trimming, it must keep its length
        clips.push_back({Name("DogSmelling1", v), 1, std::move(b)});
    }
    for (int v = 0; v < 4; ++v) clips.push_back(Effect(Name("Dig", v), Dig(v), 0.9f));
    for (int v = 0; v < 3; ++v) clips.push_back(Effect(Name("Kick", v), Kick(v), 0.8f));
    const float up[3] = {0, 2, -3};
    for (int v = 0; v < 3; ++v) {
        float k = up[v];
        clips.push_back(Effect(Name("FindBone", v),
                               Notes({{0, 76 + k}, {0.09f, 81 + k}}, 0.6f, 2.0f, 1.5f, 0.15f), 0.9f));
        Buffer gold =
            Notes({{0, 84 + k}, {0.07f, 88 + k}, {0.14f, 91 + k}, {0.21f, 96 + k}}, 0.8f, 3.5f, 1.8f, 0.2f);
        MixAt(gold, Sparkle(50 + static_cast<uint32_t>(v), 0.9f, 7), 0.1f);
        clips.push_back(Effect(Name("FindGoldBone", v), std::move(gold), 1.0f));
        Buffer gift = Notes({{0, 72 + k}, {0, 76 + k}, {0, 79 + k}, {0.12f, 84 + k}}, 1.0f, 1.4f, 1.2f, 0.3f);
        MixAt(gift, Pop(500, 160), 0);
        clips.push_back(Effect(Name("FindGift", v), std::move(gift), 1.0f));
        clips.push_back(Effect(Name("Currency", v),
                               Notes({{0, 95 + k}, {0.075f, 100 + k}}, 0.5f, 2.0f, 0.8f, 0.12f), 0.8f));
    }
    const float ticks[3] = {1100, 1250, 1400};
    for (int v = 0; v < 3; ++v) clips.push_back(Effect(Name("ClockTick", v), Tick(ticks[v], 0.03f), 0.9f));
    for (int v = 0; v < 2; ++v)
        clips.push_back(Effect(Name("ClockTickLast", v),
                               Notes({{0, 93.0f + 2 * v}, {0.0f, 81.0f + 2 * v}}, 0.7f, 3.0f, 1.5f, 0.18f),
                               1.0f));
    for (int v = 0; v < 3; ++v) {
        float k = static_cast<float>(v) * 2;
        Buffer ok = Pluck(Midi(76 + k), 0.12f, 0.04f);
        MixAt(ok, Pluck(Midi(83 + k), 0.15f, 0.05f), 0.045f);
        clips.push_back(Effect(Name("UIOk", v), std::move(ok), 0.7f));
        Buffer back = Pluck(Midi(74 - k), 0.12f, 0.04f);
        MixAt(back, Pluck(Midi(67 - k), 0.16f, 0.05f), 0.05f, 0.8f);
        clips.push_back(Effect(Name("UIBack", v), std::move(back), 0.6f));
        clips.push_back(Effect(Name("UIScrollStep", v), Tick(1800 + 250 * k, 0.008f), 0.5f));
        Osc o;
        Buffer blip = Render(
            0.07f, [&, k](float t) { return o.Sine(620 + 60 * k + 3500 * t) * std::sin(kPi * t / 0.07f); });
        // The level bar ticks at every step of its fill, many a second, so each tick is soft: the run
        // of them sounds about as loud as a dig.
        clips.push_back(Effect(Name("Progress", v), std::move(blip), 0.25f));
    }
    for (int v = 0; v < 2; ++v) {
        float k = static_cast<float>(v) * 5;
        Buffer reward =
            Notes({{0, 72 + k}, {0.08f, 76 + k}, {0.16f, 79 + k}, {0.24f, 84 + k}, {0.32f, 88 + k}}, 1.2f,
                  2.0f, 1.6f, 0.3f);
        MixAt(reward, Sparkle(70 + static_cast<uint32_t>(v), 1.2f, 10), 0.3f);
        clips.push_back(Effect(Name("Reward", v), std::move(reward), 1.0f));
        Buffer pressed = Whoosh(80 + static_cast<uint32_t>(v), 0.4f, 300, 2800 + 600 * static_cast<float>(v));
        MixAt(pressed, Pop(300, 90), 0.36f, 0.8f);
        clips.push_back(Effect(Name("RewardPressed", v), std::move(pressed), 0.9f));
        Buffer pop = Pop(700 + 120 * static_cast<float>(v), 180);
        MixAt(pop, Sparkle(90 + static_cast<uint32_t>(v), 0.7f, 8), 0.03f);
        clips.push_back(Effect(Name("RewardPop", v), std::move(pop), 1.0f));
        Buffer level =
            Notes({{0, 72 + k}, {0.07f, 74 + k}, {0.14f, 76 + k}, {0.21f, 79 + k}, {0.28f, 84 + k}}, 0.5f,
                  1.0f, 1.4f, 0.12f);
        MixAt(level, Notes({{0, 84 + k}, {0, 88 + k}, {0, 91 + k}}, 1.2f, 2.0f, 1.2f, 0.35f), 0.38f, 0.8f);
        clips.push_back(Effect(Name("LevelUp", v), std::move(level), 1.0f));
    }
    const float endings[3][4] = {{67, 72, 76, 79}, {67, 71, 74, 79}, {64, 67, 72, 76}};
    for (int v = 0; v < 3; ++v) {
        Buffer over;
        for (int i = 0; i < 4; ++i)
            MixAt(over, Pluck(Midi(endings[v][i]), 0.35f, 0.1f), 0.13f * static_cast<float>(i));
        MixAt(over,
              Notes({{0, endings[v][1]}, {0, endings[v][2]}, {0, endings[v][3] + 5}}, 1.3f, 1.0f, 1.0f, 0.4f),
              0.55f, 0.9f);
        clips.push_back(Effect(Name("GameOver", v), std::move(over), 1.0f));
    }
    clips.push_back(Music());
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUT_DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string dir = argv[1];
    std::error_code ec;
    // The error is not looked at here: if the folder cannot be made, the first WriteWav fails and
    // reports it.
    std::filesystem::create_directories(dir, ec);
    std::vector<Clip> clips = MakeAll();
    double seconds = 0;
    for (const Clip& c : clips) {
        // Stops at the first failure. Files already written stay, but the stamp below is not
        // written.
        if (!WriteWav(dir + "/" + c.name + ".wav", c)) {
            std::fprintf(stderr, "sfxgen: cannot write %s/%s.wav\n", dir.c_str(), c.name.c_str());
            return 1;
        }
        // Stereo holds two samples per moment, so dividing by channels makes the music count as 48
        // s, not 96.
        seconds += static_cast<double>(c.samples.size()) / c.channels / kRate;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Comes after all the clips, so a new stamp appears only once every WriteWav has returned
    // true.
    std::ofstream(dir + "/sounds.stamp") << clips.size() << " clips\n";
    std::printf("sfxgen: %zu clips, %.1f s of sound, made in %.0f ms\n", clips.size(), seconds, ms);
    return 0;
}
