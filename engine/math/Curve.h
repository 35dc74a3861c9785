// A designer-authored 1-D curve: key points (time, value) with optional tangents, evaluated by
// cubic Hermite interpolation between keys and clamped to the end values outside them.
// Keys with no tangents given use linear segments, which is what most data files want.
#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // Piecewise-linear curve through the points (tangents set to the segment slopes).
    static Curve Linear(std::vector<std::pair<float, float>> points);
    static Curve Constant(float value) { return Linear({{0.0f, value}}); }

    // An empty curve evaluates to 0.
    [[nodiscard]] float Evaluate(float t) const;
    [[nodiscard]] const std::vector<CurveKey>& Keys() const { return _keys; }
    [[nodiscard]] bool Empty() const { return _keys.empty(); }

private:
    std::vector<CurveKey> _keys;  // sorted by time
};

}  // namespace engine
