// The game's collision layers, in one place: every object's GameObject::Layer() is one of these,
// and the masks are what the physics queries take.
#pragma once

#include "engine/physics/LayerMask.h"

namespace Tarvo {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerObstacle = 8;  // fence pieces and decorations
inline constexpr int kLayerDog = 9;       // every dog's root object; a ball knows a dog by it
inline constexpr int kLayerTreasure = 10;

inline constexpr engine::LayerMask kMaskObstacle = engine::LayerBit(kLayerObstacle);

}  // namespace Tarvo
