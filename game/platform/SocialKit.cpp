/*
 * Remembers whether Init has run, so that only the first call logs, later ones just call back, and
 * ActivateApp stays silent before it.
 */
#include "game/platform/SocialKit.h"

#include "engine/core/Log.h"

namespace Tarvo {

void LocalSocialKit::Init(const std::function<void()>& p_onInitialized) {
    if (!_initialized) {
        _initialized = true;
        engine::LogInfo("Social: initialised");
    }
    if (p_onInitialized) p_onInitialized();
}

void LocalSocialKit::ActivateApp() {
    if (!_initialized) return;
    engine::LogInfo("Social: app activated");
}

}  // namespace Tarvo
