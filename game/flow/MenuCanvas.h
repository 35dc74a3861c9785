// The game scene's menu canvas: the menus' layers with the collection and dress-up layer over them,
// all wired to the scene's MenuController.
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

class MenuController;

// Builds the menu canvas in the current world and hands its layers to p_menu (the HUD's layers
// too, when the HUD was built first).
void BuildMenuCanvas(engine::World& p_world, MenuController& p_menu);

}  // namespace Tarvo
