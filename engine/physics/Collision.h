// Narrow-phase geometry of the physics module: world-space shapes and their overlap tests.
//
// The arena is flat and nothing falls, so the physics is planar: boxes turn only about the
// vertical axis (an oriented rectangle in x-z extruded along y), and every push-out runs in the
// x-z plane. Heights still decide whether two shapes touch at all: a sphere above a low box
// misses it, and a sphere that dips into a box's top is pushed sideways by exactly as much as a
// true 3-D sphere would need to clear it.
#pragma once

#include <cmath>

#include "engine/math/Vec.h"

namespace engine::collision {

struct Shape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vec3 center;          // world units
    float radius = 0;     // sphere only
    Vec3 half;            // box only: half extents along its local x, y, z
    Vec3 axisX{1, 0, 0};  // box only: its local x and z in world space (unit, y = 0)
    Vec3 axisZ{0, 0, 1};

    static Shape Sphere(Vec3 p_center, float p_radius);
    // p_yawDegrees turns +z towards +x, as Quat::Yaw does.
    static Shape Box(Vec3 p_center, Vec3 p_half, float p_yawDegrees);
    // Grown by p_margin on every side (contacts use it to count "just touching" as touching).
    [[nodiscard]] Shape Inflated(float p_margin) const;
    // Smallest distance from the centre to the shape's side in the x-z plane.
    [[nodiscard]] float PlanarThickness() const;
};

struct Penetration {
    Vec3 normal;      // unit, y = 0, pointing from b towards a
    float depth = 0;  // moving a by normal * depth separates the two
};

// Radius of a circle around the shape in the x-z plane (for broad-phase tests).
[[nodiscard]] inline float PlanarBound(const Shape& p_s) {
    return p_s.kind == Shape::Kind::Sphere ? p_s.radius
                                           : std::sqrt(p_s.half.x * p_s.half.x + p_s.half.z * p_s.half.z);
}

namespace detail {
// Overlap's exact test, for shapes that its bounding tests did not tell apart.
bool OverlapNear(const Shape& p_a, const Shape& p_b, Penetration* p_out);
[[nodiscard]] inline float HalfHeight(const Shape& p_s) {
    return p_s.kind == Shape::Kind::Sphere ? p_s.radius : p_s.half.y;
}
}  // namespace detail

// Overlap below, with each shape's PlanarBound given (the physics keeps them with its shapes).
inline bool Overlap(const Shape& p_a, float p_boundA, const Shape& p_b, float p_boundB,
                    Penetration* p_out = nullptr) {
    // Most pairs are far apart: reject them on bounding circles and heights before the exact test.
    // Inline, as the physics asks this of every candidate pair.
    float dx = p_a.center.x - p_b.center.x, dz = p_a.center.z - p_b.center.z;
    float reach = p_boundA + p_boundB;
    if (dx * dx + dz * dz >= reach * reach) return false;
    if (std::fabs(p_a.center.y - p_b.center.y) >= detail::HalfHeight(p_a) + detail::HalfHeight(p_b))
        return false;
    return detail::OverlapNear(p_a, p_b, p_out);
}

// True when the shapes overlap by more than zero (touching is not overlapping). p_out, when
// given, receives how to push a out of b.
inline bool Overlap(const Shape& p_a, const Shape& p_b, Penetration* p_out = nullptr) {
    return Overlap(p_a, PlanarBound(p_a), p_b, PlanarBound(p_b), p_out);
}

}  // namespace engine::collision
