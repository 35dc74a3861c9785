#pragma once

#include "game/config/GameData.h"

namespace Tarvo {

// The safe configuration the game falls back on when its data files are missing or broken: small,
// but complete enough to play every kind of match.
GameData BuiltInGameData();

}  // namespace Tarvo
