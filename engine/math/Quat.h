// Unit quaternion rotations. The game mostly turns things about the vertical axis, in degrees,
// with 0 degrees facing +z and 90 degrees facing +x.
#pragma once

#include <cmath>

#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation about +y; positive angles turn +z towards +x.
    static Quat Yaw(float degrees) { return AngleAxis(degrees, Vec3::Up()); }
    // Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return Yaw(yDeg) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }

    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    [[nodiscard]] Quat Inverse() const { return {-x, -y, -z, w}; }
    // Heading about +y in degrees, in [-180, 180], for rotations that are (mostly) yaw.
    [[nodiscard]] float YawDegrees() const {
        Vec3 f = (*this) * Vec3::Forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
};

}  // namespace engine
