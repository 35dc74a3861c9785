// The game scene's menus and the popup templates, built in code: the menu canvas's layers (home
// screen, versus card, start call, tutorial layer) for its MenuController, and the templates "GameOver"
// (ranking and XP), "Gift", "UnlockSkin", "UnlockCosmetic", "ComingSoon", "Settings" and
// "Review" (the rating prompt).
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

struct MenuLayers;

// Builds the menus' layers under p_canvas, bottom first, and puts them in p_layers.
void BuildMenuLayers(engine::GameObject& p_canvas, MenuLayers& p_layers);
void RegisterScreenTemplates(engine::World& p_world);

// The popup for what is not built yet.
inline constexpr const char* kComingSoon = "ComingSoon";

}  // namespace Tarvo
