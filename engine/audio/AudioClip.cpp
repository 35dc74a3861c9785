#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string DecodeWav(std::string_view b, WavData& out) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return "not a RIFF WAVE file";
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        // A streamed file may leave its data size open (0 or all ones): take what is there.
        size_t avail = b.size() - body;
        size_t len = std::min<size_t>(size, avail);
        if (id == "fmt ") {
            if (len < 16) return "format chunk too short";
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
            if (format == kExtensible) {
                if (len < 40) return "extensible format chunk too short";
                format = U16(b, body + 24);  // the sub-format GUID starts with the plain tag
            }
            haveFormat = true;
        } else if (id == "data") {
            if (size == 0 || size == 0xFFFFFFFFu) len = avail;
            data = b.substr(body, len);
            haveData = true;
            break;
        }
        if (len < size) break;
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return "no format chunk";
    if (!haveData) return "no data chunk";
    if (channels < 1 || channels > 2) return "only mono and stereo are read";
    if (rate < 1000 || rate > 384000) return "sample rate out of range";
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFloat && bits == 32;
    if (!pcm && !flt) return "unsupported sample format";
    const size_t bytes = bits / 8u;
    const size_t frameBytes = bytes * channels;
    const size_t frames = data.size() / frameBytes;
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(frames * channels);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        size_t p = i * bytes;
        float v = 0;
        if (flt) {
            uint32_t u = U32(data, p);
            std::memcpy(&v, &u, 4);
            if (!std::isfinite(v)) v = 0;
        } else if (bits == 8) {
            v = (static_cast<float>(static_cast<uint8_t>(data[p])) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<int16_t>(U16(data, p))) / 32768.0f;
        } else if (bits == 24) {
            int32_t s = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(data[p])) << 8 |
                                             static_cast<uint32_t>(static_cast<uint8_t>(data[p + 1])) << 16 |
                                             static_cast<uint32_t>(static_cast<uint8_t>(data[p + 2])) << 24);
            v = static_cast<float>(s) / 2147483648.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(data, p))) / 2147483648.0f;
        }
        out.samples[i] = v;
    }
    return {};
}

std::string ReadWavFile(const std::string& path, WavData& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open the file";
    std::stringstream buf;
    buf << in.rdbuf();
    return DecodeWav(buf.str(), out);
}

std::shared_ptr<AudioClip> MakeClip(std::string name, const WavData& data) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = data.sampleRate;
    clip->channels = data.channels;
    clip->samples.resize(data.samples.size());
    for (size_t i = 0; i < data.samples.size(); ++i)
        clip->samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(data.samples[i], -1.0f, 1.0f) * 32767.0f));
    return clip;
}

std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
    WavData data;
    if (std::string error = ReadWavFile(path, data); !error.empty()) {
        Log("Audio: cannot read " + path + ": " + error);
        return nullptr;
    }
    return MakeClip(std::filesystem::path(path).stem().string(), data);
}

std::string EncodeWav16(const WavData& d) {
    const uint32_t dataBytes = static_cast<uint32_t>(d.samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, kPcm);
    Put16(s, static_cast<uint16_t>(d.channels));
    Put32(s, static_cast<uint32_t>(d.sampleRate));
    Put32(s, static_cast<uint32_t>(d.sampleRate * d.channels * 2));
    Put16(s, static_cast<uint16_t>(d.channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (float v : d.samples) {
        auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put16(s, static_cast<uint16_t>(q));
    }
    return s;
}

bool WriteWavFile(const std::string& path, const WavData& data, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string bytes = EncodeWav16(data);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
