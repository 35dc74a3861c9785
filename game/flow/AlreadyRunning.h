// The window of a second game started on a storage folder that another running game holds: one
// line saying so over the sky, and an OK button. The scene reads and writes nothing in the folder
// (no profile, no privacy choices, no kits); p_confirmed runs when the player presses OK (or Esc).
#pragma once

#include <functional>

#include "engine/core/World.h"

namespace Tarvo {

inline constexpr const char* kSceneAlreadyRunning = "SceneAlreadyRunning";

void RegisterAlreadyRunningScene(engine::World& p_world, std::function<void()> p_confirmed);

}  // namespace Tarvo
