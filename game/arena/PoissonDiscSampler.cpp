#include "game/arena/PoissonDiscSampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Tarvo {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kSqrt2 = 1.4142135f;

// An empty cell holds NaN rather than (0, 0): a sample can sit exactly at the origin, and it must
// still keep its neighbours away.
constexpr float kEmpty = std::numeric_limits<float>::quiet_NaN();
bool IsEmpty(engine::Vec2 p_cell) {
    return std::isnan(p_cell.x);
}

// The largest float strictly below p_limit, so a coordinate drawn as limit x 1.0 stays inside [0, limit).
float Below(float p_value, float p_limit) {
    return std::min(p_value, std::nextafter(p_limit, 0.0f));
}

}  // namespace

PoissonDiscSampler::PoissonDiscSampler(float p_width, float p_height, float p_radius) {
    // The negated comparisons also turn NaN away.
    if (!(p_width > 0.0f) || !(p_height > 0.0f) || !(p_radius > 0.0f) || !std::isfinite(p_width) ||
        !std::isfinite(p_height) || !std::isfinite(p_radius)) {
        engine::Log("Poisson: empty domain " + std::to_string(p_width) + " x " + std::to_string(p_height) +
                    " radius " + std::to_string(p_radius) + ", no samples");
        return;
    }
    _width = p_width;
    _height = p_height;
    _radius2 = p_radius * p_radius;
    _cellSize = p_radius / kSqrt2;

    // floor(side / cell) + 1 columns rather than ceil: the same count unless the side is an exact
    // multiple of the cell, and then the extra column keeps GridPosOf of a point just below the side
    // (whose float quotient can round up to the whole number) inside the grid.
    float columns = _width / _cellSize;
    float rows = _height / _cellSize;
    constexpr auto kMax = static_cast<float>(kMaxCells);
    if (!(columns < kMax) || !(rows < kMax) ||
        (static_cast<double>(columns) + 1.0) * (static_cast<double>(rows) + 1.0) > kMax) {
        engine::Log("Poisson: domain " + std::to_string(p_width) + " x " + std::to_string(p_height) +
                    " radius " + std::to_string(p_radius) + " needs too large a grid, no samples");
        return;
    }
    _columns = static_cast<std::size_t>(columns) + 1;
    _rows = static_cast<std::size_t>(rows) + 1;
    _grid.assign(_columns * _rows, engine::Vec2{kEmpty, kEmpty});
    _valid = true;
}

std::size_t PoissonDiscSampler::ActiveIndex(float p_u, std::size_t p_count) {
    assert(p_count > 0);
    float slot = std::floor(p_u * static_cast<float>(p_count));
    if (!(slot > 0.0f)) return 0;
    return std::min(static_cast<std::size_t>(slot), p_count - 1);
}

PoissonDiscSampler::GridPos PoissonDiscSampler::GridPosOf(engine::Vec2 p_point) const {
    auto x = static_cast<std::size_t>(p_point.x / _cellSize);
    auto y = static_cast<std::size_t>(p_point.y / _cellSize);
    assert(x < _columns && y < _rows);
    return {x, y};
}

bool PoissonDiscSampler::IsFarEnough(engine::Vec2 p_point) const {
    GridPos g = GridPosOf(p_point);
    std::size_t y0 = g.y >= 2 ? g.y - 2 : 0;
    std::size_t y1 = std::min(g.y + 2, _rows - 1);
    std::size_t x0 = g.x >= 2 ? g.x - 2 : 0;
    std::size_t x1 = std::min(g.x + 2, _columns - 1);
    for (std::size_t y = y0; y <= y1; ++y) {
        const engine::Vec2* row = &_grid[y * _columns];
        for (std::size_t x = x0; x <= x1; ++x) {
            engine::Vec2 s = row[x];
            if (!IsEmpty(s) && (s - p_point).SqrMagnitude() < _radius2) return false;
        }
    }
    return true;
}

engine::Vec2 PoissonDiscSampler::AddSample(engine::Vec2 p_point) {
    _activeSamples.push_back(p_point);
    GridPos g = GridPosOf(p_point);
    _grid[g.y * _columns + g.x] = p_point;
    return p_point;
}

bool PoissonDiscSampler::Next(engine::Vec2& p_out) {
    if (!_valid) return false;
    if (!_started) {
        _started = true;
        float u1 = engine::Random::Value();
        float u2 = engine::Random::Value();
        p_out = AddSample({Below(u1 * _width, _width), Below(u2 * _height, _height)});
        return true;
    }
    while (!_activeSamples.empty()) {
        std::size_t i = ActiveIndex(engine::Random::Value(), _activeSamples.size());
        engine::Vec2 s = _activeSamples[i];
        for (int j = 0; j < k; ++j) {
            float a = kTwoPi * engine::Random::Value();
            // Uniform by area over the ring from radius to twice the radius.
            float d = std::sqrt(_radius2 + 3.0f * _radius2 * engine::Random::Value());
            engine::Vec2 c = s + engine::Vec2{std::cos(a), std::sin(a)} * d;
            if (c.x >= 0.0f && c.x < _width && c.y >= 0.0f && c.y < _height && IsFarEnough(c)) {
                p_out = AddSample(c);
                return true;
            }
        }
        // Retire s: the last entry takes its slot.
        _activeSamples[i] = _activeSamples.back();
        _activeSamples.pop_back();
    }
    _valid = false;  // done; release the grid
    _grid = {};
    return false;
}

std::vector<engine::Vec2> PoissonDiscSampler::SampleAll() {
    std::vector<engine::Vec2> out;
    // Bridson sets fill roughly one cell in two; reserving that avoids most regrowth.
    out.reserve(_grid.size() / 2);
    engine::Vec2 p;
    while (Next(p)) out.push_back(p);
    return out;
}

}  // namespace Tarvo
