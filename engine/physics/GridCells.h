// Cells of the physics grid of static colliders along x or z: floor(v / kGridCell), with the
// value clamped far outside the grid first so the conversion stays defined.
#pragma once

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::grid {

// World units: half a decoration or so. A query's span of cells costs one step per row, so small
// cells are cheap and leave fewer far entries among the candidates.
constexpr float kGridCell = 2.0f;
constexpr float kClamp = 1.0e9f;

inline int CellOf(float p_v) {
    // floor by truncation and a step down below zero, which the compiler keeps far shorter than
    // std::floor. Far outside the grid the cell only has to stay outside it.
    float t = std::clamp(p_v / kGridCell, -kClamp, kClamp);
    int i = static_cast<int>(t);
    return static_cast<float>(i) > t ? i - 1 : i;
}

// CellOf of four values at once (a query's low and high x and z), the same to the last case: a
// search asks this of every body shape several times a step.
inline void CellsOf(const float (&p_v)[4], int (&p_out)[4]) {
#if defined(__SSE2__)
    __m128 t = _mm_div_ps(_mm_loadu_ps(p_v), _mm_set1_ps(kGridCell));
    // In clamp's order of operands, so that a NaN passes through as it does there.
    t = _mm_min_ps(_mm_set1_ps(kClamp), _mm_max_ps(_mm_set1_ps(-kClamp), t));
    __m128i i = _mm_cvttps_epi32(t);
    __m128i above = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), t));  // all ones: step down
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p_out), _mm_add_epi32(i, above));
#else
    for (int k = 0; k < 4; ++k) p_out[k] = CellOf(p_v[k]);
#endif
}

}  // namespace engine::grid
