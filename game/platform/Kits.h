// The kits the game talks to, one of each for the whole process. Each starts as its local
// backend; tests (and other builds) install their own with the setters, and Reset brings fresh
// local backends back, so no kit state leaks from one test into the next.
#pragma once

#include <memory>

#include "game/platform/AdsKit.h"
#include "game/platform/AnalyticsKit.h"
#include "game/platform/AttributionKit.h"
#include "game/platform/SocialKit.h"
#include "game/platform/StoreReviewKit.h"

namespace Tarvo::Kits {

[[nodiscard]] AnalyticsKit& Analytics();
[[nodiscard]] SocialKit& Social();
[[nodiscard]] AttributionKit& Attribution();
[[nodiscard]] AdsKit& Ads();
[[nodiscard]] StoreReviewKit& StoreReview();

// Null installs a fresh local backend.
void SetAnalytics(std::unique_ptr<AnalyticsKit> p_kit);
void SetSocial(std::unique_ptr<SocialKit> p_kit);
void SetAttribution(std::unique_ptr<AttributionKit> p_kit);
void SetAds(std::unique_ptr<AdsKit> p_kit);
void SetStoreReview(std::unique_ptr<StoreReviewKit> p_kit);
void Reset();

}  // namespace Tarvo::Kits
