/*
 * Forwards design and progression events to the analytics kit, each after a fresh look at the
 * stored consent through AnalyticsOn. An event that arrives while consent is off is dropped here,
 * not queued, so switching analytics on later does not send it.
 */
#include "game/privacy/AnalyticsSystem.h"

#include "game/platform/Kits.h"
#include "game/privacy/PersistentData.h"

namespace Tarvo {

bool AnalyticsSystem::AnalyticsOn() {
    return PersistentData::AnalyticsOn();
}

void AnalyticsSystem::NewDesignEvent(const std::string& p_event) {
    if (AnalyticsOn()) Kits::Analytics().DesignEvent(p_event);
}
void AnalyticsSystem::NewDesignEvent(const std::string& p_event, float p_value) {
    if (AnalyticsOn()) Kits::Analytics().DesignEvent(p_event, p_value);
}
void AnalyticsSystem::NewProgressionEvent(ProgressionStatus p_status, const std::string& p_event) {
    if (AnalyticsOn()) Kits::Analytics().ProgressionEvent(p_status, p_event);
}
void AnalyticsSystem::NewProgressionEvent(ProgressionStatus p_status, const std::string& p_event,
                                          int p_score) {
    if (AnalyticsOn()) Kits::Analytics().ProgressionEvent(p_status, p_event, p_score);
}

}  // namespace Tarvo
