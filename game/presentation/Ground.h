// The arena's ground: the environment's surface under the fence and past it to the horizon fog.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace Tarvo {

// The looks a ground can have; an environment names its ground "tex_ground_<kind>" in the game data
// (a name from when the ground was a tiled texture), and an unknown name is forest floor.
enum class GroundKind { Meadow, Beach, Snow, Forest };
[[nodiscard]] GroundKind GroundKindNamed(const std::string& p_groundName);

// The ground's own colour at a world point (x, z), before light and fog, and without the small
// speckles and flowers strewn over it.
[[nodiscard]] engine::Color GroundColourAt(GroundKind p_kind, float p_x, float p_z);

// A square "Ground" of side 2 x p_halfSize plus a margin beyond the fence, made of "Ground" tiles
// that the renderer culls one by one and draws behind everything else.
engine::GameObject& BuildGround(const std::string& p_groundName, float p_halfSize);

}  // namespace Tarvo
