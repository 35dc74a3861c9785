// Fuzzes the two sound readers. The first byte picks the reader, the rest is its file:
//   even: a WAV file; whatever decodes must make a clip and re-encode to a file that decodes to the
//         same frame count and layout, and decoding straight to a clip gives that clip's samples;
//         the same bytes as a file on disk load (or are refused) alike, and reading that clip in
//         slices (as the decoder behind the first frame does) gives the same samples again
//   odd:  a sound database's JSON; every clip name resolves to a stand-in clip
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/presentation/AudioDB.h"

using Tarvo::fuzz::Check;

namespace {

// The bytes as a file, loaded by its header and read in slices of a size the bytes choose.
std::shared_ptr<engine::AudioClip> FromFile(std::string_view p_bytes, std::vector<int16_t>& p_sliced) {
    // One file for the whole run, removed as the fuzzer exits.
    static const struct Scratch {
        std::string path = (std::filesystem::temp_directory_path() /
                            ("snout-audio-fuzz-" + std::to_string(::getpid()) + ".wav"))
                               .string();
        ~Scratch() { std::filesystem::remove(path); }
    } scratch;
    const std::string& path = scratch.path;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(p_bytes.data(), static_cast<std::streamsize>(p_bytes.size()));
    auto clip = engine::LoadClip(path);
    if (clip) {
        engine::ClipReader reader(*clip);
        const size_t slice = 1 + p_bytes.size() % 61;
        while (!reader.Done()) Check(reader.Read(slice) > 0 || reader.Failed());
        Check(!reader.Failed());
        p_sliced = reader.Take();
    }
    return clip;
}

void Wav(std::string_view p_bytes) {
    engine::WavData data;
    std::vector<int16_t> sliced;
    auto loaded = FromFile(p_bytes, sliced);
    if (!engine::DecodeWav(p_bytes, data).empty()) {
        engine::AudioClip refused;
        Check(!engine::DecodeClip(p_bytes, refused).empty());
        Check(loaded == nullptr);
        return;
    }
    Check(loaded != nullptr);
    Check(data.channels == 1 || data.channels == 2);
    Check(data.samples.size() % static_cast<size_t>(data.channels) == 0);
    auto clip = engine::MakeClip("fuzz", data);
    Check(clip->Frames() == data.Frames());
    engine::AudioClip direct;
    Check(engine::DecodeClip(p_bytes, direct).empty());
    Check(direct.Samples() == clip->Samples() && direct.sampleRate == clip->sampleRate &&
          direct.channels == clip->channels);
    Check(loaded->Frames() == clip->Frames() && sliced == clip->Samples() && loaded->Samples() == sliced);
    engine::WavData again;
    Check(engine::DecodeWav(engine::EncodeWav16(data), again).empty());
    Check(again.Frames() == data.Frames() && again.channels == data.channels);
}

void Database(std::string_view p_json) {
    static const auto stand_in = std::make_shared<const engine::AudioClip>();
    std::vector<std::string> problems;
    Tarvo::AudioDB db = Tarvo::AudioDB::Parse(
        p_json, "fuzz", [](const std::string&) { return stand_in; }, problems);
    for (const Tarvo::AudioEntry& e : db.m_entries)
        for (const auto& clip : e.m_clipList) Check(clip != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    static const bool quiet = [] {
        engine::log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    if (p_size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(p_data) + 1, p_size - 1);
    if (p_data[0] % 2 == 0)
        Wav(rest);
    else
        Database(rest);
    return 0;
}
