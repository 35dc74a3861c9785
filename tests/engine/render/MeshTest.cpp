// Mesh builders: every primitive gives unit normals that point outwards, indices inside the
// vertex array, and a winding that agrees with its normals (the renderer culls by winding).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    std::function<void(MeshBuilder&, const Mat4&)> build;
    Vec3 centre;  // a point inside the closed shape, before the transform
};

const Case kCases[] = {
    {"box",
     [](MeshBuilder& b, const Mat4& t) {
         b.Box(t, {1, 2, 3}, Color::White());
     },
     {0, 0, 0}},
    {"sphere",
     [](MeshBuilder& b, const Mat4& t) {
         b.Ellipsoid(t, {1, 1, 1}, Color::White(), 8);
     },
     {0, 0, 0}},
    {"smooth ellipsoid",
     [](MeshBuilder& b, const Mat4& t) {
         b.Ellipsoid(t, {2, 0.5f, 1}, Color::White(), 12, false);
     },
     {0, 0, 0}},
    {"cylinder",
     [](MeshBuilder& b, const Mat4& t) { b.Cylinder(t, 0.5f, 0.5f, 2, Color::White(), 7, true); },
     {0, 1, 0}},
    {"cone", [](MeshBuilder& b, const Mat4& t) { b.Cylinder(t, 1, 0, 2, Color::White(), 6); }, {0, 0.5f, 0}},
    {"capsule", [](MeshBuilder& b, const Mat4& t) { b.Capsule(t, 0.5f, 1, Color::White(), 8); }, {0, 0, 0}},
    {"torus", [](MeshBuilder& b, const Mat4& t) { b.Torus(t, 1, 0.2f, Color::White()); }, {1, 0, 0}},
    {"star prism",
     [](MeshBuilder& b, const Mat4& t) {
         std::vector<Vec2> star;
         for (int i = 0; i < 10; ++i) {
             float a = 6.2831853f * static_cast<float>(i) / 10, r = i % 2 ? 0.4f : 1.0f;
             star.push_back({r * std::cos(a), r * std::sin(a)});
         }
         b.Extrude(t, star, 0.3f, Color::White());
     },
     {0, 0, 0}},
};

TEST(MeshBuilderTest, PrimitivesHaveUnitOutwardNormalsAndValidIndices) {
    // A rotated, non-uniformly scaled placement checks the normal transform as well.
    const Mat4 placements[] = {Mat4::Identity(), Place({3, 1, -2}, {20, 45, 10}, {1, 2.5f, 0.5f})};
    for (const Case& c : kCases)
        for (const Mat4& t : placements) {
            SCOPED_TRACE(c.name);
            Mesh mesh;
            MeshBuilder b(mesh);
            c.build(b, t);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
            for (const Vertex& v : mesh.vertices) ASSERT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f);
            Vec3 inside = t.MultiplyPoint(c.centre);
            int agree = 0, total = 0;
            for (size_t k = 0; k < mesh.indices.size(); k += 3) {
                const Vertex &a = mesh.vertices[mesh.indices[k]], &bb = mesh.vertices[mesh.indices[k + 1]],
                             &cc = mesh.vertices[mesh.indices[k + 2]];
                Vec3 face = Vec3::Cross(bb.position - a.position, cc.position - a.position);
                Vec3 mid = (a.position + bb.position + cc.position) / 3.0f;
                // Winding and stored normal both face the same way as "away from the inside".
                EXPECT_GT(Vec3::Dot(face, a.normal + bb.normal + cc.normal), 0);
                ++total;
                if (Vec3::Dot(face, mid - inside) > 0) ++agree;
            }
            // The torus tube's inner side faces the hole, not away from the tube's centre line at
            // one point; everywhere else every face looks away from the inside point.
            if (std::string(c.name) != "torus") {
                EXPECT_EQ(agree, total);
            }
        }
}

TEST(MeshBuilderTest, PlaneFacesUpAndBoundsFollowTheTransform) {
    Mesh mesh;
    MeshBuilder(mesh).Plane(Translate({10, 0, 5}), {4, 2}, Color::White(), {2, 1}, 3);
    for (const Vertex& v : mesh.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
    Bounds b = mesh.ComputeBounds();
    EXPECT_NEAR(b.min.x, 8, 1e-5f);
    EXPECT_NEAR(b.max.x, 12, 1e-5f);
    EXPECT_NEAR(b.min.z, 4, 1e-5f);
    EXPECT_NEAR(b.max.z, 6, 1e-5f);
    EXPECT_EQ(mesh.TriangleCount(), 18u);
}

// The renderer may let a level rectangle stand for the clear only when it has no holes, is level
// and faces up: each of these breaks one of the three.
TEST(MeshBuilderTest, OnlyAnUnbrokenLevelUpFacingPlaneFillsItsRectangle) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> build;
        bool fills;
    };
    const auto plane = [](Mesh& m) {
        MeshBuilder(m).Plane(Translate({3, 1, -2}), {4, 6}, Color::White(), {1, 1}, 3);
    };
    const Case cases[] = {
        {"a plane in cells", plane, true},
        {"one triangle missing",
         [&](Mesh& m) {
             plane(m);
             m.indices.resize(m.indices.size() - 3);
         },
         false},
        {"facing down",
         [](Mesh& m) {
             MeshBuilder(m).Plane(Mat4::TRS({}, Quat::Euler(180, 0, 0), {1, 1, 1}), {4, 4}, Color::White());
         },
         false},
        {"tilted",
         [](Mesh& m) {
             MeshBuilder(m).Plane(Mat4::TRS({}, Quat::Euler(10, 0, 0), {1, 1, 1}), {4, 4}, Color::White());
         },
         false},
        {"a box",
         [](Mesh& m) {
             MeshBuilder(m).Box(Mat4::Identity(), {1, 1, 1}, Color::White());
         },
         false},
        {"empty", [](Mesh&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        c.build(mesh);
        EXPECT_EQ(mesh.FillsLevelRectangle(), c.fills);
    }
}

}  // namespace
