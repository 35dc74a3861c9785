/*
 * Turns touch, keys or a gamepad stick into one unit direction and hands it to the PlayerInput
 * each frame. The sources meet in OnDrag, which measures from _originPosition, so keys and stick
 * are fed in as made-up drags. Update reads the devices before it passes the direction on, so
 * input takes effect in the same frame.
 */
#include "game/dog/VirtualJoystick.h"

#include "engine/input/Input.h"
#include "game/core/Events.h"
#include "game/dog/PlayerInput.h"

namespace Tarvo {

void VirtualJoystick::SetPlayerInput(PlayerInput* p_input) {
    if (Instance()) Instance()->_playerInput = p_input;
}
// OnDrag returns early while _disable is set, so the direction cleared here stays zero until
// Enable.
void VirtualJoystick::Disable() {
    if (!Instance()) return;
    Instance()->_disable = true;
    Instance()->_direction = {};
}
void VirtualJoystick::Enable() {
    if (Instance()) Instance()->_disable = false;
}

void VirtualJoystick::OnPress(engine::Vec2 p_position, engine::Vec2 p_pressPosition) {
    _pressed = true;
    _originPosition = p_pressPosition;
    OnDrag(p_position);
}

void VirtualJoystick::OnDrag(engine::Vec2 p_position) {
    if (_disable) return;
    // A radius of 0 or less would divide by zero: such a joystick ignores drags.
    if (m_radius <= 0) return;
    if (p_position == _originPosition) return;
    _direction = (p_position - _originPosition) / m_radius;
    // The origin trails a finger that goes beyond the radius: with radius 100, origin (0, 0) and
    // finger (250, 0) it moves to (150, 0).
    if (engine::Vec2::Distance(p_position, _originPosition) > m_radius)
        _originPosition = p_position - _direction.Normalized() * m_radius;
    // The dead zone is a tenth of the radius: 8 pixels out of 100 give no direction.
    _direction = _direction.Magnitude() > 0.1f ? _direction.Normalized() : engine::Vec2{};
}

void VirtualJoystick::OnRelease() {
    _pressed = false;
    _direction = {};
}

void VirtualJoystick::Update() {
    if (m_readEngineInput) ReadDesktopInput();
    if (PlayerInput* input = _playerInput.Get()) input->SetDirection(_direction);
    if (_direction.Magnitude() > 0 && !_first) {
        _first = true;
        NotificationSystem::Publish(FirstInteractionEvent{});
    }
}

void VirtualJoystick::ReadDesktopInput() {
    using engine::Input;
    using engine::Key;
    // Keyboard and gamepad steer like a finger held one radius away in that direction, so they give
    // exactly the headings the touch joystick gives.
    engine::Vec2 keys{static_cast<float>((Input::IsKeyDown(Key::D) || Input::IsKeyDown(Key::Right)) -
                                         (Input::IsKeyDown(Key::A) || Input::IsKeyDown(Key::Left))),
                      static_cast<float>((Input::IsKeyDown(Key::W) || Input::IsKeyDown(Key::Up)) -
                                         (Input::IsKeyDown(Key::S) || Input::IsKeyDown(Key::Down)))};
    engine::Vec2 stick = Input::GamepadStick();
    engine::Vec2 steer = keys.SqrMagnitude() > 0 ? keys : stick;
    if (steer.SqrMagnitude() > 0) {
        _usingKeys = true;
        _originPosition = {};
        OnDrag(steer.Normalized() * m_radius);
        return;
    }
    // Released once, on the frame the keys let go; doing it every frame would end a finger's drag
    // in progress.
    if (_usingKeys) {
        _usingKeys = false;
        OnRelease();
    }

    if (Input::PointerPressedThisFrame()) {
        OnPress(Input::PointerPosition(), Input::PressPosition());
    } else if (Input::PointerDown() && _pressed) {
        OnDrag(Input::PointerPosition());
    } else if (_pressed && !Input::PointerDown()) {
        OnRelease();
    }
}

}  // namespace Tarvo
