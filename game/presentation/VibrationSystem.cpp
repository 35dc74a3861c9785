/*
 * Turns feedback types into pulse lengths for the device and keeps the mute flag in the user's
 * profile. A radar reading becomes a feedback type through ForRadarLevel, and Vibrate asks
 * LengthMs for its duration.
 */
#include "game/presentation/VibrationSystem.h"

#include "engine/device/Device.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

VibrationSystem& VibrationSystem::Create() {
    return engine::GameObject::Create("VibrationSystem").AddComponent<VibrationSystem>();
}

void VibrationSystem::Awake() {
    if (s_instance && s_instance.Get() != this) return;
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

int VibrationSystem::LengthMs(UIFeedbackType p_type) {
    switch (p_type) {
        case UIFeedbackType::ImpactMedium:
            return 100;
        case UIFeedbackType::ImpactHeavy:
            return 200;
        default:
            return 25;
    }
}

UIFeedbackType VibrationSystem::ForRadarLevel(int p_level) {
    // Levels above 3 stay heavy; 1, 0 and negative levels fall through to light.
    if (p_level >= 3) return UIFeedbackType::ImpactHeavy;
    if (p_level == 2) return UIFeedbackType::ImpactMedium;
    return UIFeedbackType::ImpactLight;
}

void VibrationSystem::Vibrate(UIFeedbackType p_type) {
    if (Game::User().m_vibrationMute) return;
    engine::Device::Vibrate(LengthMs(p_type));
}

void VibrationSystem::MuteVibrate(bool p_mute) {
    // The flag is stored before the event goes out, so a listener that reads the profile finds the
    // new value.
    Game::User().m_vibrationMute = p_mute;
    NotificationSystem::Publish(VibrationMuteEvent{});
}

}  // namespace Tarvo
