// PoissonDiscSampler: Bridson's fast Poisson-disc sampling (2007) over [0, width) x [0, height),
// k = 30 candidates per active sample. Every two samples are at least `radius` apart, and the set is
// close to maximal: no disc of radius 2 x radius inside the domain is left empty.
//
// One object per use. Samples come lazily from Next(), or all at once from SampleAll(); nothing is
// drawn before the first Next(). Every draw comes from engine::Random::Value() in a fixed order, so
// a seed reproduces the set: first x then y of the first sample; then, per step, the active-sample
// index, and per candidate its angle then its distance.
//
// A domain with a non-positive (or non-finite) side or radius yields nothing, as does one whose
// background grid would exceed kMaxCells; both log one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"

namespace Tarvo {

class PoissonDiscSampler {
public:
    static constexpr int k = 30;  // candidates tried around an active sample before it retires
    // Grid cells allowed (8 bytes each): about 2800 x 2800 world units at radius 4.
    static constexpr std::size_t kMaxCells = std::size_t{1} << 24;

    PoissonDiscSampler(float p_width, float p_height, float p_radius);

    // Writes the next sample into p_out and returns true; false (p_out untouched) once the set is
    // complete, and on every call after that.
    bool Next(engine::Vec2& p_out);
    // Drains the remaining samples, in the order Next would give them.
    [[nodiscard]] std::vector<engine::Vec2> SampleAll();

    // The active-sample slot for a draw p_u in [0, 1]: floor(p_u x p_count), held below p_count
    // because the engine's Value() can return exactly 1. p_count must be positive.
    [[nodiscard]] static std::size_t ActiveIndex(float p_u, std::size_t p_count);

private:
    struct GridPos {
        std::size_t x, y;
    };

    [[nodiscard]] GridPos GridPosOf(engine::Vec2 p_point) const;
    [[nodiscard]] bool IsFarEnough(engine::Vec2 p_point) const;
    engine::Vec2 AddSample(engine::Vec2 p_point);

    float _width = 0;     // world units
    float _height = 0;    // world units
    float _radius2 = 0;   // squared minimum distance between samples
    float _cellSize = 0;  // radius / sqrt(2): a cell holds at most one sample
    std::size_t _columns = 0;
    std::size_t _rows = 0;
    std::vector<engine::Vec2> _grid;  // columns x rows, row-major; NaN x marks an empty cell
    std::vector<engine::Vec2> _activeSamples;
    bool _valid = false;
    bool _started = false;
};

}  // namespace Tarvo
