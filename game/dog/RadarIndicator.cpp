#include "game/dog/RadarIndicator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Tarvo {
namespace {

constexpr int kRingSegments = 28;
constexpr float kRingHalfWidth = 0.07f;  // either side of radius 1, before the ring's scale

// A flat band round radius 1 lying on the ground, facing up, shared by every indicator. Flat, it
// costs a quarter of the triangles of a tube and shades each pixel once.
std::shared_ptr<engine::Mesh> RingMesh() {
    static const std::shared_ptr<engine::Mesh> ring = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        for (int i = 0; i <= kRingSegments; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRingSegments;
            const engine::Vec3 dir{std::cos(a), 0, std::sin(a)};
            const engine::Vec2 uv{static_cast<float>(i) / kRingSegments, 0};
            mesh->vertices.push_back(
                {dir * (1 - kRingHalfWidth), engine::Vec3::Up(), engine::Color::White(), uv});
            mesh->vertices.push_back(
                {dir * (1 + kRingHalfWidth), engine::Vec3::Up(), engine::Color::White(), uv});
        }
        for (uint32_t i = 0; i < kRingSegments; ++i) {
            const uint32_t in = 2 * i, out = in + 1, nextIn = in + 2, nextOut = in + 3;
            mesh->indices.insert(mesh->indices.end(), {in, nextIn, out, out, nextIn, nextOut});
        }
        return mesh;
    }();
    return ring;
}

}  // namespace

engine::Animator& RadarIndicator::Attach(engine::GameObject& p_dog) {
    engine::GameObject& go = engine::GameObject::Create("radar_indicator");
    go.transform().SetParent(&p_dog.transform(), false);
    go.transform().SetLocalPosition({0, 0.05f, 0});
    auto& animator = go.AddComponent<engine::Animator>();
    // Added after the animator, because Awake looks the animator up on this object.
    go.AddComponent<RadarIndicator>();
    return animator;
}

void RadarIndicator::Awake() {
    _animator = GetComponent<engine::Animator>();
    for (int i = 0; i < kRings; ++i) {
        engine::GameObject& ring = engine::GameObject::Create("radar_ring");
        ring.transform().SetParent(&transform(), false);
        ring.SetLayer(gameObject().Layer());
        auto& r = ring.AddComponent<engine::MeshRenderer>(RingMesh());
        r.m_material.m_unlit = true;
        _rings[static_cast<size_t>(i)] = &r;
        ring.SetActive(false);
    }
}

void RadarIndicator::LateUpdate() {
    engine::Animator* animator = _animator.Get();
    int level = animator ? std::clamp(animator->GetInteger("Radar"), 0, 3) : 0;
    // A new scent starts its rings at the dog; a stronger or weaker one keeps the rhythm going.
    if (_level == 0 && level > 0) _phase = 0;
    _level = level;
    if (level > 0) {
        _phase += engine::Time::DeltaTime() / kLooks[static_cast<size_t>(level - 1)].period;
        _phase -= std::floor(_phase);
    }
    const Look* look = level > 0 ? &kLooks[static_cast<size_t>(level - 1)] : nullptr;
    for (int i = 0; i < kRings; ++i) {
        engine::MeshRenderer* r = _rings[static_cast<size_t>(i)].Get();
        if (!r) continue;
        bool shown = look && i < look->rings;
        if (r->gameObject().ActiveSelf() != shown) r->gameObject().SetActive(shown);
        if (!shown) continue;
        float t = _phase + static_cast<float>(i) / static_cast<float>(look->rings);
        t -= std::floor(t);
        // Eased out: a ring leaves quickly and slows as it fades.
        float grow = 1 - (1 - t) * (1 - t);
        float radius = kInnerRadius + (kOuterRadius - kInnerRadius) * grow;
        r->transform().SetLocalScale({radius, 1, radius});
        // The rings' opacities were chosen on a tube seen through its top and its underside: two
        // layers of this alpha, which one layer of `alpha` matches.
        const float layer = look->opacity * (1 - t);
        const float alpha = 1 - (1 - layer) * (1 - layer);
        r->m_material.m_color = look->color.WithAlpha(alpha);
    }
}

}  // namespace Tarvo
