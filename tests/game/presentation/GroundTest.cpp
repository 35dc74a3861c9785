// The arena's ground: it covers the field and the margin past the fence, every piece faces the sky
// and is drawn as a backdrop, its speckles lie on the field only once each, building it leaves the
// match's random sequence alone, and each environment keeps its colours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/Ground.h"

using namespace engine;
using Tarvo::GroundKind;

namespace {

// The y of (b - a) x (c - a) for the triangle at index p_i: its sign is the winding seen from above.
float Turn(const Mesh& p_mesh, size_t p_i) {
    const Vec3 a = p_mesh.vertices[p_mesh.indices[p_i]].position,
               b = p_mesh.vertices[p_mesh.indices[p_i + 1]].position,
               c = p_mesh.vertices[p_mesh.indices[p_i + 2]].position;
    return Vec3::Cross(b - a, c - a).y;
}

float PlaneTurn() {
    Mesh plane;
    MeshBuilder(plane).Plane(Mat4::Identity(), {1, 1}, Color::White());
    return Turn(plane, 0);
}

struct Piece {
    const MeshRenderer* renderer;
    Bounds bounds;
};

std::vector<Piece> PiecesOf(GameObject& p_ground) {
    std::vector<MeshRenderer*> renderers;
    p_ground.GetComponentsInChildren(renderers);
    std::vector<Piece> pieces;
    for (const MeshRenderer* r : renderers) pieces.push_back({r, r->m_mesh->ComputeBounds()});
    return pieces;
}

// The surface is the piece that reaches furthest.
const Piece& Surface(const std::vector<Piece>& p_pieces) {
    const Piece* best = &p_pieces.front();
    for (const Piece& p : p_pieces)
        if (p.bounds.Size().x > best->bounds.Size().x) best = &p;
    return *best;
}

struct Case {
    const char* groundName;
    float halfSize;
};

class GroundTest : public ::testing::TestWithParam<Case> {};

TEST_P(GroundTest, CoversTheFieldFacesUpAndIsDrawnBehindEverything) {
    World world;
    const Case c = GetParam();
    GameObject& ground = Tarvo::BuildGround(c.groundName, c.halfSize);
    EXPECT_EQ(ground.Name(), "Ground");
    const std::vector<Piece> pieces = PiecesOf(ground);
    ASSERT_GE(pieces.size(), 2u) << "a surface and at least one square of speckles";
    const Piece& surface = Surface(pieces);
    // The field and 20 units past the fence, into the horizon fog.
    EXPECT_LE(surface.bounds.min.x, -c.halfSize - 20 + 1e-3f);
    EXPECT_LE(surface.bounds.min.z, -c.halfSize - 20 + 1e-3f);
    EXPECT_GE(surface.bounds.max.x, c.halfSize + 20 - 1e-3f);
    EXPECT_GE(surface.bounds.max.z, c.halfSize + 20 - 1e-3f);
    // Few and large triangles, whatever the field's size.
    EXPECT_LE(surface.renderer->m_mesh->TriangleCount(), 200u);

    for (const Piece& p : pieces) {
        EXPECT_EQ(p.renderer->gameObject().Name(), "Ground");
        EXPECT_TRUE(p.renderer->m_backdrop);
        EXPECT_FALSE(p.renderer->m_material.m_mainTexture) << "coloured per vertex, no texture";
        const Mesh& m = *p.renderer->m_mesh;
        ASSERT_FALSE(m.indices.empty());
        // Wound as MeshBuilder's up-facing planes are, which the renderer draws as seen from above.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            ASSERT_GT(Turn(m, i) * PlaneTurn(), 0) << "triangle " << i / 3 << " of a piece faces down";
        for (const Vertex& v : m.vertices) {
            ASSERT_GE(v.position.y, 0);
            ASSERT_LT(v.position.y, 0.01f) << "speckles lie under a hole's rim and the blob shadows";
        }
    }
}

TEST_P(GroundTest, EverySpeckleLiesOnceNearTheField) {
    World world;
    const Case c = GetParam();
    const std::vector<Piece> pieces = PiecesOf(Tarvo::BuildGround(c.groundName, c.halfSize));
    const Piece& surface = Surface(pieces);
    std::set<std::tuple<int, int>> centres;
    size_t speckles = 0;
    for (const Piece& p : pieces) {
        if (&p == &surface) continue;
        const Mesh& m = *p.renderer->m_mesh;
        ASSERT_EQ(m.vertices.size() % 4, 0u);
        for (size_t v = 0; v < m.vertices.size(); v += 4) {
            Vec3 centre;
            for (size_t k = 0; k < 4; ++k) centre = centre + m.vertices[v + k].position * 0.25f;
            EXPECT_LE(std::fabs(centre.x), c.halfSize + 4.5f);
            EXPECT_LE(std::fabs(centre.z), c.halfSize + 4.5f);
            // Millimetres: two squares sharing an edge must not both carry the same speckle.
            EXPECT_TRUE(centres
                            .insert({static_cast<int>(std::lround(centre.x * 1000)),
                                     static_cast<int>(std::lround(centre.z * 1000))})
                            .second)
                << "a speckle twice at " << centre.x << ", " << centre.z;
            ++speckles;
        }
    }
    // About one in four square metres near the field carries one (six cells of 1.5 m in ten); a
    // huge field gets them sparser, not without end.
    EXPECT_LE(speckles, 128u * 128u);
    if (c.halfSize > 90) return;
    const float area = 4 * (c.halfSize + 4) * (c.halfSize + 4);
    EXPECT_GT(static_cast<float>(speckles), area * 0.21f);
    EXPECT_LT(static_cast<float>(speckles), area * 0.33f);
}

TEST_P(GroundTest, BuildingLeavesTheRandomSequenceAlone) {
    World world;
    Random::InitState(7);
    const Random::State before = Random::GetState();
    Tarvo::BuildGround(GetParam().groundName, GetParam().halfSize);
    EXPECT_EQ(Random::DrawCount(), before.draws);
}

INSTANTIATE_TEST_SUITE_P(Fields, GroundTest,
                         ::testing::Values(Case{"tex_ground_meadow", 16}, Case{"tex_ground_beach", 24},
                                           Case{"tex_ground_snow", 8}, Case{"tex_ground_forest", 1000}),
                         [](const auto& p_info) {
                             return std::string(p_info.param.groundName).substr(11) +
                                    std::to_string(static_cast<int>(p_info.param.halfSize));
                         });

TEST(GroundKindTest, NamesFromTheGameDataPickTheLook) {
    const struct {
        const char* name;
        GroundKind kind;
    } cases[] = {{"tex_ground_meadow", GroundKind::Meadow}, {"tex_ground_beach", GroundKind::Beach},
                 {"tex_ground_snow", GroundKind::Snow},     {"tex_ground_forest", GroundKind::Forest},
                 {"tex_ground_lava", GroundKind::Forest},   {"", GroundKind::Forest}};
    for (const auto& c : cases) EXPECT_EQ(Tarvo::GroundKindNamed(c.name), c.kind) << c.name;
}

// Each environment's ground stays in its own colour family everywhere on the field.
TEST(GroundKindTest, ColoursStayInTheEnvironmentsFamily) {
    for (float z = -30; z <= 30; z += 0.7f)
        for (float x = -30; x <= 30; x += 0.7f) {
            const Color meadow = Tarvo::GroundColourAt(GroundKind::Meadow, x, z);
            ASSERT_GT(meadow.g, meadow.r + 0.1f);
            ASSERT_GT(meadow.g, meadow.b + 0.2f);
            const Color sand = Tarvo::GroundColourAt(GroundKind::Beach, x, z);
            ASSERT_GT(sand.r, sand.b + 0.2f);
            ASSERT_GT(sand.g, 0.75f);
            const Color snow = Tarvo::GroundColourAt(GroundKind::Snow, x, z);
            ASSERT_GT(std::min({snow.r, snow.g, snow.b}), 0.75f);
            ASSERT_GE(snow.b, snow.r);
            const Color forest = Tarvo::GroundColourAt(GroundKind::Forest, x, z);
            ASSERT_GT(forest.g, forest.b + 0.1f);
        }
}

}  // namespace
