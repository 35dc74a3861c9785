#include "game/platform/AdsKit.h"

#include "engine/core/Log.h"

namespace Tarvo {

void LocalAdsKit::SetConsent(bool p_personalised) {
    _consent = p_personalised;
    engine::LogInfo(p_personalised ? "Ads: consent true" : "Ads: consent false");
}

}  // namespace Tarvo
