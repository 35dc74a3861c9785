/*
 * Turns WAV bytes into float or 16-bit samples, and writes 16-bit WAV. ParseWav does the format
 * checks and fills a WavLayout, a view into the bytes that SampleAt then reads without further
 * checks, so those bytes must outlive the layout. LoadClip keeps only a file's path and shape; the
 * samples come later through ClipReader, in slices or all at once from AudioClip::Samples, which
 * maps the file again and compares its shape with the clip's.
 */
#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Little-endian whatever the host, and free of alignment needs: bytes 10 27 00 00 in hex give
// 10000. The cast to uint8_t keeps a char of 0x80 or more from spreading its sign into the upper
// bits. The caller makes sure four bytes are there.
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

// Where a file's samples are and how they are stored; `data` views the bytes it was read from.
struct WavLayout {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::string_view data;
    [[nodiscard]] size_t Bytes() const { return bits / 8u; }
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo are 2 frames.
    // Valid only on a layout ParseWav has filled, since zero bits or channels would divide by
    // zero.
    [[nodiscard]] size_t Frames() const { return data.size() / (Bytes() * channels); }
};

// Returns an empty string on success, else the reason, with `out` left as it was. Chunks it does
// not know are stepped over.
std::string ParseWav(std::string_view b, WavLayout& out) {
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
        // Never more than the file holds, whatever the chunk claims, so the length checks below
        // also guard the reads.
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
            // The walk ends at the samples, so a format chunk must come before them to be seen.
            break;
        }
        // A chunk cut off by the end of the file has nothing after it to step to.
        if (len < size) break;
        // Chunks are padded to an even length: a 5-byte body starting at 20 puts the next header
        // at 26.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) return "no format chunk";
    if (!haveData) return "no data chunk";
    if (channels < 1 || channels > 2) return "only mono and stereo are read";
    if (rate < 1000 || rate > 384000) return "sample rate out of range";
    // SampleAt picks its branch by these widths and takes 32-bit integers as its last case, so a
    // format let in here needs a branch there.
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFloat && bits == 32;
    if (!pcm && !flt) return "unsupported sample format";
    out = {format, channels, bits, rate, data};
    return {};
}

// Sample i (interleaved) at full scale +-1.
float SampleAt(const WavLayout& w, size_t i) {
    const std::string_view data = w.data;
    const size_t p = i * w.Bytes();
    float v = 0;
    if (w.format == kFloat) {
        uint32_t u = U32(data, p);
        std::memcpy(&v, &u, 4);
        // NaN would pass through the clamp in ToPcm16 and has no defined rounding, so it and the
        // infinities become silence.
        if (!std::isfinite(v)) v = 0;
    } else if (w.bits == 8) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
        v = (static_cast<float>(static_cast<uint8_t>(data[p])) - 128.0f) / 128.0f;
    } else if (w.bits == 16) {
        v = static_cast<float>(static_cast<int16_t>(U16(data, p))) / 32768.0f;
    } else if (w.bits == 24) {
        // The three bytes fill the top of the word so that their sign bit becomes the word's own:
        // 00 00 40 in hex becomes 0x40000000, which is 0.5 after the division.
        int32_t s = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(data[p])) << 8 |
                                         static_cast<uint32_t>(static_cast<uint8_t>(data[p + 1])) << 16 |
                                         static_cast<uint32_t>(static_cast<uint8_t>(data[p + 2])) << 24);
        v = static_cast<float>(s) / 2147483648.0f;
    } else {
        v = static_cast<float>(static_cast<int32_t>(U32(data, p))) / 2147483648.0f;
    }
    return v;
}

int16_t ToPcm16(float v) {
    // The clamp keeps the product within int16_t. The scale is 32767 while SampleAt divides by
    // 32768, so a 16-bit file's -32768 comes back as -32767.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

std::vector<int16_t> Pcm16(const WavLayout& w) {
    std::vector<int16_t> out(w.Frames() * w.channels);
    for (size_t i = 0; i < out.size(); ++i) out[i] = ToPcm16(SampleAt(w, i));
    return out;
}

// A file mapped read-only rather than read: only the pages parsed become resident, so reading a
// clip's header leaves its samples on disk, and decoding them makes no copy of the file.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0) {
            // An empty file counts as open with no bytes, because mmap refuses a length of 0;
            // ParseWav then turns it down.
            _open = true;
            if (st.st_size > 0) {
                void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (p != MAP_FAILED) {
                    _data = static_cast<const char*>(p);
                    _size = static_cast<size_t>(st.st_size);
                } else {
                    _open = false;
                }
            }
        }
        // The mapping stays valid once the descriptor is closed.
        close(fd);
    }
    ~MappedFile() {
        if (_data) munmap(const_cast<char*>(_data), _size);
    }
    // A copy would unmap the same pages twice.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    [[nodiscard]] bool Open() const { return _open; }
    [[nodiscard]] std::string_view Bytes() const { return {_data, _size}; }

private:
    const char* _data = nullptr;
    size_t _size = 0;
    bool _open = false;
};

}  // namespace

std::string DecodeWav(std::string_view b, WavData& out) {
    WavLayout w;
    if (std::string error = ParseWav(b, w); !error.empty()) return error;
    out.sampleRate = static_cast<int>(w.rate);
    out.channels = w.channels;
    out.samples.resize(w.Frames() * w.channels);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = SampleAt(w, i);
    return {};
}

std::string ReadWavFile(const std::string& path, WavData& out) {
    MappedFile file(path);
    if (!file.Open()) return "cannot open the file";
    return DecodeWav(file.Bytes(), out);
}

// Keeps the mapping and the layout that views it together, so they are let go as one.
struct ClipReader::Open {
    MappedFile file;
    WavLayout layout;
    explicit Open(const std::string& path) : file(path) {}
};

ClipReader::ClipReader(const AudioClip& clip)
    : _source(clip._source), _rate(clip.sampleRate), _channels(clip.channels), _frames(clip._frames) {
    // A clip without a source file has nothing to read here, so the total comes to 0.
    if (_source.empty()) _frames = 0;
    _total = _frames * static_cast<size_t>(std::max(0, _channels));
}
// Defaulted here, where Open is complete, because the unique_ptr must be able to delete it.
ClipReader::~ClipReader() = default;
ClipReader::ClipReader(ClipReader&&) noexcept = default;
ClipReader& ClipReader::operator=(ClipReader&&) noexcept = default;

size_t ClipReader::Read(size_t maxSamples) {
    if (Done()) return 0;
    if (!_open) {
        _open = std::make_unique<Open>(_source);
        WavLayout& w = _open->layout;
        // The file may have changed since LoadClip. Another frame count or channel count would
        // make the loop below read past the data or leave samples unfilled, so any difference
        // fails the reader.
        if (!_open->file.Open() || !ParseWav(_open->file.Bytes(), w).empty() ||
            static_cast<int>(w.rate) != _rate || w.channels != _channels || w.Frames() != _frames) {
            _failed = true;
            _open.reset();
            return 0;
        }
        _out.resize(_total);
    }
    // Taking the minimum with what is left keeps SIZE_MAX from overflowing the sum. With 1000 in
    // total and 900 done, a request for 256 ends at 1000 and returns 100.
    const size_t end = _next + std::min(maxSamples, _total - _next);
    for (size_t i = _next; i < end; ++i) _out[i] = ToPcm16(SampleAt(_open->layout, i));
    const size_t did = end - _next;
    _next = end;
    if (Done()) _open.reset();  // the file is let go as soon as it has given everything
    return did;
}

// Decodes on the first call and keeps the result, so a const clip changes underneath; threads
// sharing one must not make that call at the same time.
const std::vector<int16_t>& AudioClip::Samples() const {
    if (!_samples.empty() || _source.empty() || _frames == 0) return _samples;
    ClipReader reader(*this);
    reader.Read(SIZE_MAX);
    if (!reader.Failed()) {
        _samples = reader.Take();
    } else {
        Log("Audio: " + _source + " no longer holds the clip read from it");
        _frames = 0;  // silent from now on, and asked for once
        _source.clear();
    }
    return _samples;
}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
    _samples = std::move(samples);
    // Uses `channels`, which must therefore be set before this call, as MakeClip and DecodeClip
    // do.
    _frames = channels > 0 ? _samples.size() / static_cast<size_t>(channels) : 0;
    // These samples no longer come from a file, so ReleaseSamples will refuse to drop them.
    _source.clear();
}

bool AudioClip::ReleaseSamples() const {
    if (_source.empty()) return false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // A reference handed out by Samples sees the vector empty from here on; the next Samples call
    // decodes the file again.
    std::vector<int16_t>().swap(_samples);
    return true;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, const WavData& data) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = data.sampleRate;
    clip->channels = data.channels;
    std::vector<int16_t> samples(data.samples.size());
    for (size_t i = 0; i < data.samples.size(); ++i) samples[i] = ToPcm16(data.samples[i]);
    clip->SetSamples(std::move(samples));
    return clip;
}

std::string DecodeClip(std::string_view bytes, AudioClip& out) {
    WavLayout w;
    if (std::string error = ParseWav(bytes, w); !error.empty()) return error;
    out.sampleRate = static_cast<int>(w.rate);
    out.channels = w.channels;
    out.SetSamples(Pcm16(w));
    return {};
}

std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
    MappedFile file(path);
    WavLayout w;
    std::string error = file.Open() ? ParseWav(file.Bytes(), w) : "cannot open the file";
    if (!error.empty()) {
        Log("Audio: cannot read " + path + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->sampleRate = static_cast<int>(w.rate);
    clip->channels = w.channels;
    // Worked out from the header and the data size alone; no sample is decoded here.
    clip->_frames = w.Frames();
    // Opened again at each decode, so a relative path must still lead to the file then.
    clip->_source = path;
    return clip;
}

std::string EncodeWav16(const WavData& d) {
    const uint32_t dataBytes = static_cast<uint32_t>(d.samples.size() * 2);
    std::string s;
    // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 to open the data
    // chunk.
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // Counts everything after this field: 100 samples make 200 data bytes, 236 here and a file of
    // 244. Two bytes a sample is always even, so no padding is needed.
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
    for (float v : d.samples) Put16(s, static_cast<uint16_t>(ToPcm16(v)));
    return s;
}

bool WriteWavFile(const std::string& path, const WavData& data, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string bytes = EncodeWav16(data);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One test covers both steps, since a stream that failed to open stays failed through the
    // write.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
