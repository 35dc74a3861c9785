#include "game/platform/Kits.h"

namespace Tarvo::Kits {
namespace {
struct KitSet {
    std::unique_ptr<AnalyticsKit> analytics = std::make_unique<LocalAnalyticsKit>();
    std::unique_ptr<SocialKit> social = std::make_unique<LocalSocialKit>();
    std::unique_ptr<AdKit> ads = std::make_unique<LocalAdKit>();
};
KitSet& Set() {
    static KitSet kits;
    return kits;
}
}  // namespace

AnalyticsKit& Analytics() {
    return *Set().analytics;
}
SocialKit& Social() {
    return *Set().social;
}

AdKit& Ads() {
    return *Set().ads;
}

void SetAnalytics(std::unique_ptr<AnalyticsKit> p_kit) {
    Set().analytics = p_kit ? std::move(p_kit) : std::make_unique<LocalAnalyticsKit>();
}
void SetSocial(std::unique_ptr<SocialKit> p_kit) {
    Set().social = p_kit ? std::move(p_kit) : std::make_unique<LocalSocialKit>();
}
void SetAds(std::unique_ptr<AdKit> p_kit) {
    Set().ads = p_kit ? std::move(p_kit) : std::make_unique<LocalAdKit>();
}
void Reset() {
    Set() = KitSet{};
}

}  // namespace Tarvo::Kits
