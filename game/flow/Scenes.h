// The game's scenes and the templates they are built from. RegisterGameContent puts every scene
// builder and template into the world: the first scene "SceneBoot" holds the services that live
// for the whole run (the app root, the consent store, analytics, the scene fades) and moves on to
// "SceneGame", which holds one match with its home screen, its menus and the game-over popup, and
// "SceneMinigame", the developer panel's mini-game.
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

struct SceneOptions {
    // The menus press their own main action (play, collect, open, great) after a second: attract
    // mode and the headless simulation.
    bool autoStart = false;
    bool autoPointer = false;    // ...by tapping with the engine's pointer, as a player would
    bool scriptedPilot = false;  // the user's dog is driven by the scripted pilot
    bool videoPilot = false;     // ...and watches every video offered for a dog (VideoPilot)
    bool matchFlow = true;       // the menus and the loop around the match (off: tests drive the controller)
    // Build what only a view needs: dog models, the HUD, effects. Headless runs without a window
    // switch it off; the match itself (and every random draw) is the same either way.
    bool presentation = true;
    bool admin = false;  // the developer panel on the home screen
};

void RegisterGameContent(engine::World& p_world, const SceneOptions& p_options = {});

// Number of opponent slots placed in the game scene; levels keep the first m_opponentNumber.
inline constexpr int kOpponentSlots = 4;

}  // namespace Tarvo
