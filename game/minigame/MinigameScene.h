// Registers "SceneMinigame", the scene of the mini-game (MinigameController).
#pragma once

#include "engine/core/World.h"
#include "game/presentation/SceneOptions.h"

namespace Tarvo {

void RegisterMinigameScene(engine::World& p_world, const SceneOptions& p_options);

}  // namespace Tarvo
