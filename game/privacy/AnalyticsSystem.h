// AnalyticsSystem: the one gate every analytics event passes. An event reaches the analytics kit
// only while the player allows analytics (PersistentData::AnalyticsOn); the gate is asked at every
// call, so a change of the choice applies to the very next event. Without a consent store,
// everything is dropped.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/platform/AnalyticsKit.h"

namespace Tarvo {

class AnalyticsSystem : public engine::Component {
public:
    static AnalyticsSystem* Instance() { return s_instance.Get(); }

    static void NewDesignEvent(const std::string& p_event);
    static void NewDesignEvent(const std::string& p_event, float p_value);
    static void NewProgressionEvent(ProgressionStatus p_status, const std::string& p_event);
    static void NewProgressionEvent(ProgressionStatus p_status, const std::string& p_event, int p_score);

    [[nodiscard]] static bool AnalyticsOn();

protected:
    void Awake() override { s_instance = this; }

private:
    static inline engine::Ref<AnalyticsSystem> s_instance;
};

}  // namespace Tarvo
