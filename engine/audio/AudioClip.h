// Sound data and the WAV format. A clip is immutable once made and shared by every voice that
// plays it; the output backends upload it once. WAV is the only container: RIFF with PCM 8/16/24/32
// bit or 32-bit float samples (also inside WAVE_FORMAT_EXTENSIBLE), one or two channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved frames

    [[nodiscard]] size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    [[nodiscard]] float Length() const {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// Decoded samples as floats, interleaved. Float files keep values beyond +-1 (a mix that would clip).
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    [[nodiscard]] size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
};

// Both return an empty string on success, else why the bytes are not a WAV we read.
std::string DecodeWav(std::string_view bytes, WavData& out);
std::string ReadWavFile(const std::string& path, WavData& out);

// Float samples to a 16-bit clip (clamped to full scale).
std::shared_ptr<AudioClip> MakeClip(std::string name, const WavData& data);
// Null and one log line when the file cannot be read; the clip is named after the file's stem.
std::shared_ptr<AudioClip> LoadClip(const std::string& path);

// 16-bit PCM WAV bytes of float samples in -1..1 (clamped).
std::string EncodeWav16(const WavData& data);
bool WriteWavFile(const std::string& path, const WavData& data, std::string& error);

}  // namespace engine
