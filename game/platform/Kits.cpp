/*
 * Holds the process's one set of platform kits and hands out references into it. The setters and
 * Reset destroy the kit they replace, so a reference fetched earlier must not be used after them.
 */
#include "game/platform/Kits.h"

namespace Tarvo::Kits {
namespace {
struct KitSet {
    std::unique_ptr<AnalyticsKit> analytics = std::make_unique<LocalAnalyticsKit>();
    std::unique_ptr<SocialKit> social = std::make_unique<LocalSocialKit>();
    std::unique_ptr<AttributionKit> attribution = std::make_unique<LocalAttributionKit>();
    std::unique_ptr<AdsKit> ads = std::make_unique<LocalAdsKit>();
    std::unique_ptr<StoreReviewKit> storeReview = std::make_unique<LocalStoreReviewKit>();
};
// The set is built on the first call from any accessor or setter, so it doesn't depend on the
// order in which static objects start.
KitSet& Set() {
    static KitSet kits;
    return kits;
}
// Local must be named by the caller; Kit is deduced from the slot.
template <class Local, class Kit>
void Install(std::unique_ptr<Kit>& p_slot, std::unique_ptr<Kit> p_kit) {
    p_slot = p_kit ? std::move(p_kit) : std::make_unique<Local>();
}
}  // namespace

AnalyticsKit& Analytics() {
    return *Set().analytics;
}
SocialKit& Social() {
    return *Set().social;
}
AttributionKit& Attribution() {
    return *Set().attribution;
}
AdsKit& Ads() {
    return *Set().ads;
}
StoreReviewKit& StoreReview() {
    return *Set().storeReview;
}

void SetAnalytics(std::unique_ptr<AnalyticsKit> p_kit) {
    Install<LocalAnalyticsKit>(Set().analytics, std::move(p_kit));
}
void SetSocial(std::unique_ptr<SocialKit> p_kit) {
    Install<LocalSocialKit>(Set().social, std::move(p_kit));
}
void SetAttribution(std::unique_ptr<AttributionKit> p_kit) {
    Install<LocalAttributionKit>(Set().attribution, std::move(p_kit));
}
void SetAds(std::unique_ptr<AdsKit> p_kit) {
    Install<LocalAdsKit>(Set().ads, std::move(p_kit));
}
void SetStoreReview(std::unique_ptr<StoreReviewKit> p_kit) {
    Install<LocalStoreReviewKit>(Set().storeReview, std::move(p_kit));
}
void Reset() {
    // The fresh set is complete before the old kits are replaced, one by one.
    Set() = KitSet{};
}

}  // namespace Tarvo::Kits
