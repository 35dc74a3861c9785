// Small vector types with the game's conventions: y is up, the arena lies in the x-z plane,
// normalising a vector of length <= 0.00001 gives zero, and Lerp clamps its factor to 0..1.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Supplies the arithmetic that the rotations, matrices, stick shaping and collider placement build
// on. Vectors are passed and returned by value; only the compound assignments change their object.
// Lengths derive from SqrMagnitude, and Normalized is the guarded way to a direction, since plain
// division has no zero test.
inline constexpr float kNormalizeEpsilon = 0.00001f;
inline constexpr float kDegToRad = 0.017453292f;
// AngleLimit divides by this same constant to match Angle, so both must keep using one value.
inline constexpr float kRadToDeg = 57.29578f;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float LerpUnclamped(float a, float b, float t) {
    // Extrapolates outside 0..1: from 2 to 6, t = 1.5 gives 8, where Lerp stops at 6.
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison: values that differ only by rounding are unequal, and a vector holding a
    // NaN is unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    [[nodiscard]] Vec2 Normalized() const {
        float m = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8); the test keeps a tiny m from blowing up
        // rounding noise into a direction.
        return m > kNormalizeEpsilon ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        t = Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    [[nodiscard]] float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    [[nodiscard]] Vec3 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeEpsilon ? Vec3{x / m, y / m, z / m} : Vec3{};
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }

    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments negates the result: Cross(Right(), Up()) is
    // Forward().
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Unsigned angle between two directions, in degrees; 0 when either is (near) zero.
    static float Angle(Vec3 a, Vec3 b) {
        // AngleBetween repeats this computation and promises the same bits, so the two must change
        // together.
        float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient just past 1 for parallel vectors, and acos would then
        // return NaN. For (1, 0, 0) and (1, 0, 1) it is 0.707, hence 45 degrees.
        float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
        return std::acos(c) * kRadToDeg;
    }
    static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Squaring drops the sign, so maxLength should not be negative. With a limit of 5, (6, 0,
        // 8) has 100 > 25 and becomes (0.6, 0, 0.8) * 5 = (3, 0, 4).
        if (sq > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
};

// A free function because the scalar stands on the left, where no member operator can apply.
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace engine
