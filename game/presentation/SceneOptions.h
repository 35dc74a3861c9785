// What a run asks of the scenes it builds (attract mode, the headless simulation, tests, the
// developer panel), read by every scene builder; and the name of the mini-game's scene, which the
// developer panel on the home screen opens from a layer below the one that builds it.
#pragma once

#include <cstdint>

namespace Tarvo {

// Who steers the user's dog when the scripted pilot does: the expert sees where the nose points and
// heads straight there; the skilled and casual players play as people do, from what the screen
// shows (the radar rings, the dig cue), a moment late and with an unsteady finger.
enum class PilotSkill { Expert, Skilled, Casual };

struct SceneOptions {
    // The menus press their own main action (play, collect, open, great) after a second: attract
    // mode and the headless simulation.
    bool autoStart = false;
    bool autoPointer = false;    // ...by tapping with the engine's pointer, as a player would
    bool scriptedPilot = false;  // the user's dog is driven by the scripted pilot
    PilotSkill pilot = PilotSkill::Expert;
    uint32_t pilotSeed = 1;   // a skilled or casual pilot's own random stream starts from it
    bool videoPilot = false;  // ...and watches every video offered for a dog (VideoPilot)
    bool matchFlow = true;    // the menus and the loop around the match (off: tests drive the controller)
    // Build what only a view needs: dog models, the HUD, effects. Headless runs without a window
    // switch it off; the match itself (and every random draw) is the same either way.
    bool presentation = true;
    bool admin = false;  // the developer panel on the home screen
};

inline constexpr const char* kMinigameScene = "SceneMinigame";

}  // namespace Tarvo
