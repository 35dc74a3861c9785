// Arena construction for a match: the fence around the square arena and the decorations
// scattered over its inside. Free functions, called by the match set-up in this order:
// BuildFence, then ScatterDecorations (the scatter's obstacle test sees the fence).
//
// A = p_areaSize, the arena's half side; O = p_offset, the border margin kept free of
// decorations; S = p_pieceLength, one fence piece's length along its local x. Templates are
// looked up by name in engine::World::Current(); a missing one is logged and skipped. Every
// random draw comes from engine::Random, in a fixed order, so a seed reproduces the arena.
#pragma once

#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "game/config/GameData.h"

namespace Tarvo {

// Creates the empty root object "Level" and rings the arena with p_env.m_areaObject pieces as
// its children: with h = S / 2 (integer division), pieces stand at x = h - A, h - A + S, ...
// while x <= A - h, on the north (z = A) and south (z = -A) edges unrotated, and at the same
// values of z on the west (x = -A) and east (x = A) edges turned 90 degrees about y.
// S <= 0, or a missing fence template, builds no fence (one log line). Returns "Level".
engine::GameObject& BuildFence(const Environment& p_env, int p_areaSize, int p_pieceLength);

// Scatters decorations over x, z in [-(A - O), A - O] and returns how many were placed.
// Positions come from a Poisson-disc set (radius 4) over a 2(A - O) square; the number of
// attempts is drawn from 35..69 and then fixed at 10 for match 0 and 15 for match 1. Each
// attempt picks a sample (repeats allowed), is dropped when a collider of p_obstacleMask
// (triggers included) lies within 3 units, and otherwise instantiates a random template of
// p_env.m_objects there, turned by a random yaw. No decorations (empty list) or no room
// (A <= O) skips the scatter before any draw, with one log line.
int ScatterDecorations(const Environment& p_env, int p_areaSize, int p_offset, int p_matchCount,
                       engine::LayerMask p_obstacleMask);

}  // namespace Tarvo
