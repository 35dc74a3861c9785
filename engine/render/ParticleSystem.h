// A CPU particle system: burst and continuous emitters, colour and size over life, gravity.
// Simulated in Update with the scaled frame time, in world space (particles stay where they were
// born when the emitter moves). The scene renderer draws the live particles as camera-facing
// soft round quads. Its randomness is its own (seeded per system) so effects never disturb the
// game's seeded random source.
//
// Emission: from the object's position, inside a cone around the object's local +y whose half
// angle is m_coneAngle (0 = straight up; 90 = a hemisphere), from a disc of m_shapeRadius.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

struct Particle {
    Vec3 position;
    Vec3 velocity;                // world units per second
    float age = 0, lifetime = 1;  // seconds
    float size = 0.1f;            // world units, at start of life
    float rotation = 0;           // radians about the view axis
    Color color = Color::White();
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct FloatRange {
    float min = 1, max = 1;
};

class ParticleSystem : public Component {
public:
    bool m_playOnAwake = true;
    bool m_looping = true;
    float m_duration = 1;  // seconds of one emission cycle (bursts repeat each cycle when looping)
    FloatRange m_startLifetime{0.6f, 1.0f};  // seconds
    FloatRange m_startSpeed{1, 2};           // world units per second
    FloatRange m_startSize{0.1f, 0.2f};      // world units
    Color m_startColor = Color::White();
    Color m_startColor2 = Color::White();  // each particle picks a random blend of the two
    float m_startRotation = 0;             // radians; the footprint trail sets it from the dog's yaw
    bool m_randomRotation = false;
    Vec3 m_gravity{0, -9.81f, 0};  // world units per second squared
    float m_drag = 0;              // fraction of speed lost per second
    float m_rateOverTime = 0;      // particles per second while playing
    std::vector<ParticleBurst> m_bursts;
    float m_coneAngle = 25;                          // degrees
    float m_shapeRadius = 0;                         // world units
    Color m_endColor = Color::White().WithAlpha(0);  // multiplies the colour at end of life
    float m_endSize = 1;                             // size multiplier at end of life
    int m_maxParticles = 200;
    uint32_t m_seed = 0x9e3779b9u;

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear();
    void Emit(int count);
    // Advances the simulation by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);
    [[nodiscard]] bool IsPlaying() const { return _playing; }
    [[nodiscard]] bool IsAlive() const { return _playing || !_particles.empty(); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
    // Colour and size of a particle at its current age.
    [[nodiscard]] Color ColorOf(const Particle& p) const;
    [[nodiscard]] float SizeOf(const Particle& p) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void JoinLists(World& world) override;
    float Rand01();
    float RandRange(FloatRange r) { return r.min + (r.max - r.min) * Rand01(); }

    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0;      // seconds since Play, within the cycle
    float _emitDebt = 0;  // fractional particles owed by the rate
    size_t _nextBurst = 0;
    uint32_t _rng = 0;
};

}  // namespace engine
