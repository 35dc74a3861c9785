#include "game/presentation/ReducedMotion.h"

#include "game/progression/Game.h"

namespace Tarvo {

bool ReducedMotion::On() {
    return Game::User().m_reducedMotion;
}

float ReducedMotion::Calm(float p_amount) {
    return On() ? p_amount * kCalmFactor : p_amount;
}

void CalmParticles::Awake() {
    if (!m_particles) m_particles = GetComponent<engine::ParticleSystem>();
}

void CalmParticles::OnEnable() {
    engine::ParticleSystem* ps = m_particles.Get();
    if (!ps) return;
    if (!_saved) {
        _bursts = ps->m_bursts;
        _speed = ps->m_startSpeed;
        _gravity = ps->m_gravity;
        _rotation = ps->m_randomRotation;
        _saved = true;
    }
    // The setting may have changed since the last time: start from the authored effect.
    ps->m_bursts = _bursts;
    ps->m_startSpeed = _speed;
    ps->m_gravity = _gravity;
    ps->m_randomRotation = _rotation;
    if (!ReducedMotion::On()) return;
    // A few slow, unspinning flakes drifting down: still a celebration, no storm.
    for (engine::ParticleBurst& b : ps->m_bursts)
        b.count = std::max(1, static_cast<int>(b.count * ReducedMotion::kCalmFactor));
    ps->m_startSpeed = {_speed.min * 0.4f, _speed.max * 0.4f};
    ps->m_gravity = _gravity * 0.3f;
    ps->m_randomRotation = false;
}

}  // namespace Tarvo
