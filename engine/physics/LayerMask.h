// Collision layers. Every GameObject sits on one layer, an index 0..31 (GameObject::Layer());
// queries take a LayerMask, a set of layers as bits: bit i selects layer i.
#pragma once

#include <cstdint>

namespace engine {

using LayerMask = uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0;

// The mask of one layer; 0 for an index outside 0..31, so such an object matches no query.
constexpr LayerMask LayerBit(int p_layer) {
    return p_layer >= 0 && p_layer < 32 ? LayerMask{1} << p_layer : kNoLayers;
}

constexpr bool MaskHasLayer(LayerMask p_mask, int p_layer) {
    return (p_mask & LayerBit(p_layer)) != 0;
}

}  // namespace engine
