/*
 * Draws rings that spread over the ground around a dog, driven by the animator's integer "Radar".
 * Attach builds the child object, Awake creates the hidden rings, and LateUpdate turns the level
 * into one shared phase that sets each ring's size and opacity. Phase and level persist between
 * frames.
 */
#include "game/dog/RadarIndicator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Tarvo {
namespace {

// A flat ring of radius 1 lying on the ground, shared by every indicator.
std::shared_ptr<engine::Mesh> RingMesh() {
    // Built on the first call; later calls return the same mesh.
    static const std::shared_ptr<engine::Mesh> ring = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        engine::MeshBuilder(*mesh).Torus(engine::Mat4::TRS({}, engine::Quat::Identity(), {1, 0.15f, 1}), 1.0f,
                                         0.07f, engine::Color::White(), 28, 4);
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
    // Clamped because level - 1 indexes kLooks; a missing animator counts as level 0 and hides the
    // rings.
    int level = animator ? std::clamp(animator->GetInteger("Radar"), 0, 3) : 0;
    // A new scent starts its rings at the dog; a stronger or weaker one keeps the rhythm going.
    if (_level == 0 && level > 0) _phase = 0;
    _level = level;
    if (level > 0) {
        _phase += engine::Time::DeltaTime() / kLooks[static_cast<size_t>(level - 1)].period;
        // Keeps only the fraction, so 1.03 wraps to 0.03 and no time is lost between cycles.
        _phase -= std::floor(_phase);
    }
    const Look* look = level > 0 ? &kLooks[static_cast<size_t>(level - 1)] : nullptr;
    for (int i = 0; i < kRings; ++i) {
        engine::MeshRenderer* r = _rings[static_cast<size_t>(i)].Get();
        if (!r) continue;
        bool shown = look && i < look->rings;
        if (r->gameObject().ActiveSelf() != shown) r->gameObject().SetActive(shown);
        if (!shown) continue;
        // Spaces the rings evenly through the cycle: with 3 rings and a phase of 0.5, t becomes
        // 0.5, 0.83 and, once wrapped, 0.17.
        float t = _phase + static_cast<float>(i) / static_cast<float>(look->rings);
        t -= std::floor(t);
        // Eased out: a ring leaves quickly and slows as it fades.
        float grow = 1 - (1 - t) * (1 - t);
        // Halfway through its cycle a ring has grow = 0.75, three quarters of the way to the outer
        // radius.
        float radius = kInnerRadius + (kOuterRadius - kInnerRadius) * grow;
        r->transform().SetLocalScale({radius, 1, radius});
        // Opacity nears 0 as t nears 1, which hides the jump back to the inner radius.
        r->m_material.m_color = look->color.WithAlpha(look->opacity * (1 - t));
    }
}

}  // namespace Tarvo
