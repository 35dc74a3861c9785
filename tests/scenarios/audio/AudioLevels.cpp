// Checks the loudness of a match rendered by snout_audio_render: the whole mix is not silent and
// keeps 1 dB of headroom (nothing limits it on the web), the music sits well under the effects and
// has some presence (2-6 kHz, where a phone's speaker carries a tune), and the level bar's fill
// ticking after the match is about as loud as the match's own effects.
//   snout_audio_levels ALL.wav MUSIC.wav EFFECTS.wav XP.wav
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

constexpr float kWindow = 0.05f;            // seconds per loudness window
constexpr double kActive = -55.0;           // dBFS: a window quieter than this is silence
constexpr double kMusicUnderEffects = 6.0;  // dB the effects' loud moments stand over the music
constexpr double kPeakCeiling = -1.0;       // dBFS no sample of the mix may reach
constexpr double kXpNearEffects = 6.0;      // dB the fill's ticks may differ from the match's effects
constexpr double kPresenceFloor = 0.03;     // share of the music's energy between 2 and 6 kHz

double Db(double rms) {
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

// RMS per window over both channels, in dBFS, of the windows above kActive; `all` (when given)
// gets every window from the first sounding one on.
std::vector<double> ActiveWindows(const engine::WavData& w, std::vector<double>* all = nullptr) {
    std::vector<double> out;
    const size_t frames = w.Frames(), per = static_cast<size_t>(kWindow * static_cast<float>(w.sampleRate));
    for (size_t start = 0; start + per <= frames; start += per) {
        double sum = 0;
        for (size_t i = start * w.channels; i < (start + per) * w.channels; ++i)
            sum += w.samples[i] * w.samples[i];
        double db = Db(std::sqrt(sum / static_cast<double>(per * w.channels)));
        if (db > kActive) out.push_back(db);
        if (all && !out.empty()) all->push_back(db);
    }
    return out;
}

// Energy mean of windows in dBFS, as one level.
double MeanLevel(const std::vector<double>& windows) {
    if (windows.empty()) return -200;
    double sum = 0;
    for (double db : windows) sum += std::pow(10.0, db / 10.0);
    return 10.0 * std::log10(sum / static_cast<double>(windows.size()));
}

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Share of the energy (both channels summed to mono) between `from` and `to` Hz: Hann-windowed
// frames of 4096 samples, half overlapping.
double BandShare(const engine::WavData& w, double from, double to) {
    constexpr size_t kFrame = 4096;
    const size_t frames = w.Frames();
    std::vector<std::complex<double>> bins(kFrame);
    double band = 0, total = 0;
    for (size_t start = 0; start + kFrame <= frames; start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            double v = 0;
            for (int c = 0; c < w.channels; ++c) v += w.samples[(start + i) * w.channels + c];
            bins[i] = v * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kFrame));
        }
        Fft(bins);
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = static_cast<double>(k) * w.sampleRate / kFrame, e = std::norm(bins[k]);
            total += e;
            if (hz >= from && hz < to) band += e;
        }
    }
    return total > 0 ? band / total : 0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return -200;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

bool Read(const char* path, engine::WavData& w) {
    std::string error = engine::ReadWavFile(path, w);
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", path, error.c_str());
    return error.empty() && w.Frames() > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: snout_audio_levels ALL.wav MUSIC.wav EFFECTS.wav XP.wav\n");
        return 2;
    }
    engine::WavData all, music, effects, xp;
    if (!Read(argv[1], all) || !Read(argv[2], music) || !Read(argv[3], effects) || !Read(argv[4], xp))
        return 1;

    float peak = 0;
    for (const engine::WavData* w : {&all, &effects, &xp})
        for (float v : w->samples) peak = std::max(peak, std::fabs(v));
    // From the first sound on (a slow machine may take a moment to start the match).
    std::vector<double> fromStart;
    const std::vector<double> mixWindows = ActiveWindows(all, &fromStart);
    const double seconds = static_cast<double>(all.Frames()) / all.sampleRate;
    const double soundingShare =
        fromStart.empty() ? 0.0
                          : static_cast<double>(mixWindows.size()) / static_cast<double>(fromStart.size());
    // The music's steady level against the effects' loud moments (their top fifth).
    const double musicLevel = Percentile(ActiveWindows(music), 0.5);
    const double effectsLevel = Percentile(ActiveWindows(effects), 0.8);
    std::printf("mix: %.1f s, peak %.3f (%.1f dBFS), sounding %.0f%% of the time\n", seconds, peak, Db(peak),
                soundingShare * 100);
    std::printf("music median %.1f dBFS, effects' loud moments %.1f dBFS\n", musicLevel, effectsLevel);
    // Each stem's level over its sounding part: the fill's ticks against the match's effects.
    const double effectsActive = MeanLevel(ActiveWindows(effects)), xpActive = MeanLevel(ActiveWindows(xp));
    const double presence = BandShare(music, 2000, 6000);
    std::printf("while sounding: effects %.1f dBFS, the level bar's fill %.1f dBFS (%+.1f dB)\n",
                effectsActive, xpActive, xpActive - effectsActive);
    std::printf("music between 2 and 6 kHz: %.1f%% of its energy\n", presence * 100);

    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };
    check(seconds > 5, "the render is shorter than the match");
    check(soundingShare > 0.8, "the mix is silent much of the time");
    check(Db(peak) <= kPeakCeiling,
          "the mix comes within 1 dB of full scale: it would clip where effects pile up");
    check(musicLevel > kActive, "no music in the music stem");
    check(effectsLevel >= musicLevel + kMusicUnderEffects, "the music is not under the effects");
    check(xpActive > kActive, "no ticks in the level bar's render");
    check(std::fabs(xpActive - effectsActive) <= kXpNearEffects,
          "the level bar's fill is not near the match's level");
    check(presence >= kPresenceFloor, "the music has next to nothing between 2 and 6 kHz");
    return failures == 0 ? 0 : 1;
}
