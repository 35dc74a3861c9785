// Checks the loudness of a match rendered by snout_audio_render: the whole mix is not silent and
// never reaches full scale, and the music sits well under the effects.
//   snout_audio_levels ALL.wav MUSIC.wav EFFECTS.wav
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

constexpr float kWindow = 0.05f;            // seconds per loudness window
constexpr double kActive = -55.0;           // dBFS: a window quieter than this is silence
constexpr double kMusicUnderEffects = 6.0;  // dB the effects' loud moments stand over the music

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
    if (argc != 4) {
        std::fprintf(stderr, "usage: snout_audio_levels ALL.wav MUSIC.wav EFFECTS.wav\n");
        return 2;
    }
    engine::WavData all, music, effects;
    if (!Read(argv[1], all) || !Read(argv[2], music) || !Read(argv[3], effects)) return 1;

    float peak = 0;
    for (float v : all.samples) peak = std::max(peak, std::fabs(v));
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

    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };
    check(seconds > 5, "the render is shorter than the match");
    check(soundingShare > 0.8, "the mix is silent much of the time");
    check(peak < 1.0f, "the mix reaches full scale: it would clip");
    check(musicLevel > kActive, "no music in the music stem");
    check(effectsLevel >= musicLevel + kMusicUnderEffects, "the music is not under the effects");
    return failures == 0 ? 0 : 1;
}
