/*
 * Draws the touch stick as a ring and a knob on a UI canvas. Each LateUpdate reads the press,
 * origin, radius and direction from VirtualJoystick and converts them from screen to canvas
 * pixels. Both parts are then placed and shown, or hidden when nothing is pressed, no canvas was
 * found or keys steer instead.
 */
#include "game/dog/JoystickView.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/dog/VirtualJoystick.h"

namespace Tarvo {
namespace {

// The joystick's own rule for when keys or the stick take over from the pointer.
bool KeysSteer() {
    using engine::Input;
    using engine::Key;
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
        if (Input::IsKeyDown(k)) return true;
    return Input::GamepadStick().SqrMagnitude() > 0;
}

}  // namespace

void JoystickView::Awake() {
    // Stops at the nearest canvas, starting with this object; without one the view stays hidden.
    for (engine::Transform* t = &transform(); t && !_canvas; t = t->Parent())
        _canvas = t->gameObject().GetComponent<engine::UICanvas>();
    Show(false);
}

void JoystickView::Show(bool p_shown) {
    _shown = p_shown;
    for (engine::UIRect* part : {m_ring.Get(), m_knob.Get()})
        if (part && part->gameObject().ActiveSelf() != p_shown) part->gameObject().SetActive(p_shown);
}

void JoystickView::LateUpdate() {
    VirtualJoystick* joystick = VirtualJoystick::Instance();
    engine::UICanvas* canvas = _canvas.Get();
    // Keys and gamepad hide the stick only when the joystick itself reads engine input; otherwise
    // the press alone decides.
    bool pressed = joystick && joystick->Pressed() && !(joystick->m_readEngineInput && KeysSteer());
    if (!pressed || !canvas) {
        Show(false);
        return;
    }
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (w <= 0 || h <= 0) {  // no screen reported (headless): the reference screen
        w = static_cast<int>(canvas->m_referenceResolution.x);
        h = static_cast<int>(canvas->m_referenceResolution.y);
    }
    const float screenH = static_cast<float>(h);
    const float radius = joystick->m_radius;
    engine::Vec2 origin = joystick->Origin();
    engine::Vec2 knob = origin + VirtualJoystick::Direction() * radius;
    // Screen pixels (y up) to canvas pixels (y down).
    engine::Vec2 originCanvas = engine::ScreenToCanvas(*canvas, {origin.x, screenH - origin.y}, w, h);
    engine::Vec2 knobCanvas = engine::ScreenToCanvas(*canvas, {knob.x, screenH - knob.y}, w, h);
    // The diameter is converted as if it were a point's x: radius 100 gives 200 screen pixels,
    // then its canvas equivalent.
    float ringSize = engine::ScreenToCanvas(*canvas, {2 * radius, 0}, w, h).x;
    if (engine::UIRect* ring = m_ring.Get()) {
        ring->m_anchoredPosition = originCanvas;
        ring->m_sizeDelta = {ringSize, ringSize};
    }
    if (engine::UIRect* k = m_knob.Get()) {
        k->m_anchoredPosition = knobCanvas;
        // With m_knobScale at 1 the knob is half as wide as the ring.
        k->m_sizeDelta = {ringSize * 0.5f * m_knobScale, ringSize * 0.5f * m_knobScale};
    }
    Show(true);
}

}  // namespace Tarvo
