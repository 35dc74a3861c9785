// Fuzzes the configuration loader with what a designer (or a damaged checkout) can put in the
// settings files. The first input byte picks the file, the rest is its whole text. Whatever the
// text, the loader must hand back a record the game can start with: every invariant holds, or it
// fell back to the built-in defaults field by field.
//
// The text goes to the loader from memory and the other files are missing, so their fields are the
// built-in defaults: reading and parsing five shipped files on every run cost ten times the run
// itself, and the checks across files (enough skins for the levels' opponents) still meet the
// fuzzed file, from either side. The seeds in corpus/config are the shipped files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/config/GameDataLoader.h"

using Tarvo::fuzz::Check;

namespace {

using namespace Tarvo;

const char* const kFiles[] = {ConfigFiles::kGame,  ConfigFiles::kLevels,    ConfigFiles::kEnvironments,
                              ConfigFiles::kSkins, ConfigFiles::kCosmetics, ConfigFiles::kOpponents,
                              ConfigFiles::kRadar};
constexpr const char* kDir = "assets";  // only named in the loader's log lines

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    static const bool quiet = [] {
        engine::log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    if (p_size == 0) return 0;
    const std::string fuzzed = std::string(kDir) + "/" + kFiles[p_data[0] % std::size(kFiles)];
    const std::string_view text(reinterpret_cast<const char*>(p_data) + 1, p_size - 1);
    GameData data = LoadGameData(kDir, [&](const std::string& p_path, std::string& p_text) -> std::string {
        if (p_path != fuzzed) return "missing";
        p_text = text;
        return {};
    });
    Check(FirstConfigProblem(data).empty());
    return 0;
}
