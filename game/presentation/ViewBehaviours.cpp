/*
 * Animates scene nodes and images with small independent components. Those with an Update advance
 * by the frame's time, so their speed does not depend on the frame rate; the others act once in
 * Start.
 */
#include "game/presentation/ViewBehaviours.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Tarvo {

void AutoRotate::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() *
                       engine::Quat::AngleAxis(m_speed * engine::Time::DeltaTime(), m_axis));
}

void AnimateMaterial::Update() {
    _value = std::fmod(_value + engine::Time::DeltaTime() * m_speed, 1.0f);
    // fmod keeps the sign of its first argument, so a negative m_speed can give -0.25, which
    // becomes 0.75 here.
    if (_value < 0) _value += 1;
    if (m_apply) return m_apply(_value);
    if (engine::UIImage* image = m_image.Get())
        (m_name == "offsetY" ? image->m_uvRect.y : image->m_uvRect.x) = _value;
}

void RandomOrientation::Start() {
    transform().SetLocalRotation(engine::Quat::Yaw(engine::Random::Range(0.0f, 360.0f)));
}

void OffsetStartAnimation::Start() {
    engine::Animator* animator = m_animator.Get();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!animator || animator->CurrentState().empty()) return;
    animator->Play(animator->CurrentState());
    animator->Tick(engine::Random::Range(0.0f, 1.0f) * m_cycle);
}

void DestroyAfterDelay::Start() {
    Invoke(m_delay, [this] { engine::Destroy(gameObject()); });
}

void EnableDepth::Start() {
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->m_depthTexture = true;
}

void Spinner::Update() {
    const auto& children = transform().Children();
    // A zero period would make the fmod and the division below yield NaN.
    if (children.empty() || m_period <= 0) return;
    // Unscaled time keeps the indicator moving when game time is slowed or stopped.
    _time = std::fmod(_time + engine::Time::UnscaledDeltaTime(), m_period);
    const float n = static_cast<float>(children.size());
    // With four children at half the period, child 2 has phase 0 and alpha 1, child 1 has 0.5, and
    // children 0 and 3 rest at the 0.25 floor.
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child peaks in its own slice of the round and fades behind it.
        float phase = std::fmod(_time / m_period * n - static_cast<float>(i) + n, n);
        float lit = std::max(0.25f, 1.0f - phase / 2.0f);
        if (auto* image = children[i]->gameObject().GetComponent<engine::UIImage>()) image->m_color.a = lit;
    }
}

}  // namespace Tarvo
