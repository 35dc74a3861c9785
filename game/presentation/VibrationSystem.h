// VibrationSystem: turns a feedback type into one short device vibration, unless the player has
// switched vibration off. Vibrate and MuteVibrate work on the profile directly and need no live
// instance; the instance (built by Create in the first scene) only marks the service as present.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

enum class UIFeedbackType {
    Selection = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Error = 6
};

class VibrationSystem : public engine::Component {
public:
    static VibrationSystem* Instance() { return s_instance.Get(); }
    static VibrationSystem& Create();

    static void Vibrate(UIFeedbackType p_type);
    static void MuteVibrate(bool p_mute);

    // 100 ms for a medium impact, 200 for a heavy one, a 25 ms tick for everything else.
    [[nodiscard]] static int LengthMs(UIFeedbackType p_type);
    // The radar's reading 1, 2, 3 as the light, medium and heavy impacts.
    [[nodiscard]] static UIFeedbackType ForRadarLevel(int p_level);

protected:
    void Awake() override;

private:
    static inline engine::Ref<VibrationSystem> s_instance;
};

}  // namespace Tarvo
