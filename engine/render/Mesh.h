// Triangle meshes built on the CPU: positions, normals, colours per vertex, uv, 32-bit indices.
// Props are assembled from primitives (box, ellipsoid, cylinder/cone, capsule, plane), each added
// with its own transform and colour, into one mesh so a prop is one draw call.
//
// Winding: triangles are counter-clockwise seen from outside in the engine's (right-handed) maths;
// the renderer knows the camera's mirror and culls accordingly. A mesh keeps a process-unique id
// and a revision the renderer compares to know when to upload again; call MarkChanged() after
// editing the arrays of a mesh that was drawn already.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color = Color::White();
    Vec2 uv;
};

struct Bounds {
    Vec3 min, max;
    [[nodiscard]] Vec3 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vec3 Size() const { return max - min; }
};

class Mesh {
public:
    Mesh();

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    [[nodiscard]] uint64_t Id() const { return _id; }
    [[nodiscard]] uint64_t Revision() const { return _revision; }
    void MarkChanged() { ++_revision; }
    [[nodiscard]] Bounds ComputeBounds() const;
    // Whether the mesh is a level rectangle (its bounds, with no height) that its triangles, all
    // facing up, fill edge to edge as a grid does: their areas add up to the rectangle's.
    [[nodiscard]] bool FillsLevelRectangle() const;
    [[nodiscard]] size_t TriangleCount() const { return indices.size() / 3; }

private:
    uint64_t _id;
    uint64_t _revision = 1;
};

// Appends primitives to a mesh. Every primitive is built in a unit frame and then placed with
// `transform` (normals follow the inverse transpose, so non-uniform scale keeps them right).
// `segments` is the number of sides around a round primitive: low numbers give the faceted look.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : _mesh(mesh) {}

    // Axis-aligned box of the given size centred at the local origin; flat faces.
    MeshBuilder& Box(const Mat4& transform, Vec3 size, Color color);
    // Ellipsoid with radii `radii` (a sphere when equal), `segments` around and segments/2 rings.
    MeshBuilder& Ellipsoid(const Mat4& transform, Vec3 radii, Color color, int segments = 10,
                           bool flat = true);
    // Upright frustum along +y from y = 0 to `height`: a cylinder when the radii match, a cone when
    // `radiusTop` is 0. Capped ends.
    MeshBuilder& Cylinder(const Mat4& transform, float radiusBottom, float radiusTop, float height,
                          Color color, int segments = 10, bool flat = false);
    // Capsule along +y: a cylinder of `length` between two hemispheres of `radius` (total height
    // length + 2 radius), centred at the local origin.
    MeshBuilder& Capsule(const Mat4& transform, float radius, float length, Color color, int segments = 10);
    // Flat x-z plane of the given size facing +y, centred at the origin, uv 0..uvRepeat.
    MeshBuilder& Plane(const Mat4& transform, Vec2 size, Color color, Vec2 uvRepeat = {1, 1}, int cells = 1);
    // Flat 2-D polygon in the x-y plane, facing +z (a star, a heart outline...), extruded to `depth`.
    MeshBuilder& Extrude(const Mat4& transform, const std::vector<Vec2>& outline, float depth, Color color);
    // Torus in the x-z plane (a ring, a hat brim band); `radius` to the tube centre.
    MeshBuilder& Torus(const Mat4& transform, float radius, float tube, Color color, int segments = 12,
                       int sides = 6);

private:
    uint32_t AddVertex(const Mat4& t, const Mat4& normalMatrix, Vec3 p, Vec3 n, Color c, Vec2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    Mesh& _mesh;
};

// The 3x3 inverse transpose of `m`'s linear part (in a Mat4), for transforming normals.
[[nodiscard]] Mat4 NormalMatrix(const Mat4& m);
// Mat4 helpers for assembling props.
[[nodiscard]] Mat4 Translate(Vec3 t);
[[nodiscard]] Mat4 Place(Vec3 t, Vec3 eulerDeg = {}, Vec3 scale = Vec3::One());

}  // namespace engine
