// Overlap queries between steps look colliders up in the grid the last step built. Whatever
// happened to a collider since that step, they must answer exactly as a walk over every collider
// would: each case below changes the scene after a step and compares the answers over a lattice of
// query spheres with such a walk, done here from the colliders' own shapes. The same lattice is
// asked once before the change too, so whatever the queries keep from one to the next is in place
// when the change comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/GridCells.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A field of static spheres and boxes (some turned, some triggers, on three layers), a parent
// carrying two boxes, and one dynamic body; `order` follows registration, as the answers do.
struct Field {
    World world;
    std::vector<Collider*> order;
    std::vector<Collider*> all;  // every collider made, alive or not
    GameObject* parent = nullptr;
    GameObject* body = nullptr;

    Collider& Add(Collider& p_collider) {
        order.push_back(&p_collider);
        all.push_back(&p_collider);
        return p_collider;
    }
    GameObject& Object(const std::string& p_name, Vec3 p_pos, int p_layer) {
        auto& o = GameObject::Create(p_name);
        o.SetLayer(p_layer);
        o.transform().SetPosition(p_pos);
        return o;
    }

    Field() {
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                // Spaced 4.1 apart, so shapes straddle the grid's cell edges at varying offsets.
                Vec3 pos{-24.0f + 4.1f * static_cast<float>(i), 0, -24.0f + 4.1f * static_cast<float>(j)};
                int k = i * 12 + j;
                // Appended rather than "o" + ...: GCC 12 at -O3 warns falsely about the insert.
                std::string name = "o";
                name += std::to_string(k);
                GameObject& o = Object(name, pos, k % 3);
                bool trigger = k % 5 == 0;
                if (k % 2 == 0) {
                    Add(o.AddComponent<SphereCollider>(0.4f + 0.1f * static_cast<float>(k % 7), Vec3{},
                                                       trigger));
                } else {
                    o.transform().SetRotation(Quat::Yaw(static_cast<float>(k * 17 % 90)));
                    Add(o.AddComponent<BoxCollider>(Vec3{1.5f, 1, 0.5f + 0.2f * static_cast<float>(k % 4)},
                                                    Vec3{0, 0.5f, 0}, trigger));
                }
            }
        parent = &Object("parent", {30, 0, 30}, 1);
        for (float dx : {-1.0f, 1.0f}) {
            GameObject& child = Object("child", {}, 1);
            child.transform().SetParent(&parent->transform(), false);
            child.transform().SetLocalPosition({dx, 0, 0});
            Add(child.AddComponent<BoxCollider>(Vec3{1, 1, 1}));
        }
        body = &Object("body", {2, 0, 2}, 2);
        Add(body->AddComponent<SphereCollider>(0.6f));
        body->AddComponent<RigidBody>();
        world.Step(kDt);
    }

    Collider& At(int p_k) const { return *all[static_cast<size_t>(p_k)]; }
    void Reregister(Collider& p_collider) {  // re-enabled: it registers again, at the end
        order.erase(std::remove(order.begin(), order.end(), &p_collider), order.end());
        order.push_back(&p_collider);
    }

    // The colliders a walk would test and their shapes as they are now.
    struct Walked {
        Collider* collider;
        collision::Shape shape;
    };
    std::vector<Walked> walked;
    void TakeShapes() {
        walked.clear();
        for (Collider* c : order)
            if (c->IsAlive() && c->IsActiveAndEnabled() && !c->gameObject().DestroyRequested())
                walked.push_back({c, c->WorldShape()});
    }
    // The answer of a walk over every collider.
    [[nodiscard]] std::vector<Collider*> Walk(Vec3 p_centre, float p_radius, LayerMask p_mask,
                                              bool p_triggers) const {
        std::vector<Collider*> hits;
        collision::Shape query = collision::Shape::Sphere(p_centre, p_radius);
        for (const Walked& w : walked) {
            Collider* c = w.collider;
            if (!MaskHasLayer(p_mask, c->gameObject().Layer()) || (c->m_isTrigger && !p_triggers)) continue;
            if (collision::Overlap(query, w.shape)) hits.push_back(c);
        }
        return hits;
    }
};

struct Case {
    const char* name;
    std::function<void(Field&)> change;  // after the step, before the queries
    std::vector<Vec3> probes;            // centres besides the lattice: where the change happened
};

TEST(OverlapQueryTest, AnswersAsAWalkOverEveryColliderWhateverChangedSinceTheStep) {
    const Case cases[] = {
        {"as stepped", [](Field&) {}, {}},
        {"static sphere moved across cells",
         [](Field& f) {
             f.At(0).transform().SetPosition({13, 0, -7});
         },
         {{13, 0, -7}, {-24, 0, -24}}},
        {"parent of two static boxes moved",
         [](Field& f) {
             f.parent->transform().SetPosition({-5, 0, 9});
         },
         {{-6, 0, 9}, {-4, 0, 9}, {29, 0, 30}}},
        {"parent scaled",
         [](Field& f) {
             f.parent->transform().SetLocalScale({6, 1, 6});
         },
         {{24, 0, 30}, {36, 0, 30}}},
        {"box turned", [](Field& f) { f.At(1).transform().SetRotation(Quat::Yaw(45)); }, {{-24, 0, -19.9f}}},
        {"box grown",
         [](Field& f) {
             static_cast<BoxCollider&>(f.At(3)).SetSize({14, 1, 14});
         },
         {{-24, 0, -11.7f}, {-18, 0, -6}, {-30, 0, -17}}},
        {"sphere grown",
         [](Field& f) { static_cast<SphereCollider&>(f.At(14)).SetRadius(9); },
         {{-19.9f, 0, -15.8f}, {-12, 0, -15.8f}, {-19.9f, 0, -7}}},
        {"sphere shrunk",
         [](Field& f) { static_cast<SphereCollider&>(f.At(2)).SetRadius(0.05f); },
         {{-24, 0, -15.8f}, {-24, 0, -15.3f}}},
        {"centre moved off",
         [](Field& f) {
             f.At(4).SetCenter({0, 0, 11});
         },
         {{-24, 0, -7.6f}, {-24, 0, 3.4f}}},
        {"collider disabled", [](Field& f) { f.At(6).SetEnabled(false); }, {{-24, 0, 0.6f}}},
        {"object deactivated", [](Field& f) { f.At(8).gameObject().SetActive(false); }, {{-24, 0, 8.8f}}},
        {"disabled and enabled again: registers last",
         [](Field& f) {
             f.At(10).SetEnabled(false);
             f.At(10).SetEnabled(true);
             f.Reregister(f.At(10));
         },
         {{-24, 0, 17}, {-22, 0, 17}}},
        {"destroyed", [](Field& f) { Destroy(f.At(12).gameObject()); }, {{-19.9f, 0, -24}}},
        {"added after the step",
         [](Field& f) {
             GameObject& o = f.Object("new", {7, 0, -3}, 1);
             f.Add(o.AddComponent<SphereCollider>(1.5f));
         },
         {{7, 0, -3}, {8.6f, 0, -3}}},
        {"layer changed", [](Field& f) { f.At(16).gameObject().SetLayer(2); }, {{-19.9f, 0, -7.6f}}},
        {"made a trigger", [](Field& f) { f.At(18).m_isTrigger = true; }, {{-19.9f, 0, 0.6f}}},
        {"body moved by game code",
         [](Field& f) {
             f.body->transform().SetPosition({-11, 0, 21});
         },
         {{-11, 0, 21}, {2, 0, 2}}},
        {"moved, then moved back",
         [](Field& f) {
             Vec3 was = f.At(20).transform().Position();
             f.At(20).transform().SetPosition({0, 0, 0});
             f.At(20).transform().SetPosition(was);
         },
         {{-19.9f, 0, 8.8f}, {0, 0, 0}}},
    };
    struct Filter {
        LayerMask mask;
        bool triggers;
    };
    const Filter filters[] = {{kAllLayers, true}, {LayerBit(1), true}, {LayerBit(0) | LayerBit(2), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        std::vector<Vec3> centres = c.probes;
        for (float x = -31; x <= 37; x += 3.7f)
            for (float z = -31; z <= 37; z += 3.7f) centres.push_back({x, 0.3f, z});
        int mismatches = 0;
        std::vector<Collider*> hits;
        auto compare = [&](const char* p_when) {
            f.TakeShapes();
            for (Vec3 centre : centres)
                for (float radius : {0.3f, 1.7f, 6.5f})
                    for (const Filter& filter : filters) {
                        std::vector<Collider*> expected =
                            f.Walk(centre, radius, filter.mask, filter.triggers);
                        PhysicsWorld::OverlapSphereAll(centre, radius, filter.mask, filter.triggers, hits);
                        bool any = PhysicsWorld::OverlapSphere(centre, radius, filter.mask, filter.triggers);
                        if ((hits != expected || any != !expected.empty()) && ++mismatches <= 3)
                            ADD_FAILURE()
                                << p_when << ": at (" << centre.x << ", " << centre.z << ") radius " << radius
                                << " mask " << filter.mask << (filter.triggers ? " with" : " without")
                                << " triggers: " << hits.size() << " hits, the walk finds "
                                << expected.size();
                    }
        };
        compare("before the change");
        c.change(f);
        compare("after the change");
        EXPECT_EQ(mismatches, 0);
    }
}

// Shapes that just touch a query are not overlaps; shapes a hair inside are, on either side of a
// cell edge of the grid (every 4 units).
TEST(OverlapQueryTest, TouchingIsNotOverlappingAcrossCellEdges) {
    struct Case {
        const char* name;
        float x;       // the query's centre on the x axis
        float radius;  // the query's
        bool expected;
    };
    const Case cases[] = {
        {"touching the sphere from the next cell", 4.5f, 0.5625f, false},
        {"into the sphere from the next cell", 4.5f, 0.5703125f, true},
        {"touching the box from the cell before", -0.5f, 0.5f, false},
        {"into the box from the cell before", -0.5f, 0.515625f, true},
        {"a query of radius 0 inside the box", 0.5f, 0, false},
        {"far off", 100, 1, false},
    };
    World world;
    GameObject& sphere = GameObject::Create("sphere");  // x in [3.0625, 3.9375]: the cell below 4
    sphere.transform().SetPosition({3.5f, 0, 0});
    sphere.AddComponent<SphereCollider>(0.4375f);
    GameObject& box = GameObject::Create("box");
    box.transform().SetPosition({0.5f, 0, 0});
    box.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    world.Step(kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhysicsWorld::OverlapSphere({c.x, 0, 0}, c.radius, kAllLayers, true), c.expected);
    }
}

}  // namespace

// The grid search takes the cells of a query's four extents in one go; each must be the cell the
// one-at-a-time rule gives (NaN is left out: the one-at-a-time conversion of it is undefined).
TEST(GridCellsTest, FourAtOnceMatchOneAtATime) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,          -0.0f,        2.0f,   -2.0f,         std::nextafter(2.0f, 0.0f),
                            -2.0f - 1e-6f, 3.5f,         -0.5f,  1.0f,          -1.0f,
                            65536.5f,      -65537.0f,    1.9e9f, -2.1e9f,       1e30f,
                            -1e30f,        inf,          -inf,   1e-45f,        -1e-45f,
                            16777217.0f,   -16777216.0f, 2.0e9f, -1.0e9f * 2.0f};
    const size_t n = sizeof values / sizeof values[0];
    for (size_t start = 0; start < n; ++start) {
        const float four[4] = {values[start], values[(start + 5) % n], values[(start + 11) % n],
                               values[(start + 17) % n]};
        int cells[4];
        grid::CellsOf(four, cells);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(cells[k], grid::CellOf(four[k])) << "at " << four[k];
    }
}
