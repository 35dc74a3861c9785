/*
 * Builds triangle meshes from primitives and answers geometric questions about them. Round shapes,
 * planes and extruded walls are functions from grid coordinates to a local point, normal and uv,
 * which Grid places and stitches into triangles; boxes and flat caps go through AddVertex and
 * AddTriangle instead. Each builder appends to what the mesh already holds, so its indices start
 * at the current vertex count. Positions are stored already transformed. Appending leaves the
 * revision alone, so a mesh drawn before needs MarkChanged afterwards.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};

constexpr float kPi = std::numbers::pi_v<float>;

struct GridPoint {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// The cross product's length is twice the triangle's area, so the cut is at an area of about 5e-7
// square units. Grid relies on this to drop triangles before FaceNormal divides by that length.
bool Degenerate(Vec3 a, Vec3 b, Vec3 c) {
    return Vec3::Cross(b - a, c - a).SqrMagnitude() < 1e-12f;
}

// Unit face normal without the game's 0.00001 zero cut-off, which small faces would fall under.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    return n / std::sqrt(n.SqrMagnitude());
}
}  // namespace

Mesh::Mesh() : _id(g_nextMeshId.fetch_add(1)) {}

Bounds Mesh::ComputeBounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
                 std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
                 std::max(b.max.z, v.position.z)};
    }
    return b;
}

bool Mesh::FillsLevelRectangle() const {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    const Bounds b = ComputeBounds();
    const Vec3 size = b.Size();
    const float area = size.x * size.z;
    // The negated test also turns away a NaN area. The height allowance grows with the rectangle:
    // 20 units wide tolerates 0.0002. Bounds cover unindexed vertices too, so a stray one can make
    // the test fail.
    if (!(area > 0) || size.y > 1e-5f * std::max(size.x, size.z)) return false;
    double sum = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            return false;
        const Vec3 a = vertices[indices[i]].position, e1 = vertices[indices[i + 1]].position - a,
                   e2 = vertices[indices[i + 2]].position - a;
        // Counter-clockwise seen from above: the cross product points up.
        const float up = Vec3::Cross(e1, e2).y;
        if (!(up > 0)) return false;
        sum += 0.5 * up;
    }
    // A 20 x 10 plane of 4 x 4 cells has 32 triangles of 6.25 each, summing to 200, and may miss
    // by 0.02. A square turned 45 degrees about y fails, its bounds having twice its area.
    return std::fabs(sum - area) <= 1e-4 * area;
}

// Scaling x by 2 gives the diagonal 1, 2, 2. The normal (1, 1, 0) becomes (1, 2, 0), still at
// right angles to the surface direction (1, -1, 0), which scaling turns into (2, -1, 0); the plain
// matrix would give (2, 1, 0), which is not.
Mat4 NormalMatrix(const Mat4& m) {
    // Cofactors of the linear part: the inverse transpose up to the determinant, whose sign is all
    // that matters once the normal is renormalised.
    auto a = [&](int r, int c) { return m.At(r, c); };
    Mat4 n;
    n.At(0, 0) = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    n.At(0, 1) = -(a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0));
    n.At(0, 2) = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    n.At(1, 0) = -(a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1));
    n.At(1, 1) = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    n.At(1, 2) = -(a(0, 0) * a(2, 1) - a(0, 1) * a(2, 0));
    n.At(2, 0) = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    n.At(2, 1) = -(a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0));
    n.At(2, 2) = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = a(0, 0) * n.At(0, 0) + a(0, 1) * n.At(0, 1) + a(0, 2) * n.At(0, 2);
    // Mirroring x gives cofactors 1, -1, -1, which would turn normals inwards; negated they are
    // -1, 1, 1.
    if (det < 0)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) n.At(r, c) = -n.At(r, c);
    return n;
}

Mat4 Translate(Vec3 t) {
    return Mat4::TRS(t, Quat::Identity(), Vec3::One());
}

Mat4 Place(Vec3 t, Vec3 eulerDeg, Vec3 scale) {
    return Mat4::TRS(t, Quat::Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z), scale);
}

uint32_t MeshBuilder::AddVertex(const Mat4& t, const Mat4& normalMatrix, Vec3 p, Vec3 n, Color c, Vec2 uv) {
    Vec3 wn = normalMatrix.MultiplyVector(n).Normalized();
    // Normalizing can yield zero, for instance for a side normal when the transform flattens y to
    // nothing; up stands in so the vertex still has a unit normal.
    if (wn.SqrMagnitude() == 0) wn = Vec3::Up();
    _mesh.vertices.push_back({t.MultiplyPoint(p), wn, c, uv});
    return static_cast<uint32_t>(_mesh.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    _mesh.indices.push_back(a);
    _mesh.indices.push_back(b);
    _mesh.indices.push_back(c);
}

namespace {
// Stitches an (ni+1) x (nj+1) grid of points into triangles (a, d, c), (a, c, b) with a = (i, j),
// b = (i+1, j), c = (i+1, j+1), d = (i, j+1); every caller orders its grid so that this winding
// faces outwards. Degenerate triangles (poles, cone tips) are dropped. Flat mode gives every
// triangle its own vertices and face normal.
template <class Fn>
void Grid(Mesh& mesh, const Mat4& t, const Mat4& nm, int ni, int nj, Color color, bool flat, Fn point) {
    auto emit = [&](const GridPoint& g) {
        Vec3 n = nm.MultiplyVector(g.normal).Normalized();
        if (n.SqrMagnitude() == 0) n = Vec3::Up();
        mesh.vertices.push_back({t.MultiplyPoint(g.position), n, color, g.uv});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    };
    std::vector<GridPoint> pts;
    pts.reserve(static_cast<size_t>((ni + 1) * (nj + 1)));
    for (int i = 0; i <= ni; ++i)
        for (int j = 0; j <= nj; ++j) pts.push_back(point(i, j));
    auto at = [&](int i, int j) -> const GridPoint& { return pts[static_cast<size_t>(i * (nj + 1) + j)]; };

    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    // Smooth mode emits the whole grid once, in the order of pts, so that idx below can compute a
    // shared vertex's index from (i, j).
    if (!flat)
        for (const GridPoint& g : pts) emit(g);
    auto tri = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        Vec3 p0 = t.MultiplyPoint(at(i0, j0).position), p1 = t.MultiplyPoint(at(i1, j1).position),
             p2 = t.MultiplyPoint(at(i2, j2).position);
        if (Degenerate(p0, p1, p2)) return;
        // The point's own normal is ignored here; the face normal is taken from the placed
        // corners, so it needs no normal matrix.
        if (flat) {
            Vec3 n = FaceNormal(p0, p1, p2);
            uint32_t s = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back({p0, n, color, at(i0, j0).uv});
            mesh.vertices.push_back({p1, n, color, at(i1, j1).uv});
            mesh.vertices.push_back({p2, n, color, at(i2, j2).uv});
            mesh.indices.insert(mesh.indices.end(), {s, s + 1, s + 2});
        } else {
            auto idx = [&](int i, int j) { return base + static_cast<uint32_t>(i * (nj + 1) + j); };
            mesh.indices.insert(mesh.indices.end(), {idx(i0, j0), idx(i1, j1), idx(i2, j2)});
        }
    };
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j) {
            tri(i, j, i, j + 1, i + 1, j + 1);
            tri(i, j, i + 1, j + 1, i + 1, j);
        }
}
}  // namespace

MeshBuilder& MeshBuilder::Box(const Mat4& t, Vec3 size, Color color) {
    Mat4 nm = NormalMatrix(t);
    Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, u, v;
    };
    // For each face u x v = n, which makes a, b, cc, d counter-clockwise from outside. Faces share
    // no corners because their normals differ, giving 24 vertices. For size (2, 4, 6) the +x face
    // runs from (1, -2, -3) to (1, 2, 3).
    static constexpr Face kFaces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : kFaces) {
        Vec3 c = Vec3::Scale(f.n, h), u = Vec3::Scale(f.u, h), v = Vec3::Scale(f.v, h);
        uint32_t a = AddVertex(t, nm, c - u - v, f.n, color, {0, 0});
        uint32_t b = AddVertex(t, nm, c + u - v, f.n, color, {1, 0});
        uint32_t cc = AddVertex(t, nm, c + u + v, f.n, color, {1, 1});
        uint32_t d = AddVertex(t, nm, c - u + v, f.n, color, {0, 1});
        AddTriangle(a, b, cc);
        AddTriangle(a, cc, d);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Ellipsoid(const Mat4& t, Vec3 r, Color color, int segments, bool flat) {
    segments = std::max(segments, 3);
    // Two rings are the least that leaves a row between the poles; with one, all the points would
    // be poles and Grid would drop everything.
    int rings = std::max(segments / 2, 2);
    Mat4 nm = NormalMatrix(t);
    Grid(_mesh, t, nm, rings, segments, color, flat, [&](int i, int j) {
        float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
        float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        Vec3 p = Vec3::Scale(d, r);
        // Parallel to the gradient of the ellipsoid's equation: with radii (2, 1, 1), d = (0.6,
        // 0.8, 0) gives (0.3, 0.8, 0). Radii must be non-zero.
        Vec3 n{d.x / r.x, d.y / r.y, d.z / r.z};
        return GridPoint{p,
                         n,
                         {static_cast<float>(j) / static_cast<float>(segments),
                          1 - static_cast<float>(i) / static_cast<float>(rings)}};
    });
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const Mat4& t, float rb, float rt, float height, Color color, int segments,
                                   bool flat) {
    segments = std::max(segments, 3);
    Mat4 nm = NormalMatrix(t);
    // Upward lean of the side normal: radii 1 and 0 over height 2 give 0.5, and (1, 0.5) is at
    // right angles to the edge (-1, 2). A height of zero or less uses 0 rather than dividing.
    float slope = height > 0 ? (rb - rt) / height : 0;
    Grid(_mesh, t, nm, segments, 1, color, flat, [&](int i, int j) {
        // Column i = segments repeats the position of column 0 but has u = 1, so the texture does
        // not run backwards across the last side.
        float ph = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float r = j == 0 ? rb : rt;
        Vec3 d{std::cos(ph), 0, std::sin(ph)};
        return GridPoint{{d.x * r, j == 0 ? 0 : height, d.z * r},
                         {d.x, slope, d.z},
                         {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j)}};
    });
    // Caps, fanned from the centre.
    for (int cap = 0; cap < 2; ++cap) {
        float r = cap == 0 ? rb : rt;
        if (r <= 0) continue;
        float y = cap == 0 ? 0 : height;
        Vec3 n{0, cap == 0 ? -1.0f : 1.0f, 0};
        uint32_t centre = AddVertex(t, nm, {0, y, 0}, n, color, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(_mesh.vertices.size());
        for (int i = 0; i < segments; ++i) {
            float ph = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            AddVertex(t, nm, {std::cos(ph) * r, y, std::sin(ph) * r}, n, color,
                      {0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph)});
        }
        for (int i = 0; i < segments; ++i) {
            // Caps have their own rim vertices since their normals differ from the side's.
            // Wrapping to vertex 0 suffices here, because the uv depends only on the angle's sine
            // and cosine.
            uint32_t a = first + static_cast<uint32_t>(i),
                     b = first + static_cast<uint32_t>((i + 1) % segments);
            if (cap == 0)
                AddTriangle(centre, a, b);
            else
                AddTriangle(centre, b, a);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(const Mat4& t, float radius, float length, Color color, int segments) {
    segments = std::max(segments, 4);
    int half = std::max(segments / 4, 1);  // rings per hemisphere
    Mat4 nm = NormalMatrix(t);
    // Rings 0..half are the top hemisphere (shifted up), half+1..2*half+1 the bottom one.
    Grid(_mesh, t, nm, 2 * half + 1, segments, color, false, [&](int i, int j) {
        bool top = i <= half;
        // The equator appears twice, as rows half and half + 1, and the quads between them form
        // the straight wall. With 10 segments half is 2: rows 0 to 2 sweep 0 to 90 degrees, and
        // rows 3 to 5 use k = 2 to 4 for 90 to 180.
        int k = top ? i : i - 1;
        float th = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(half);
        float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        Vec3 d{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        Vec3 p = d * radius + Vec3{0, top ? length * 0.5f : -length * 0.5f, 0};
        return GridPoint{p, d, {static_cast<float>(j) / static_cast<float>(segments), top ? 1.0f : 0.0f}};
    });
    return *this;
}

MeshBuilder& MeshBuilder::Plane(const Mat4& t, Vec2 size, Color color, Vec2 uvRepeat, int cells) {
    cells = std::max(cells, 1);
    Mat4 nm = NormalMatrix(t);
    Grid(_mesh, t, nm, cells, cells, color, false, [&](int i, int j) {
        float u = static_cast<float>(i) / static_cast<float>(cells),
              v = static_cast<float>(j) / static_cast<float>(cells);
        // i runs along x and j along z, the order that makes Grid's winding face +y.
        return GridPoint{
            {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u * uvRepeat.x, v * uvRepeat.y}};
    });
    return *this;
}

// The outline must run counter-clockwise in x-y, and each edge must be visible from the mean of
// its points, because the faces are fans around that mean. Fewer than three points add nothing.
MeshBuilder& MeshBuilder::Extrude(const Mat4& t, const std::vector<Vec2>& outline, float depth, Color color) {
    if (outline.size() < 3) return *this;
    Mat4 nm = NormalMatrix(t);
    Vec2 centroid;
    for (Vec2 p : outline) centroid += p;
    centroid = centroid / static_cast<float>(outline.size());
    int n = static_cast<int>(outline.size());
    float hz = depth * 0.5f;
    for (int face = 0; face < 2; ++face) {
        float z = face == 0 ? hz : -hz;
        Vec3 nn{0, 0, face == 0 ? 1.0f : -1.0f};
        uint32_t c = AddVertex(t, nm, {centroid.x, centroid.y, z}, nn, color, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(_mesh.vertices.size());
        for (Vec2 p : outline) AddVertex(t, nm, {p.x, p.y, z}, nn, color, {p.x, p.y});
        for (int i = 0; i < n; ++i) {
            uint32_t a = first + static_cast<uint32_t>(i), b = first + static_cast<uint32_t>((i + 1) % n);
            if (face == 0)
                AddTriangle(c, a, b);
            else
                AddTriangle(c, b, a);
        }
    }
    // Walls are flat, so the normal passed in goes unused and edges stay crisp. With zero depth
    // the two faces lie back to back and no wall is needed.
    if (depth > 0)
        Grid(_mesh, t, nm, n, 1, color, true, [&](int i, int j) {
            Vec2 p = outline[static_cast<size_t>(i % n)];
            return GridPoint{
                {p.x, p.y, j == 0 ? hz : -hz}, {0, 0, 1}, {static_cast<float>(i), static_cast<float>(j)}};
        });
    return *this;
}

MeshBuilder& MeshBuilder::Torus(const Mat4& t, float radius, float tube, Color color, int segments,
                                int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mat4 nm = NormalMatrix(t);
    Grid(_mesh, t, nm, segments, sides, color, false, [&](int i, int j) {
        float ph = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float ps = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
        Vec3 dir{std::cos(ph), 0, std::sin(ph)};
        // ps turns around the tube from outwards to up: radius 1 and tube 0.2 reach 1.2 from the
        // axis at ps = 0 and 0.8 at half a turn.
        Vec3 n = dir * std::cos(ps) + Vec3::Up() * std::sin(ps);
        return GridPoint{dir * radius + n * tube,
                         n,
                         {static_cast<float>(i) / static_cast<float>(segments),
                          static_cast<float>(j) / static_cast<float>(sides)}};
    });
    return *this;
}

}  // namespace engine
