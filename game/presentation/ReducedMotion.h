// The reduced-motion setting (the profile's m_reducedMotion): camera ease, confetti and shakes
// calm down for players who find motion uncomfortable. CalmParticles, on a burst effect, thins and
// slows it each time it is switched on while the setting holds.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvo {

namespace ReducedMotion {
[[nodiscard]] bool On();
// Scales a motion's size (a shake's amplitude, a pop's growth) down while the setting holds.
[[nodiscard]] float Calm(float p_amount);
inline constexpr float kCalmFactor = 0.3f;
}  // namespace ReducedMotion

class CalmParticles : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> m_particles;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<engine::ParticleBurst> _bursts;
    engine::FloatRange _speed;
    engine::Vec3 _gravity;
    bool _rotation = false;
    bool _saved = false;
};

}  // namespace Tarvo
