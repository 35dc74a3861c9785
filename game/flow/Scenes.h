// The game's scenes and the templates they are built from. RegisterGameContent puts every scene
// builder and template into the world: the first scene "SceneBoot" holds the services that live
// for the whole run (the app root, the consent store, analytics, the scene fades) and moves on to
// "SceneGame", which holds one match with its home screen, its menus and the game-over popup, and
// "SceneMinigame", the developer panel's mini-game.
#pragma once

#include "engine/core/World.h"
#include "game/presentation/SceneOptions.h"

namespace Tarvo {

void RegisterGameContent(engine::World& p_world, const SceneOptions& p_options = {});

// Number of opponent slots placed in the game scene; levels keep the first m_opponentNumber.
inline constexpr int kOpponentSlots = 4;

}  // namespace Tarvo
