// Sound data and the WAV format. A clip is immutable once made and shared by every voice that
// plays it; the output backends upload it once. WAV is the only container: RIFF with PCM 8/16/24/32
// bit or 32-bit float samples (also inside WAVE_FORMAT_EXTENSIBLE), one or two channels.
//
// A clip read from a file (LoadClip) knows its layout and length from the file's header and reads
// its samples only when they are asked for; an output that keeps its own copy (OpenAL's buffers)
// lets them go again, since the file can give them back. A clip made in memory keeps its samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;

    // Interleaved frames, 16-bit. Read from the file on the first call after loading or a
    // release; empty (and one log line) when the file no longer holds them.
    [[nodiscard]] const std::vector<int16_t>& Samples() const;
    // Samples made in memory: the clip keeps them. Sets the length from `channels`.
    void SetSamples(std::vector<int16_t> samples);
    // Frees the samples of a clip that can read them again (one from a file); false otherwise.
    bool ReleaseSamples() const;
    [[nodiscard]] bool HoldsSamples() const { return !_samples.empty(); }

    [[nodiscard]] size_t Frames() const { return _frames; }
    [[nodiscard]] float Length() const {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
    }

private:
    friend std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    friend class ClipReader;
    // Reading the samples fills them in, and a file that no longer holds them leaves the clip silent.
    mutable std::string _source;  // the WAV file the samples come from; empty for a clip made in memory
    mutable size_t _frames = 0;
    mutable std::vector<int16_t> _samples;
};

// Reads a file clip's samples in pieces, so that a frame can take a few at a time or another thread
// all of them. Made on the thread that owns the clip, it keeps its own copy of where the samples
// come from and never touches the clip again: Read and Take may then run on any one thread. The
// samples are the ones AudioClip::Samples would give.
class ClipReader {
public:
    explicit ClipReader(const AudioClip& clip);
    ~ClipReader();
    ClipReader(ClipReader&&) noexcept;
    ClipReader& operator=(ClipReader&&) noexcept;

    // Decodes up to `maxSamples` more samples (interleaved, so a stereo frame is two); how many it
    // did. The file is opened at the first call; one that no longer holds the clip ends the read,
    // failed.
    size_t Read(size_t maxSamples);
    [[nodiscard]] bool Done() const { return _failed || _next == _total; }
    [[nodiscard]] bool Failed() const { return _failed; }
    // The samples once Done (empty when failed); the reader is spent.
    [[nodiscard]] std::vector<int16_t> Take() { return std::move(_out); }

private:
    struct Open;
    std::string _source;
    int _rate = 0, _channels = 0;
    size_t _frames = 0;
    std::unique_ptr<Open> _open;
    std::vector<int16_t> _out;
    size_t _next = 0, _total = 0;
    bool _failed = false;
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
// The clip MakeClip(DecodeWav(bytes)) would give, without the float copy in between; an empty
// string on success, else why the bytes are not a WAV we read.
std::string DecodeClip(std::string_view bytes, AudioClip& out);
// Reads the header only (the samples on first use). Null and one log line when the file is not a
// WAV we read; the clip is named after the file's stem.
std::shared_ptr<AudioClip> LoadClip(const std::string& path);

// 16-bit PCM WAV bytes of float samples in -1..1 (clamped).
std::string EncodeWav16(const WavData& data);
bool WriteWavFile(const std::string& path, const WavData& data, std::string& error);

}  // namespace engine
