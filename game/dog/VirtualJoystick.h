// The floating joystick: wherever the finger goes down becomes the centre, and the direction from
// the centre to the finger, reduced to a unit vector (or zero inside the dead zone), is the dog's
// wanted heading. Screen pixels, x to the right and y up; heading (x, y) means world (x, 0, y).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"

namespace Tarvo {

class PlayerInput;

class VirtualJoystick : public engine::Component {
public:
    static VirtualJoystick* Instance() { return s_instance.Get(); }
    static engine::Vec2 Direction() { return Instance() ? Instance()->_direction : engine::Vec2{}; }
    static void SetPlayerInput(PlayerInput* p_input);
    static void Disable();
    static void Enable();

    float m_radius = 100.0f;  // screen pixels
    // Read the engine's pointer, keys and gamepad each frame; off when a driver calls the pointer
    // events itself.
    bool m_readEngineInput = true;

    // Pointer events on the joystick's screen area.
    void OnPress(engine::Vec2 p_position, engine::Vec2 p_pressPosition);
    void OnDrag(engine::Vec2 p_position);
    void OnRelease();

    [[nodiscard]] engine::Vec2 Origin() const { return _originPosition; }
    [[nodiscard]] bool Pressed() const { return _pressed; }

protected:
    void Awake() override { s_instance = this; }
    void Update() override;

private:
    void ReadDesktopInput();

    static inline engine::Ref<VirtualJoystick> s_instance;
    engine::Ref<PlayerInput> _playerInput;
    engine::Vec2 _direction;
    engine::Vec2 _originPosition;
    bool _disable = false;
    bool _first = false;
    bool _pressed = false;
    bool _usingKeys = false;
};

}  // namespace Tarvo
