// The six clip planes of a view-projection matrix, for culling whole objects by a bounding sphere
// before they reach the GPU. Planes point inwards and are normalised, so a signed distance below
// -radius means the sphere lies entirely outside.
#pragma once

#include <array>

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

class Frustum {
public:
    // Each plane is the last row of the clip matrix plus or minus one of the others (Gribb &
    // Hartmann): left, right, bottom, top, near, far.
    static Frustum FromViewProjection(const Mat4& viewProj) {
        Frustum f;
        for (int i = 0; i < 6; ++i) {
            const int r = i / 2;
            const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
            auto c = [&](int col) { return viewProj.At(3, col) + sign * viewProj.At(r, col); };
            Vec3 n{c(0), c(1), c(2)};
            float d = c(3);
            float len = n.Magnitude();
            if (len > 0) {
                n *= 1.0f / len;
                d /= len;
            }
            f._planes[static_cast<size_t>(i)] = {n, d};
        }
        return f;
    }

    [[nodiscard]] bool IntersectsSphere(Vec3 center, float radius) const {
        for (const Plane& p : _planes)
            if (Vec3::Dot(p.normal, center) + p.distance < -radius) return false;
        return true;
    }

private:
    struct Plane {
        Vec3 normal;
        float distance = 0;
    };
    std::array<Plane, 6> _planes{};
};

}  // namespace engine
