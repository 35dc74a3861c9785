/*
 * Serves the built-in defaults as the configuration record, whatever folder is named.
 */
#include "game/match/GameDataLoader.h"

#include "game/match/GameDataDefaults.h"

namespace Tarvo {

GameData LoadGameData(const std::string&) { return BuiltInGameData(); }

}  // namespace Tarvo
