// DigCue: the ground's answer to "why is my dog not digging?". While the user's dog stands within
// dig distance of a treasure that lies behind or beside it (outside the nose's cone, so nothing
// happens), a pulsing ring lies on the spot and a bright arrow just beyond it points in at it,
// nudging towards it: turn that way and the dog digs. It reads the
// dog's PlayerDetector (FacingAway, AwayPos) every frame and shows nothing otherwise.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace Tarvo {

class PlayerDetector;

class DigCue : public engine::Component {
public:
    static constexpr engine::Color kColor = engine::Color::FromHex(0x4FE3FF);  // unlike any radar ring
    static constexpr float kArrowDistance = 0.75f;  // world units from the spot to the arrow's tip
    static constexpr float kNudge = 0.25f;          // how far the arrow bobs towards the spot
    static constexpr float kPeriod = 0.6f;          // seconds of one bob

    // Builds the cue under `dog`, reading `detector`.
    static DigCue& Attach(engine::GameObject& p_dog, PlayerDetector& p_detector);

    [[nodiscard]] bool Shown() const;
    // The arrow's world heading on the ground (unit x-z vector), for tests.
    [[nodiscard]] engine::Vec3 ArrowDirection() const;
    [[nodiscard]] const engine::MeshRenderer* Arrow() const { return _arrow.Get(); }
    [[nodiscard]] const engine::MeshRenderer* Spot() const { return _spot.Get(); }

    engine::Ref<PlayerDetector> m_detector;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::MeshRenderer> _arrow;
    engine::Ref<engine::MeshRenderer> _spot;
    float _phase = 0;
};

}  // namespace Tarvo
