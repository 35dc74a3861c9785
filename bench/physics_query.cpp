// Overlap queries between physics steps in a large static field, as the brains and the treasure
// placement ask them: the physics world's answer (its static grid) beside a walk over every
// collider, which is how the queries used to work.
//
//   BM_QueryGrid/N       OverlapSphereAll after a step, N static colliders and five bodies;
//   BM_QueryWalk/N       the same queries answered by testing every collider's shape;
//   BM_QueryAfterMove/N  the grid when one static collider moved since the step (the first query
//                        brings the grid up to date), one move per 64 queries.
// The field keeps one collider per 16 square units, so a query of radius 2 meets a handful.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RandomStream.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

struct Field {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Collider*> colliders;
    std::vector<Vec3> queries;
    float side = 0;

    explicit Field(int p_count) {
        side = 4.0f * std::sqrt(static_cast<float>(p_count));
        RandomStream random(7);
        for (int i = 0; i < p_count; ++i) {
            auto& o = GameObject::Create("c");
            o.SetLayer(i % 3);
            o.transform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
            if (i % 2)
                colliders.push_back(&o.AddComponent<SphereCollider>(random.Range(0.3f, 1.5f)));
            else
                colliders.push_back(&o.AddComponent<BoxCollider>(Vec3{random.Range(0.5f, 3.0f), 1, 1}));
        }
        for (int i = 0; i < 5; ++i) {
            auto& dog = GameObject::Create("dog");
            dog.transform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
            colliders.push_back(&dog.AddComponent<BoxCollider>(Vec3{1.2f, 1, 1.8f}));
            dog.AddComponent<RigidBody>();
        }
        for (int i = 0; i < 1024; ++i)
            queries.push_back({random.Range(0.0f, side), 0.5f, random.Range(0.0f, side)});
        world->Step(1.0f / 60.0f);
    }
};

constexpr float kRadius = 2.0f;
constexpr LayerMask kMask = LayerBit(0) | LayerBit(1);

void BM_QueryGrid(benchmark::State& p_state) {
    Field field(static_cast<int>(p_state.range(0)));
    std::vector<Collider*> hits;
    size_t i = 0, found = 0;
    for (auto _ : p_state) {
        found += static_cast<size_t>(
            PhysicsWorld::OverlapSphereAll(field.queries[i++ & 1023], kRadius, kMask, false, hits));
    }
    benchmark::DoNotOptimize(found);
}

void BM_QueryWalk(benchmark::State& p_state) {
    Field field(static_cast<int>(p_state.range(0)));
    std::vector<Collider*> hits;
    size_t i = 0, found = 0;
    for (auto _ : p_state) {
        hits.clear();
        auto query = collision::Shape::Sphere(field.queries[i++ & 1023], kRadius);
        for (Collider* c : field.colliders) {
            if (!MaskHasLayer(kMask, c->gameObject().Layer()) || c->m_isTrigger) continue;
            if (c->IsActiveAndEnabled() && !c->gameObject().DestroyRequested() &&
                collision::Overlap(query, c->CachedWorldShape()))
                hits.push_back(c);
        }
        found += hits.size();
    }
    benchmark::DoNotOptimize(found);
}

void BM_QueryAfterMove(benchmark::State& p_state) {
    Field field(static_cast<int>(p_state.range(0)));
    std::vector<Collider*> hits;
    size_t i = 0, found = 0;
    Transform& moved = field.colliders[0]->transform();
    Vec3 home = moved.Position();
    for (auto _ : p_state) {
        if ((i & 63) == 0) moved.SetPosition(home + Vec3{static_cast<float>(i & 1), 0, 0});
        found += static_cast<size_t>(
            PhysicsWorld::OverlapSphereAll(field.queries[i++ & 1023], kRadius, kMask, false, hits));
    }
    benchmark::DoNotOptimize(found);
}

BENCHMARK(BM_QueryGrid)->Arg(250)->Arg(1000)->Arg(4000);
BENCHMARK(BM_QueryWalk)->Arg(250)->Arg(1000)->Arg(4000);
BENCHMARK(BM_QueryAfterMove)->Arg(250)->Arg(1000)->Arg(4000);

}  // namespace

BENCHMARK_MAIN();
