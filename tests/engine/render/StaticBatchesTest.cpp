// Still scenery merged for drawing: a batch holds its members' triangles where they stand in the
// world, members that must look or be drawn differently never share one, and whatever changes in
// the still set (moved, hidden, destroyed, recoloured, added, mesh edited) is merged again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/StaticBatches.h"

using namespace engine;

namespace {

// Builds small worlds of box props, hands their renderers to StaticBatches and compares the merged
// meshes with what the props should give. BoxMesh and StillProp make the scenery, and Renderers
// fetches the list that Update reads. Update returns whether it merged anything, and Batches then
// holds the result. The tests cover where merged vertices lie, which props may share a batch, and
// which changes cause a new merge. A World has to be alive before StillProp is called, since the
// prop is created without naming one.
std::shared_ptr<Mesh> BoxMesh(Vec3 centre = {0, 0.5f, 0}) {
    auto m = std::make_shared<Mesh>();
    MeshBuilder(*m).Box(Translate(centre), {1, 1, 1}, Color::White());
    return m;
}

MeshRenderer& StillProp(const std::shared_ptr<Mesh>& mesh, Vec3 at, float yaw = 0) {
    GameObject& go = GameObject::Create("Prop");
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalRotation(Quat::Yaw(yaw));
    MeshRenderer& r = go.AddComponent<MeshRenderer>(mesh);
    // Set after the component exists, so it has to be in place before Update: a renderer without
    // it is left out of the batches.
    r.m_still = true;
    return r;
}

// Nothing is filtered by m_still here; choosing the still ones is left to Update.
const std::vector<MeshRenderer*>& Renderers(World& world) {
    return world.Registry<MeshRenderer>().Items();
}

}  // namespace

TEST(StaticBatchesTest, MembersLieInTheWorldWhereTheyStand) {
    World world;
    auto mesh = BoxMesh();
    MeshRenderer& a = StillProp(mesh, {2, 0, 3}, 30);
    MeshRenderer& b = StillProp(mesh, {6, 0, 7}, -70);  // the same ground square
    StaticBatches batches;
    ASSERT_TRUE(batches.Update(Renderers(world)));
    ASSERT_EQ(batches.Batches().size(), 1u);
    const Mesh& merged = *batches.Batches()[0].mesh;
    ASSERT_EQ(merged.vertices.size(), 2 * mesh->vertices.size());
    ASSERT_EQ(merged.indices.size(), 2 * mesh->indices.size());
    const MeshRenderer* members[] = {&a, &b};
    // Members are expected in the order they were created, each taking one unbroken run of
    // vertices and indices.
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Mat4 model = members[k]->gameObject().transform().LocalToWorld();
        const size_t base = k * mesh->vertices.size();
        for (size_t i = 0; i < mesh->indices.size(); ++i) {
            const Vertex& want = mesh->vertices[mesh->indices[i]];
            const Vertex& got = merged.vertices[merged.indices[k * mesh->indices.size() + i]];
            // Indices are shifted by the vertices before them: the second box's index 0 becomes
            // mesh->vertices.size(). Without the shift its triangles would draw the first box
            // again.
            EXPECT_EQ(merged.indices[k * mesh->indices.size() + i], base + mesh->indices[i]);
            const Vec3 p = model.MultiplyPoint(want.position), n = model.MultiplyVector(want.normal);
            EXPECT_NEAR(got.position.x, p.x, 1e-5f);
            EXPECT_NEAR(got.position.y, p.y, 1e-5f);
            EXPECT_NEAR(got.position.z, p.z, 1e-5f);
            EXPECT_NEAR(got.normal.x, n.x, 1e-5f);  // a rotation: its own inverse transpose
            EXPECT_NEAR(got.normal.z, n.z, 1e-5f);
        }
    }
}

TEST(StaticBatchesTest, OnlyMembersDrawnAlikeShareABatch) {
    struct Case {
        const char* name;
        // Runs after the prop is created and before the only Update, so it sets the starting state
        // rather than a change.
        std::function<void(MeshRenderer&)> second;  // done to the second of two props side by side
        Vec3 secondAt;
        size_t batches;
        size_t membersInFirst;  // of the first batch, in props
    };
    // A shift longer than one square ends in another square wherever the edges lie.
    const float far = StaticBatches::kCell * 1.5f;
    // With two batches expected, the second prop is drawn but kept apart; with one batch of one
    // member, it is left out altogether. The sunk prop stays in the same ground square, but its
    // box centre drops from 0.5 to -0.1, and that alone must split it off.
    const Case cases[] = {
        {"alike and near", [](MeshRenderer&) {}, {1, 0, 0}, 1, 2},
        {"another colour",
         [](MeshRenderer& r) { r.m_material.m_color = Color::FromHex(0xFF0000); },
         {1, 0, 0},
         2,
         1},
        {"unlit", [](MeshRenderer& r) { r.m_material.m_unlit = true; }, {1, 0, 0}, 2, 1},
        {"another layer", [](MeshRenderer& r) { r.gameObject().SetLayer(3); }, {1, 0, 0}, 2, 1},
        {"a backdrop", [](MeshRenderer& r) { r.m_backdrop = true; }, {1, 0, 0}, 2, 1},
        {"another ground square", [](MeshRenderer&) {}, {far, 0, 0}, 2, 1},
        {"across the square's other side", [](MeshRenderer&) {}, {0, 0, far}, 2, 1},
        {"sunk below the ground", [](MeshRenderer&) {}, {1, -0.6f, 0}, 2, 1},
        {"not still", [](MeshRenderer& r) { r.m_still = false; }, {1, 0, 0}, 1, 1},
        {"disabled", [](MeshRenderer& r) { r.SetEnabled(false); }, {1, 0, 0}, 1, 1},
        {"its object inactive", [](MeshRenderer& r) { r.gameObject().SetActive(false); }, {1, 0, 0}, 1, 1},
        {"without a mesh", [](MeshRenderer& r) { r.m_mesh.reset(); }, {1, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto mesh = BoxMesh();
        StillProp(mesh, {0.5f, 0, 0.5f});
        c.second(StillProp(mesh, Vec3{0.5f, 0, 0.5f} + c.secondAt));
        StaticBatches batches;
        batches.Update(Renderers(world));
        ASSERT_EQ(batches.Batches().size(), c.batches);
        EXPECT_EQ(batches.Batches()[0].mesh->vertices.size(), c.membersInFirst * mesh->vertices.size());
    }
}

TEST(StaticBatchesTest, AChangedStillSetIsMergedAgain) {
    struct Case {
        const char* name;
        std::function<void(World&, MeshRenderer&, const std::shared_ptr<Mesh>&)> change;
        // What the first Update after the change must return.
        bool merges;
        size_t vertices;  // in all batches after it, in boxes
    };
    // The recoloured prop changes only its alpha, which is enough to merge again. Counts are in
    // boxes of the original mesh: two props at first, three with one more, one when the second is
    // hidden or destroyed.
    const Case cases[] = {
        {"nothing", [](World&, MeshRenderer&, const std::shared_ptr<Mesh>&) {}, false, 2},
        {"moved",
         [](World&, MeshRenderer& r, const std::shared_ptr<Mesh>&) {
             r.gameObject().transform().SetLocalPosition({3, 0, 1});
         },
         true, 2},
        {"recoloured",
         [](World&, MeshRenderer& r, const std::shared_ptr<Mesh>&) { r.m_material.m_color.a = 0.5f; }, true,
         2},
        {"hidden", [](World&, MeshRenderer& r, const std::shared_ptr<Mesh>&) { r.SetEnabled(false); }, true,
         1},
        {"destroyed", [](World&, MeshRenderer& r, const std::shared_ptr<Mesh>&) { Destroy(r.gameObject()); },
         true, 1},
        {"one more",
         [](World&, MeshRenderer&, const std::shared_ptr<Mesh>& m) {
             StillProp(m, {1, 0, 2});
         },
         true, 3},
        {"its mesh edited",
         [](World&, MeshRenderer&, const std::shared_ptr<Mesh>& m) {
             // Both props share this mesh, so a second box in it shows twice: 2 props x 2 boxes =
             // 4. The renderers still point at the same mesh, so the pointer alone would not show
             // the edit.
             MeshBuilder(*m).Box(Translate({0, 2, 0}), {1, 1, 1}, Color::White());
             m->MarkChanged();
         },
         true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto mesh = BoxMesh();
        // Read before the change, because the mesh edit doubles the vertex count; read afterwards,
        // the 4 boxes expected would be counted as 2.
        const size_t box = mesh->vertices.size();
        StillProp(mesh, {0.5f, 0, 0.5f});
        MeshRenderer& second = StillProp(mesh, {1.5f, 0, 0.5f});
        StaticBatches batches;
        ASSERT_TRUE(batches.Update(Renderers(world)));
        EXPECT_FALSE(batches.Update(Renderers(world))) << "a steady frame merges nothing";
        c.change(world, second, mesh);
        // The renderers are fetched again, since the change may have added or destroyed one. No
        // frame is stepped in between, so a destroyed prop must already be gone from the merge.
        EXPECT_EQ(batches.Update(Renderers(world)), c.merges);
        // Summed over all batches because a change may split the props: the recoloured one no
        // longer matches its neighbour, yet the total stays 2 boxes.
        size_t vertices = 0;
        for (const StaticBatches::Batch& b : batches.Batches()) vertices += b.mesh->vertices.size();
        EXPECT_EQ(vertices, c.vertices * box);
        // The new state must be remembered as well, or one change would cause a merge on every
        // later frame.
        EXPECT_FALSE(batches.Update(Renderers(world)));
    }
}
