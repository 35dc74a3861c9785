// Pointer tests against a widget's last laid-out rect, for controls that handle their own presses
// (the engine's input has the origin at the bottom-left, the UI at the top-left).
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

// The pointer went down this frame inside the object's UIRect.
[[nodiscard]] bool PressedOn(const engine::GameObject& p_object);
// The pointer came up this frame inside the object's UIRect, having gone down inside it: a click.
[[nodiscard]] bool ClickedOn(const engine::GameObject& p_object);

}  // namespace Tarvo
