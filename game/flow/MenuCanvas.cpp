/*
 * Builds the menu layers under one canvas and gives the controller references to them and to the
 * HUD's layers.
 */
#include "game/flow/MenuCanvas.h"

#include "engine/ui/UI.h"
#include "game/collection/CollectionScreens.h"
#include "game/flow/MenuController.h"
#include "game/menus/Screens.h"

namespace Tarvo {

void BuildMenuCanvas(engine::World& p_world, MenuController& p_menu) {
    p_world.BeginConstruction();
    engine::GameObject& canvasObject = engine::GameObject::Create("Menu");
    auto& canvas = canvasObject.AddComponent<engine::UICanvas>();
    canvas.m_sortOrder = 10;  // over the match HUD, under popups and the fade
    MenuLayers layers;
    BuildMenuLayers(canvasObject, layers);
    BuildCustomizeLayer(canvasObject, layers);
    // Both builders fill the same struct, so they must run before the controller copies it.
    p_menu.SetLayers(layers);
    // Without a HUD the lookups find nothing and the controller's references stay as they were.
    if (engine::GameObject* players = p_world.Find("HudPlayers")) p_menu.m_uiPlayers = players;
    if (engine::GameObject* game = p_world.Find("HudGame")) p_menu.m_game = game;
    p_world.EndConstruction();
}

}  // namespace Tarvo
