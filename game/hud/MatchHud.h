// The in-match HUD: one canvas built into the game scene with the score board (rows 0..4 at the
// top left), a name tag per dog slot (0..4), the clock (top centre) with its finish sign, the
// floating joystick and a pause card. The board, the clock, the finish sign, the save notice and the
// pause card are laid out in the safe area (engine/ui/Layout.h); the tags and the joystick follow
// the dogs and the finger, placed each frame by their views. What each dig found is written over
// its hole for a moment (HoleLabels).
//
// Objects (by name): "MatchHud" (the canvas), its layers "HudPlayers" (board and tags) and
// "HudGame" (clock and finish), "ScoreRow0".."ScoreRow4", "NameTag0".."NameTag4", "Clock",
// "Finish", "JoystickView", "PauseOverlay", "SaveNotice".
#pragma once

#include "engine/core/World.h"

namespace Tarvo {

inline constexpr int kScoreRows = 5;  // the user's dog and up to four opponents
inline constexpr int kNameTags = 5;

// Builds the HUD in the current world. Meant for the game scene's builder; it opens its own
// construction batch, so it also works outside one.
void BuildMatchHud(engine::World& p_world);

}  // namespace Tarvo
