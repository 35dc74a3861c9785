#include "game/platform/SocialKit.h"

#include "engine/core/Log.h"

namespace Tarvo {
namespace {
bool& Initialized() {
    static bool initialized = false;
    return initialized;
}
}  // namespace

bool SocialKit::IsInitialized() {
    return Initialized();
}

void SocialKit::Init(const std::function<void()>& p_onInitialized) {
    if (!Initialized()) {
        Initialized() = true;
        engine::Log("Social: initialised");
    }
    if (p_onInitialized) p_onInitialized();
}

void SocialKit::ActivateApp() {
    if (!Initialized()) return;
    engine::Log("Social: app activated");
}

void SocialKit::Reset() {
    Initialized() = false;
}

}  // namespace Tarvo
