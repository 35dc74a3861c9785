/*
 * Spawns, moves, ages and drops particles on the CPU. Awake seeds the generator and may start
 * playback; then Update feeds the frame time to Simulate, which steps live particles before
 * calling Emit for due bursts and the rate. Play resets the clock, burst index and emission debt
 * but keeps live particles. ColorOf and SizeOf derive the current look from age, so nothing is
 * stored for it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace engine {

void ParticleSystem::JoinLists(World& world) {
    world.Registry<ParticleSystem>().Add(*this);
}

void ParticleSystem::Awake() {
    _rng = m_seed ? m_seed : 1u;
    _particles.reserve(static_cast<size_t>(std::max(m_maxParticles, 0)));
    if (m_playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::Rand01() {
    // Xorshift never leaves a zero state, so it is reseeded here, which also covers a call before
    // Awake.
    if (_rng == 0) _rng = m_seed ? m_seed : 1u;
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    _nextBurst = 0;
    // Simulate stops at the first burst that is not yet due, so times must ascend.
    std::sort(m_bursts.begin(), m_bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = gameObject().transform();
    Vec3 origin = t.Position();
    Quat q = t.Rotation();
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < m_maxParticles; ++i) {
        float az = kTwoPi * Rand01();
        float polar = m_coneAngle * kDegToRad * Rand01();
        Vec3 dir{std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az)};
        // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        float r = m_shapeRadius * std::sqrt(Rand01());
        Vec3 offset{r * std::cos(az), 0, r * std::sin(az)};
        Particle p;
        p.position = origin + q * offset;
        p.velocity = (q * dir) * RandRange(m_startSpeed);
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(RandRange(m_startLifetime), 1e-3f);
        p.size = RandRange(m_startSize);
        p.rotation = m_startRotation + (m_randomRotation ? kTwoPi * Rand01() : 0.0f);
        float k = Rand01();
        p.color = {Lerp(m_startColor.r, m_startColor2.r, k), Lerp(m_startColor.g, m_startColor2.g, k),
                   Lerp(m_startColor.b, m_startColor2.b, k), Lerp(m_startColor.a, m_startColor2.a, k)};
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move first, so a burst emitted this step starts at age 0.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle moves into this slot and has not been stepped yet, so i stays put.
            p = _particles.back();  // order does not matter for soft additive-free quads
            _particles.pop_back();
            continue;
        }
        p.velocity += m_gravity * dt;
        if (m_drag > 0) p.velocity *= std::max(0.0f, 1 - m_drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_playing) return;
    _time += dt;
    for (; _nextBurst < m_bursts.size() && m_bursts[_nextBurst].time <= _time; ++_nextBurst)
        Emit(m_bursts[_nextBurst].count);
    if (m_rateOverTime > 0) {
        // Fractions carry over: 30 per second at 0.05 s owes 1.5, emits 1 and keeps 0.5, so the
        // next step emits 2. Particles refused by the m_maxParticles cap are not owed again.
        _emitDebt += m_rateOverTime * dt;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (_time >= m_duration) {
        if (m_looping) {
            _time = std::fmod(_time, std::max(m_duration, 1e-3f));
            _nextBurst = 0;  // the next cycle's bursts fire from the next step on
        } else {
            _playing = false;
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return {p.color.r * Lerp(1, m_endColor.r, t), p.color.g * Lerp(1, m_endColor.g, t),
            p.color.b * Lerp(1, m_endColor.b, t), p.color.a * Lerp(1, m_endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Lerp(1, m_endSize, Clamp01(p.age / p.lifetime));
}

}  // namespace engine
