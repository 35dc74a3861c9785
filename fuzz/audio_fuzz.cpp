// Fuzzes the two sound readers. The first byte picks the reader, the rest is its file:
//   even: a WAV file; whatever decodes must make a clip and re-encode to a file that decodes to the
//         same frame count and layout, and decoding straight to a clip gives that clip's samples
//   odd:  a sound database's JSON; every clip name resolves to a stand-in clip
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/presentation/AudioDB.h"

using Tarvo::fuzz::Check;

namespace {

void Wav(std::string_view p_bytes) {
    engine::WavData data;
    if (!engine::DecodeWav(p_bytes, data).empty()) {
        engine::AudioClip refused;
        Check(!engine::DecodeClip(p_bytes, refused).empty());
        return;
    }
    Check(data.channels == 1 || data.channels == 2);
    Check(data.samples.size() % static_cast<size_t>(data.channels) == 0);
    auto clip = engine::MakeClip("fuzz", data);
    Check(clip->Frames() == data.Frames());
    engine::AudioClip direct;
    Check(engine::DecodeClip(p_bytes, direct).empty());
    Check(direct.Samples() == clip->Samples() && direct.sampleRate == clip->sampleRate &&
          direct.channels == clip->channels);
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
