#pragma once

#include <string>

#include "game/match/GameData.h"

namespace Tarvo {

// Loads the configuration record from the data files under p_assetDir. Whatever cannot be read or
// breaks an invariant is logged (one line naming the file and the field) and replaced by the
// built-in safe defaults, so the game always starts.
GameData LoadGameData(const std::string& p_assetDir);

}  // namespace Tarvo
