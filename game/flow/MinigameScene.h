// Registers "SceneMinigame", the scene of the mini-game (MinigameController).
#pragma once

#include "engine/core/World.h"
#include "game/flow/Scenes.h"

namespace Tarvo {

inline constexpr const char* kMinigameScene = "SceneMinigame";

void RegisterMinigameScene(engine::World& p_world, const SceneOptions& p_options);

}  // namespace Tarvo
