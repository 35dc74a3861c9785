// The fuzz target links only the loader's sources; the key holder's process-wide lookup names the
// app root's asset folder, which the fuzzer never uses, so it gets a stand-in here.
#include "game/progression/Game.h"

namespace Tarvo {
const std::string& Game::AssetDir() {
    static const std::string dir = SNOUT_ASSET_DIR;
    return dir;
}
}  // namespace Tarvo
