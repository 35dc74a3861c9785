#include "game/platform/SocialKit.h"

#include "engine/core/Log.h"

namespace Tarvo {

void LocalSocialKit::Init(const std::function<void()>& p_onInitialized) {
    if (!_initialized) {
        _initialized = true;
        engine::Log("Social: initialised");
    }
    if (p_onInitialized) p_onInitialized();
}

void LocalSocialKit::ActivateApp() {
    if (!_initialized) return;
    engine::Log("Social: app activated");
}

}  // namespace Tarvo
