// The game's scenes and the templates they are built from. RegisterGameContent puts every scene
// builder and template into the world: the first scene "SceneBoot" holds the services that live
// for the whole run (the app root, the consent store, analytics) and moves on to "SceneGame", which holds one
// match.
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

struct SceneOptions {
    bool autoStart = false;      // start each match without waiting for the player
    bool scriptedPilot = false;  // the user's dog is driven by the scripted pilot
    bool matchFlow = true;       // start matches and load the next one (off: tests drive the controller)
    // Build what only a view needs: dog models, the HUD, effects. Headless runs without a window
    // switch it off; the match itself (and every random draw) is the same either way.
    bool presentation = true;
};

void RegisterGameContent(engine::World& p_world, const SceneOptions& p_options = {});

// Number of opponent slots placed in the game scene; levels keep the first m_opponentNumber.
inline constexpr int kOpponentSlots = 4;

}  // namespace Tarvo
