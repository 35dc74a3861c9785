/*
 * Moves the dog by setting its transform from a smoothed copy of the input heading, and turns the
 * facing part to match. Update asks the detector first, because its dig timer and scent flag
 * decide the kinematic state and the speed factor used in the same step.
 */
#include "game/dog/PlayerMove.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/MatchInfo.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"

namespace Tarvo {

// Subscribed on creation, not before the first frame: the tutorial announces Started from the
// scene's first before-first-frame pass, which may run before this component's Start.
void PlayerMove::Awake() {
    NotificationSystem::Subscribe(this);
}

void PlayerMove::Start() {
    _coefSpeed = 1.0f;
}

void PlayerMove::HandleEvent(const GameStateUpdateEvent&) {
    if (MatchInfo::State() != GameState::Started) return;
    ScaleColliderForSkin();
}

void PlayerMove::Update() {
    PlayerDetector* detector = m_playerDetector();
    bool digging = detector && detector->Dig() > 0;
    SetKinematic(digging);
    _coefSpeed = digging ? 0.0f : (detector && detector->Near() ? 0.5f : 1.0f);

    float dt = engine::Time::DeltaTime();
    if (MatchInfo::State() == GameState::Started && !digging) {
        PlayerInput* input = m_playerInput();
        engine::Vec3 wanted = input ? input->Direction() : engine::Vec3{};
        Player* player = m_player();
        float rate = (player && player->IsUser()) ? 10.0f : 5.0f;
        // Closes part of the gap each frame: at a dt of 0.02 the user's dog covers 0.2 of it and
        // an opponent 0.1, so opponents turn more sluggishly.
        _direction = engine::Vec3::Lerp(_direction, wanted, dt * rate);
        _moveVector = _direction * m_speed * _coefSpeed * dt;
        transform().SetPosition(transform().Position() + _moveVector);
    }

    if (_moveVector.Magnitude() > 0) {
        if (!digging) {
            // Converts to a yaw measured from +z towards +x: heading (0, 0, 1) gives 90 - 90 = 0,
            // and (1, 0, 0) gives 90 - 0 = 90.
            float angle = 90.0f - std::atan2(_direction.z, _direction.x) * engine::kRadToDeg;
            Facing().SetRotation(engine::Quat::Yaw(angle));
        }
        Orientation = _direction;
    }
}

void PlayerMove::ScaleColliderForSkin() {
    Player* player = m_player();
    auto* box = m_collider.Get();
    if (!player || !box || !player->GetSkinSetting()) return;
    float k = player->GetSkinSetting()->Scale();
    box->SetSize(box->Size() * k);
    // The centre scales with the size so the box keeps its place relative to the body: at 0.8, a
    // centre 1 unit up moves to 0.8.
    box->SetCenter(box->Center() * k);
}

void PlayerMove::SetKinematic(bool p_kinematic) {
    if (auto* body = Sibling(_body)) body->m_isKinematic = p_kinematic;
}

engine::Transform& PlayerMove::Facing() {
    engine::GameObject* root = m_rootRotation.Get();
    return root ? root->transform() : transform();
}

}  // namespace Tarvo
