#include "game/platform/AdsKit.h"

#include "engine/core/Log.h"

namespace Tarvo {

void LocalAdsKit::Init(const std::string&) {
    _initialised = true;
    engine::LogInfo("Ads: initialised");
}

void LocalAdsKit::SetConsent(bool p_personalised) {
    _consent = p_personalised;
    engine::LogInfo(p_personalised ? "Ads: consent true" : "Ads: consent false");
}

void LocalAdsKit::ShowRewardedVideo() {
    if (_listener) _listener->RewardedVideoAdShowFailedEvent("no video available");
}

}  // namespace Tarvo
