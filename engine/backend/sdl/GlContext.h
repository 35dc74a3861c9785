// A counter the desktop backend bumps each time it creates a GL context. Render passes compare it
// with the value they built their GL objects under: a different value means those names belong to
// a context that no longer exists, and must be made again (not deleted).
#pragma once

#include <cstdint>

namespace engine {

[[nodiscard]] uint64_t GlContextGeneration();  // 0 while no context was ever created

}  // namespace engine
