// Turns the wanted heading into motion: a fixed speed, a smoothed direction, a speed factor that
// halves while the dog smells a treasure and drops to 0 while it digs, and a facing for the model.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "game/core/Events.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class PlayerMove final : public PlayerBase {
public:
    float m_speed = 8.0f;                            // world units per second at full speed
    engine::Ref<engine::GameObject> m_rootRotation;  // the part turned to face the heading
    engine::Ref<engine::BoxCollider> m_collider;     // the dog's collision box

    [[nodiscard]] engine::Vec3 Direction() const { return _direction; }
    [[nodiscard]] float CoefMove() const { return _coefSpeed; }
    [[nodiscard]] float SpeedCurrent() const { return m_speed * _coefSpeed; }
    engine::Vec3 Orientation{0, 0, 1};

    void HandleEvent(const GameStateUpdateEvent& p_event);

    // The transform turned to face the heading (m_rootRotation, or the dog itself without one).
    engine::Transform& Facing();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ScaleColliderForSkin();
    void SetKinematic(bool p_kinematic);

    mutable engine::Ref<engine::RigidBody> _body;  // looked up as the siblings are
    float _coefSpeed = 1.0f;
    engine::Vec3 _direction;
    engine::Vec3 _moveVector;
};

}  // namespace Tarvo
