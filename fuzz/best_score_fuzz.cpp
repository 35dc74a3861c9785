// Fuzzes the mini-game's best-score reader with whole files. Whatever it reads is a score in range,
// and our writer's form of it reads back the same; a crash or a read past the input is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/minigame/BestScore.h"

using Tarvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    using namespace Tarvo;
    const std::string_view bytes(reinterpret_cast<const char*>(p_data), p_size);
    const int best = BestScore::Parse(bytes);
    Check(best >= 0 && best <= BestScore::kMaxBestScore);
    Check(BestScore::Parse(BestScore::Format(best)) == best);
    return 0;
}
