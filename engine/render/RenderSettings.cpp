/*
 * Returns the World's own settings, adding a default set when it has none yet.
 */
#include "engine/render/RenderSettings.h"

#include <memory>

namespace engine {

RenderSettings& RenderSettings::Of(World& world) {
    if (auto* s = world.GetSubsystem<RenderSettings>()) return *s;
    return world.AddSubsystem(std::make_unique<RenderSettings>());
}

}  // namespace engine
