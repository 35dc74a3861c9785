/*
 * Switches the attribution kit's tracking to match the analytics choice and hands it custom
 * events, including one for milestone match counts.
 */
#include "game/privacy/Attribution.h"

#include <algorithm>
#include <array>

#include "game/platform/Kits.h"
#include "game/privacy/PersistentData.h"

namespace Tarvo::Attribution {

void FollowAnalyticsChoice() {
    AttributionKit& kit = Kits::Attribution();
    if (PersistentData::AnalyticsOn()) {
        kit.TrackingOptIn();
        kit.ResumeAllTracking();
    } else {
        kit.StopAllTracking();
    }
}

bool IsMilestone(int p_matchCount) {
    constexpr std::array<int, 7> kMilestones = {1, 3, 5, 10, 20, 50, 100};
    return std::find(kMilestones.begin(), kMilestones.end(), p_matchCount) != kMilestones.end();
}

void PassLevel(int p_matchCount) {
    // A count of 5 sends "Pass Level 5" and 4 sends nothing. Nothing remembers what was sent, so a
    // repeated call sends again.
    if (IsMilestone(p_matchCount)) CustomEvent("Pass Level " + std::to_string(p_matchCount));
}

void CustomEvent(const std::string& p_name) {
    Kits::Attribution().CustomEvent(p_name);
}

}  // namespace Tarvo::Attribution
