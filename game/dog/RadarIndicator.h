// RadarIndicator: what the user's nose senses, drawn on the ground around the dog, so the radar
// reads without sound or vibration: rings swell out from the dog and fade, slow and pale for a
// faint scent, quick and hot when a treasure lies close ahead, none when nothing is sensed. The
// levels differ in shape and rhythm as well as colour: one ring for a faint scent, two for a
// medium one, three solid ones for the strongest, each level faster than the one below. It reads
// the integer parameter "Radar" (0 none, 1 weak, 2 medium, 3 strong) of the Animator on its own
// object, which the dog's PlayerDetector sets every frame.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Animator;
}

namespace Tarvo {

class RadarIndicator : public engine::Component {
public:
    struct Look {
        float period;  // seconds for a ring to swell out and fade
        engine::Color color;
        int rings;      // shown at once, evenly spaced over the period
        float opacity;  // of a ring as it leaves the dog
    };
    // By radar level 1..3.
    static constexpr std::array<Look, 3> kLooks = {{{1.3f, engine::Color::FromHex(0xFFF3A0), 1, 0.75f},
                                                    {0.85f, engine::Color::FromHex(0xFFB347), 2, 0.85f},
                                                    {0.5f, engine::Color::FromHex(0xFF5A6E), 3, 1.0f}}};
    static constexpr int kRings = 3;                                  // the most any level shows
    static constexpr float kInnerRadius = 0.9f, kOuterRadius = 2.6f;  // world units

    // Builds the indicator under `dog`: its own object with the Animator and the rings.
    static engine::Animator& Attach(engine::GameObject& dog);

    [[nodiscard]] const engine::MeshRenderer* Ring(int index) const {
        return _rings[static_cast<size_t>(index)].Get();
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::array<engine::Ref<engine::MeshRenderer>, kRings> _rings;
    engine::Ref<engine::Animator> _animator;
    float _phase = 0;  // 0..1 through the current period
    int _level = 0;    // last frame's, to start a new scent's rings at the dog
};

}  // namespace Tarvo
