// FollowCamera moves the game camera after the user's dog: it aims a little ahead of the dog along
// its travel and eases towards that point at a speed that follows the dog's speed factor, so it
// slows with a sniffing dog and holds still while the dog digs. The reduced-motion setting shortens
// the look-ahead and slows the ease.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace Tarvo {

class PlayerMove;

class FollowCamera : public engine::Component {
public:
    static FollowCamera* Instance() { return s_instance.Get(); }
    // Follow this dog; the camera jumps to dog + 2 x m_offset at once.
    static void SetTarget(PlayerMove* p_target);

    engine::Vec3 m_angle{50, 0, 0};                         // viewing rotation, Euler degrees
    float smoothTime = 0.4f;                                // seconds
    engine::Vec3 m_offset{0, 16, -12};                      // world units from the aim point
    static constexpr float kLead = 5.0f, kCalmLead = 1.5f;  // world units ahead of the dog
    static constexpr float kCalmEase = 2.0f;                // smoothTime factor with reduced motion

    // The next camera position for an aim point.
    engine::Vec3 InertialFollow(engine::Vec3 p_aim, float p_dt, float p_speedFactor);
    [[nodiscard]] PlayerMove* Target() const;

protected:
    void Awake() override { s_instance = this; }
    void LateUpdate() override;

private:
    static inline engine::Ref<FollowCamera> s_instance;
    engine::Ref<PlayerMove> m_target;
    engine::Vec3 _destination;
};

}  // namespace Tarvo
