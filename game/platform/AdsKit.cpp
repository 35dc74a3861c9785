#include "game/platform/AdsKit.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/LocalVideoCard.h"

namespace Tarvo {

std::optional<AdFill> ParseAdFill(std::string_view p_text) {
    if (p_text == "fill") return AdFill::Fill;
    if (p_text == "nofill") return AdFill::NoFill;
    if (p_text == "fail") return AdFill::Fail;
    return std::nullopt;
}

const char* AdFillName(AdFill p_fill) {
    switch (p_fill) {
        case AdFill::Fill:
            return "fill";
        case AdFill::NoFill:
            return "nofill";
        case AdFill::Fail:
            return "fail";
    }
    return "fill";
}

LocalAdsKit::LocalAdsKit() = default;

LocalAdsKit::LocalAdsKit(AdFill p_fill) : _fill(p_fill), _fillChosen(true) {}

// A card still up reports to nobody once its kit is gone.
LocalAdsKit::~LocalAdsKit() {
    _link->listener = nullptr;
}

void LocalAdsKit::Init(const std::string&) {
    _initialised = true;
    engine::LogInfo(std::string("Ads: initialised (local videos: ") + AdFillName(_fill) + ")");
}

void LocalAdsKit::SetConsent(bool p_personalised) {
    _consent = p_personalised;
    engine::LogInfo(p_personalised ? "Ads: consent true" : "Ads: consent false");
}

void LocalAdsKit::UseSetting(AdFill p_fill) {
    if (!_fillChosen) _fill = p_fill;
}

bool LocalAdsKit::IsRewardedVideoReady() const {
    return _initialised && _fill != AdFill::NoFill;
}

LocalVideoCard* LocalAdsKit::Card() const {
    LocalVideoCard* card = _card.Get();
    return card && card->CurrentPhase() != LocalVideoCard::Phase::Closed ? card : nullptr;
}

void LocalAdsKit::ShowRewardedVideo() {
    if (!engine::World::HasCurrent()) {
        // Nowhere to show it and no frame to report from later: say so at once.
        if (_link->listener) _link->listener->RewardedVideoAdShowFailedEvent("no world to show it in");
        return;
    }
    // One video at a time, and none without fill: the refusal comes from the card's first frame.
    const bool fail = !IsRewardedVideoReady() || _fill == AdFill::Fail || Card();
    engine::GameObject& go = engine::GameObject::Create(fail ? "RewardedVideoFailure" : "RewardedVideo");
    engine::DontDestroyOnLoad(go);
    LocalVideoCard& card = go.AddComponent<LocalVideoCard>(_link, fail, kVideoSeconds);
    if (!fail) _card = &card;
}

}  // namespace Tarvo
