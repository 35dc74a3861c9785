// Column-major 4x4 matrix, laid out as OpenGL expects.
#pragma once

#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// Builds the transforms that place, view and project points, and applies them. TRS, Perspective
// and Ortho start from the default identity and overwrite just the entries they need; operator*
// chains the results. Vectors are columns, so in a product the right-hand matrix acts first.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // The x translation, At(0, 3), is m[12].
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
                r.At(rr, c) = s;
            }
        return r;
    }
    [[nodiscard]] Vec3 MultiplyPoint(Vec3 p) const {
        float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
        float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
        float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
        float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
        // Perspective divide. A point with w of 0 comes back undivided, as there is nothing finite
        // to divide to.
        if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // Leaves out column 3, so translation does not affect directions.
    [[nodiscard]] Vec3 MultiplyVector(Vec3 v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }

    // Scale multiplies whole columns, so it acts before the rotation; translation comes last. q
    // must have unit length, or the rotation part is distorted.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.At(1, 0) = (2 * (xy + wz)) * s.x;
        r.At(2, 0) = (2 * (xz - wy)) * s.x;
        r.At(0, 1) = (2 * (xy - wz)) * s.y;
        r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.At(2, 1) = (2 * (yz + wx)) * s.y;
        r.At(0, 2) = (2 * (xz + wy)) * s.z;
        r.At(1, 2) = (2 * (yz - wx)) * s.z;
        r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.At(0, 3) = t.x;
        r.At(1, 3) = t.y;
        r.At(2, 3) = t.z;
        return r;
    }
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        // With zNear 1 and zFar 3 this is -2 and the next entry -3: z = -1 maps to -1, and z = -3
        // to 3 / 3 = 1.
        r.At(2, 2) = (zFar + zNear) / (zNear - zFar);
        r.At(2, 3) = 2 * zFar * zNear / (zNear - zFar);
        r.At(3, 2) = -1;
        // Clears the identity's 1, so that w is exactly -z.
        r.At(3, 3) = 0;
        return r;
    }
    // The limits of each pair must differ. Left 0 and right 10 give scale 0.2 and offset -1, so x
    // = 10 lands on 1.
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Mat4 r;
        r.At(0, 0) = 2 / (right - left);
        r.At(1, 1) = 2 / (top - bottom);
        r.At(2, 2) = -2 / (zFar - zNear);
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return r;
    }
};

}  // namespace engine
