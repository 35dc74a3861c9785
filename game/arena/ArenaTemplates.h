// The arena's prop templates: the fence piece "Fence" and the decorations that the
// environments name. Each is an object on kLayerObstacle with a collider sized to the prop and a
// coloured engine::Shape2D so it shows in the top-down view.
//
// Trees, rocks, bushes, logs, stumps and snowmen are solid: dogs walk round them. Flowers,
// shells, starfish and mushrooms are small trigger volumes: dogs run over them, yet the obstacle queries
// (which include triggers) still keep treasures and other decorations off them.
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

// Registers (or re-registers) every arena template in p_world.
void RegisterArenaTemplates(engine::World& p_world);

}  // namespace Tarvo
