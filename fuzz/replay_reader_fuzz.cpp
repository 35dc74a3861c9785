// Fuzzes the replay reader with whole files, and its tape decoder with bare bytes. A file's checksum
// would stop almost every mutation at the door, so each input is also read with its end line made
// right. Whatever reads, written again, reads back to the same bytes; a crash or a read past the
// input is a finding.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/replay/InputTape.h"
#include "fuzz/FuzzCheck.h"
#include "game/progression/ReplayFile.h"

using Tarvo::fuzz::Check;

namespace {

std::string WithEndLine(std::string_view p_bytes) {
    std::string body(p_bytes.substr(0, std::min(p_bytes.size(), p_bytes.rfind("\nend ") + 1)));
    if (body.empty() || body.back() != '\n') body += '\n';
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : body) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char sum[40];
    std::snprintf(sum, sizeof sum, "end %016" PRIx64 "\n", h);
    return body + sum;
}

void ReadReplay(std::string_view p_bytes) {
    Tarvo::ReplayFile replay;
    std::string error;
    if (!Tarvo::ParseReplay(p_bytes, replay, error)) {
        Check(!error.empty() && error.find('\n') == std::string::npos);
        return;
    }
    const std::string again = Tarvo::EncodeReplay(replay);
    Tarvo::ReplayFile back;
    Check(Tarvo::ParseReplay(again, back, error));
    Check(Tarvo::EncodeReplay(back) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    const std::string_view bytes(reinterpret_cast<const char*>(p_data), p_size);
    (void)Tarvo::FileVersion(bytes);
    ReadReplay(bytes);
    ReadReplay(WithEndLine(bytes));
    engine::InputTape tape;
    std::string error;
    if (engine::DecodeTape(bytes, tape, error)) {
        const std::string again = engine::EncodeTape(tape);
        engine::InputTape back;
        Check(engine::DecodeTape(again, back, error));
        Check(engine::EncodeTape(back) == again);
    }
    return 0;
}
