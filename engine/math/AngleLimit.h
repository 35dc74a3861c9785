// Comparing Vec3::Angle with a fixed limit, mostly without the arc cosine. The cosine of the
// angle, worked out exactly as Angle does, decides alone when it lies clear of the limit's own
// cosine; only within a narrow band around it is the angle itself computed. The band is wide
// enough (1e-4 in the cosine, at least 1e-4 radian in the angle) that the library's arc cosine
// and the degree conversion, each off by well under a millionth of that, cannot fall on the
// other side: every answer is the one the plain comparison of Angle with the limit gives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Vec.h"

namespace engine {

// A limit in degrees with its band, worked out once for as long as the limit stays the same.
class AngleLimit {
public:
    void Set(float p_degrees) {
        // Bit for bit, so that a NaN limit counts as unchanged too.
        if (_set && std::memcmp(&p_degrees, &_degrees, sizeof p_degrees) == 0) return;
        _set = true, _degrees = p_degrees;
        // Angle's result is acos(c) times the float kRadToDeg: the limit, in radians by that same
        // factor. Away from 0 and 180 degrees the arc cosine falls steadily; outside, no band.
        _banded = p_degrees > 0.1f && p_degrees < 179.9f;
        if (!_banded) return;
        double c = std::cos(static_cast<double>(p_degrees) / static_cast<double>(kRadToDeg));
        _below = static_cast<float>(c + kBand);  // a cosine above this: the angle is below the limit
        _above = static_cast<float>(c - kBand);  // below this: the angle is above the limit
    }

private:
    friend class AngleBetween;
    static constexpr double kBand = 1e-4;
    bool _set = false;
    float _degrees = 0;
    bool _banded = false;
    float _below = 0, _above = 0;
};

// The angle between two directions as Vec3::Angle gives it, asked against limits.
class AngleBetween {
public:
    AngleBetween(Vec3 p_a, Vec3 p_b) {
        float denom = std::sqrt(p_a.SqrMagnitude() * p_b.SqrMagnitude());
        if (denom < 1e-15f) {
            _known = true;  // Angle's zero for a (near) zero direction
            return;
        }
        _c = std::clamp(Vec3::Dot(p_a, p_b) / denom, -1.0f, 1.0f);
    }
    // Vec3::Angle(a, b) < limit.
    [[nodiscard]] bool Below(const AngleLimit& p_limit) {
        if (!_known && p_limit._banded) {
            if (_c > p_limit._below) return true;
            if (_c < p_limit._above) return false;
        }
        return Degrees() < p_limit._degrees;
    }
    // Vec3::Angle(a, b) >= limit (not the negation of Below: a NaN is neither).
    [[nodiscard]] bool AtLeast(const AngleLimit& p_limit) {
        if (!_known && p_limit._banded) {
            if (_c > p_limit._below) return false;
            if (_c < p_limit._above) return true;
        }
        return Degrees() >= p_limit._degrees;
    }
    // Vec3::Angle(a, b), to the bit.
    [[nodiscard]] float Degrees() {
        if (!_known) {
            _angle = std::acos(_c) * kRadToDeg;
            _known = true;
        }
        return _angle;
    }

private:
    float _c = 0;
    float _angle = 0;
    bool _known = false;
};

}  // namespace engine
