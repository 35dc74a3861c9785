/*
 * Decides exactly whether two world shapes overlap and how far to slide the first one in x-z to
 * part them. OverlapNear picks a test by the two kinds, and each test first compares heights or
 * full distance, then works in the ground plane. The tests return false for shapes that merely
 * touch, and write the penetration only on a hit. They rely on the non-negative sizes and unit,
 * level axes that Shape::Sphere and Shape::Box set up.
 */
#include "engine/physics/Collision.h"

#include <algorithm>
#include <cmath>

namespace engine::collision {

namespace {

Vec3 Planar(Vec3 v) {
    return {v.x, 0, v.z};
}
float SignOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

bool SphereSphere(const Shape& a, const Shape& b, Penetration* out) {
    Vec3 d = a.center - b.center;
    float reach = a.radius + b.radius;
    if (d.SqrMagnitude() >= reach * reach) return false;
    if (out) {
        // Heights are fixed, so the pair separates in x-z once the planar distance reaches
        // the sphere sum shrunk by the height difference.
        float planarReach = std::sqrt(std::max(0.0f, reach * reach - d.y * d.y));
        // With radii 1 and 1 and a height difference of 1.2, planarReach is 1.6; a planar distance
        // of 1 then gives a depth of 0.6.
        Vec3 flat = Planar(d);
        float dist = flat.Magnitude();
        // Centres straight above each other give no direction, and dividing by dist would fail, so
        // +x is used.
        out->normal = dist > kNormalizeEpsilon ? flat / dist : Vec3{1, 0, 0};
        out->depth = planarReach - dist;
    }
    return true;
}

// Sphere a against box b.
bool SphereBox(const Shape& a, const Shape& b, Penetration* out) {
    Vec3 rel = a.center - b.center;
    // Zero while the centre lies between the box's bottom and top, otherwise the height gap to the
    // nearer face.
    float dy = std::max(0.0f, std::fabs(rel.y) - b.half.y);
    if (dy >= a.radius) return false;
    // The circle in which the sphere cuts the box's nearest height.
    float r = std::sqrt(a.radius * a.radius - dy * dy);
    float lx = Vec3::Dot(rel, b.axisX);
    float lz = Vec3::Dot(rel, b.axisZ);
    float qx = std::clamp(lx, -b.half.x, b.half.x);
    float qz = std::clamp(lz, -b.half.z, b.half.z);
    float ex = lx - qx, ez = lz - qz;
    float dist2 = ex * ex + ez * ez;
    float nx = 0, nz = 0, depth = 0;
    if (dist2 > 0) {
        if (dist2 >= r * r) return false;
        float dist = std::sqrt(dist2);
        nx = ex / dist;
        nz = ez / dist;
        depth = r - dist;
    } else {
        // Centre inside the footprint: leave through the nearer side.
        float gapX = b.half.x - std::fabs(lx);
        float gapZ = b.half.z - std::fabs(lz);
        // With half.x 2, lx 1.5 and r 1, gapX is 0.5 and the depth 1.5, which takes the centre to
        // 3, just touching the side.
        if (gapX <= gapZ) {
            nx = SignOf(lx);
            depth = gapX + r;
        } else {
            nz = SignOf(lz);
            depth = gapZ + r;
        }
        if (depth <= 0) return false;  // a zero-radius point on the very edge
    }
    if (out) {
        out->normal = b.axisX * nx + b.axisZ * nz;
        out->depth = depth;
    }
    return true;
}

float ProjectedRadius(const Shape& s, Vec3 axis) {
    return s.half.x * std::fabs(Vec3::Dot(s.axisX, axis)) + s.half.z * std::fabs(Vec3::Dot(s.axisZ, axis));
}

bool BoxBox(const Shape& a, const Shape& b, Penetration* out) {
    Vec3 d = a.center - b.center;
    if (std::fabs(d.y) >= a.half.y + b.half.y) return false;
    Vec3 flat = Planar(d);
    // Two rectangles are apart exactly when a side direction of one of them separates them, so
    // these four axes suffice.
    const Vec3 axes[4] = {a.axisX, a.axisZ, b.axisX, b.axisZ};
    float best = INFINITY;
    Vec3 bestAxis;
    for (const Vec3& axis : axes) {
        float dist = Vec3::Dot(flat, axis);
        float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(dist);
        if (overlap <= 0) return false;
        if (overlap < best) {
            best = overlap;
            // The sign turns the axis from b towards a, as Penetration requires.
            bestAxis = axis * SignOf(dist);
        }
    }
    if (out) {
        out->normal = bestAxis;
        out->depth = best;
    }
    return true;
}

}  // namespace

Shape Shape::Sphere(Vec3 p_center, float p_radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = p_center;
    s.radius = std::fabs(p_radius);
    return s;
}

Shape Shape::Box(Vec3 p_center, Vec3 p_half, float p_yawDegrees) {
    Shape s;
    s.kind = Kind::Box;
    s.center = p_center;
    s.half = {std::fabs(p_half.x), std::fabs(p_half.y), std::fabs(p_half.z)};
    float a = p_yawDegrees * kDegToRad;
    float c = std::cos(a), sn = std::sin(a);
    // At 90 degrees axisX is (0, 0, -1) and axisZ is (1, 0, 0).
    s.axisX = {c, 0, -sn};
    s.axisZ = {sn, 0, c};
    return s;
}

Shape Shape::Inflated(float p_margin) const {
    Shape s = *this;
    if (kind == Kind::Sphere)
        s.radius += p_margin;
    else
        s.half += Vec3{p_margin, p_margin, p_margin};
    return s;
}

float Shape::PlanarThickness() const {
    return kind == Kind::Sphere ? radius : std::min(half.x, half.z);
}

bool detail::OverlapNear(const Shape& p_a, const Shape& p_b, Penetration* p_out) {
    using K = Shape::Kind;
    if (p_a.kind == K::Sphere && p_b.kind == K::Sphere) return SphereSphere(p_a, p_b, p_out);
    if (p_a.kind == K::Box && p_b.kind == K::Box) return BoxBox(p_a, p_b, p_out);
    if (p_a.kind == K::Sphere) return SphereBox(p_a, p_b, p_out);
    // SphereBox wants the sphere first, so its normal points from p_a to p_b and must be flipped;
    // the depth holds either way.
    bool hit = SphereBox(p_b, p_a, p_out);
    if (hit && p_out) p_out->normal = -p_out->normal;
    return hit;
}

}  // namespace engine::collision
