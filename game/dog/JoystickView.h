// JoystickView: draws the floating joystick where the finger (or mouse) went down: a translucent
// ring around the joystick's centre and a knob one radius out towards the finger. It shows only
// while the pointer holds the joystick, never while the keyboard or a gamepad steers.
//
// The view sits under a UICanvas in a full-screen rect; m_ring and m_knob are UIRects anchored at
// that rect's top-left whose position and size it writes in canvas (reference) pixels, y down.
// The joystick itself works in screen pixels, y up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class JoystickView : public engine::Component {
public:
    engine::Ref<engine::UIRect> m_ring;
    engine::Ref<engine::UIRect> m_knob;
    float m_knobScale = 0.9f;  // knob diameter in joystick radii

    [[nodiscard]] bool Shown() const { return _shown; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool p_shown);

    engine::Ref<engine::UICanvas> _canvas;
    bool _shown = false;
};

}  // namespace Tarvo
