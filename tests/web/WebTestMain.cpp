// The wasm test runner's main: under Node the game's assets are read from the source tree (the
// page reads them from its packed data at /assets instead).
#include <gtest/gtest.h>

#include "game/progression/Game.h"

int main(int argc, char** argv) {
    Tarvo::Game::SetAssetDir(SNOUT_SOURCE_ASSET_DIR);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
