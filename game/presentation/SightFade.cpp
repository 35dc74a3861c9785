#include "game/presentation/SightFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace Tarvo {
namespace {

struct Sight {
    bool on = false;
    engine::Vec3 eye, target;
};
Sight g_sight;

float Dot(engine::Vec3 p_a, engine::Vec3 p_b) {
    return p_a.x * p_b.x + p_a.y * p_b.y + p_a.z * p_b.z;
}

}  // namespace

void SightFade::SetSight(engine::Vec3 p_eye, engine::Vec3 p_target) {
    g_sight = {true, p_eye, p_target};
}

void SightFade::ClearSight() {
    g_sight.on = false;
}

// The closest points of the sight segment and the prop's axis (both segments), as in any
// segment-to-segment distance.
bool SightFade::Blocks(engine::Vec3 p_eye, engine::Vec3 p_target, engine::Vec3 p_base, float p_radius,
                       float p_height) {
    const engine::Vec3 d1 = p_target - p_eye, d2{0, p_height, 0}, r = p_eye - p_base;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    if (a <= 1e-6f || e <= 1e-6f) return false;
    const float b = Dot(d1, d2), c = Dot(d1, r), denom = a * e - b * b;
    float s = denom > 1e-6f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    float t = (b * s + f) / e;
    if (t < 0 || t > 1) {
        t = std::clamp(t, 0.0f, 1.0f);
        s = std::clamp((t * b - c) / a, 0.0f, 1.0f);
    }
    // At the target's end the prop is beside or behind the dog, not in front of it.
    if (s >= 0.99f) return false;
    const engine::Vec3 gap = (p_eye + d1 * s) - (p_base + d2 * t);
    return Dot(gap, gap) < p_radius * p_radius;
}

void SightFade::LateUpdate() {
    const float goal =
        g_sight.on && Blocks(g_sight.eye, g_sight.target, transform().Position(), m_radius, m_height)
            ? m_fadedAlpha
            : 1.0f;
    if (_alpha == goal) return;
    const float step = m_speed * engine::Time::UnscaledDeltaTime();
    _alpha = _alpha < goal ? std::min(goal, _alpha + step) : std::max(goal, _alpha - step);
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->m_material.m_color.a = _alpha;
}

}  // namespace Tarvo
