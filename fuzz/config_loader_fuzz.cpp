// Fuzzes the configuration loader with what a designer (or a damaged checkout) can put in the
// settings files. The first input byte picks the file, the rest is its whole text; the other files
// are the shipped ones. Whatever the text, the loader must hand back a record the game can start
// with: every invariant holds, or it fell back to the built-in defaults field by field.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/config/GameDataLoader.h"

using Tarvo::fuzz::Check;

namespace {

namespace fs = std::filesystem;
using namespace Tarvo;

const char* const kFiles[] = {ConfigFiles::kGame,  ConfigFiles::kLevels,    ConfigFiles::kEnvironments,
                              ConfigFiles::kSkins, ConfigFiles::kCosmetics, ConfigFiles::kOpponents,
                              ConfigFiles::kRadar};

// A private copy of the shipped settings, made once per process.
const fs::path& AssetCopy() {
    static const fs::path dir = [] {
        engine::log::SetEchoToStderr(false);
        fs::path d = fs::temp_directory_path() / ("snout-config-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "Settings");
        for (const char* file : kFiles) fs::copy_file(fs::path(SNOUT_ASSET_DIR) / file, d / file);
        std::atexit([] { fs::remove_all(AssetCopy()); });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    if (p_size == 0) return 0;
    const fs::path& dir = AssetCopy();
    const char* file = kFiles[p_data[0] % std::size(kFiles)];
    const std::string shipped = [&] {
        std::ifstream in(fs::path(SNOUT_ASSET_DIR) / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(dir / file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p_data) + 1, static_cast<std::streamsize>(p_size - 1));
    GameData data = LoadGameData(dir.string());
    Check(FirstConfigProblem(data).empty());
    std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << shipped;
    return 0;
}
