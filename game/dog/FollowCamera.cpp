#include "game/dog/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/core/MatchInfo.h"
#include "game/dog/PlayerMove.h"
#include "game/presentation/SightFade.h"
#include "game/progression/Game.h"

namespace Tarvo {

PlayerMove* FollowCamera::Target() const {
    return m_target.Get();
}

void FollowCamera::SetTarget(PlayerMove* p_target) {
    FollowCamera* self = Instance();
    if (!self) return;
    self->m_target = p_target;
    if (p_target) self->transform().SetPosition(p_target->transform().Position() + self->m_offset * 2.0f);
}

engine::Vec3 FollowCamera::InertialFollow(engine::Vec3 p_aim, float p_dt, float p_speedFactor) {
    // The share of the gap closed this frame. A zero time constant snaps; the clamp keeps a long
    // frame from swinging the camera past its goal; a digging dog (factor 0) holds it still.
    // Reduced motion eases more slowly, so the view glides instead of swinging.
    float smooth = Game::User().m_reducedMotion ? smoothTime * kCalmEase : smoothTime;
    float t = smooth <= 0 ? 1.0f : std::clamp(p_dt * p_speedFactor / smooth, 0.0f, 1.0f);
    engine::Vec3 c = transform().Position();
    engine::Vec3 g = m_offset + p_aim;
    _destination = c + (g - c) * t;
    return _destination;
}

void FollowCamera::LateUpdate() {
    PlayerMove* target = m_target.Get();
    if (!target || MatchInfo::State() == GameState::Menu) {
        SightFade::ClearSight();
        return;
    }
    float dt = engine::Time::DeltaTime();
    // The aim runs ahead of the dog; with reduced motion only a little, so turns hardly swing the view.
    float lead = Game::User().m_reducedMotion ? kCalmLead : kLead;
    engine::Vec3 aim = target->transform().Position() + target->Direction() * lead;
    transform().SetPosition(InertialFollow(aim, dt, target->CoefMove()));
    // Half a dog's height up: what the player looks at.
    SightFade::SetSight(transform().Position(), target->transform().Position() + engine::Vec3{0, 0.5f, 0});

    engine::Quat goal = engine::Quat::Euler(m_angle.x, m_angle.y, m_angle.z);
    engine::Quat cur = transform().LocalRotation();
    float k = std::clamp(2.0f * dt, 0.0f, 1.0f);
    // Blend along the shorter arc, then normalise.
    float dot = cur.x * goal.x + cur.y * goal.y + cur.z * goal.z + cur.w * goal.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    engine::Quat q{cur.x + (s * goal.x - cur.x) * k, cur.y + (s * goal.y - cur.y) * k,
                   cur.z + (s * goal.z - cur.z) * k, cur.w + (s * goal.w - cur.w) * k};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n > 0) transform().SetLocalRotation({q.x / n, q.y / n, q.z / n, q.w / n});
}

}  // namespace Tarvo
