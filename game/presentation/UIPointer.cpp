/*
 * Answers whether this frame's press or click belongs to a widget, by testing pointer positions
 * against its laid-out rect.
 */
#include "game/presentation/UIPointer.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace Tarvo {
namespace {
bool Inside(const engine::GameObject& p_object, engine::Vec2 p_input) {
    const engine::UIRect* rect = p_object.GetComponent<engine::UIRect>();
    if (!rect || !p_object.ActiveInHierarchy()) return false;
    // Flips y to the UI's origin: on a screen 1080 high, input y 1000 becomes 80.
    engine::Vec2 ui{p_input.x, static_cast<float>(engine::Device::ScreenHeight()) - p_input.y};
    return rect->ScreenRect().Contains(ui);
}
}  // namespace

bool PressedOn(const engine::GameObject& p_object) {
    return engine::Input::PointerPressedThisFrame() && Inside(p_object, engine::Input::PressPosition());
}

bool ClickedOn(const engine::GameObject& p_object) {
    // Testing both ends of the gesture rejects drags that enter or leave the widget.
    return engine::Input::PointerReleasedThisFrame() && Inside(p_object, engine::Input::PressPosition()) &&
           Inside(p_object, engine::Input::PointerPosition());
}

}  // namespace Tarvo
