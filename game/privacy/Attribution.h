// What the game asks of the attribution kit. Its events are not gated by AnalyticsSystem: the
// kit's tracking switch follows the player's analytics choice instead, and the kit drops what it
// receives while tracking is stopped.
#pragma once

#include <string>

namespace Tarvo::Attribution {

inline constexpr const char* kWatchRewardedVideo = "Watch rewarded video";

// Tracking opt-in and resume while PersistentData::AnalyticsOn(), stop all tracking otherwise.
// The consent store runs it after loading and after every save.
void FollowAnalyticsChoice();

// True for the match counts that mark a milestone: 1, 3, 5, 10, 20, 50 and 100.
[[nodiscard]] bool IsMilestone(int p_matchCount);
// "Pass Level " + the count, sent on every match state change while the count is a milestone.
void PassLevel(int p_matchCount);

// A custom event, handed to the kit as it is.
void CustomEvent(const std::string& p_name);

}  // namespace Tarvo::Attribution
