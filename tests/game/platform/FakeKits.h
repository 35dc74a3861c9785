// Kits that remember what the game asked of them, installed for one test and removed after it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/Kits.h"

namespace Tarvo::fakes {

class FakeAnalyticsKit : public AnalyticsKit {
public:
    void Initialize() override { _initialized = true; }
    [[nodiscard]] bool Initialized() const override { return _initialized; }
    void Submit(const AnalyticsRecord& p_event) override { records.push_back(p_event); }

    [[nodiscard]] std::vector<std::string> Names(const std::string& p_kind) const {
        std::vector<std::string> names;
        for (const AnalyticsRecord& r : records)
            if (r.kind == p_kind) names.push_back(r.name);
        return names;
    }

    std::vector<AnalyticsRecord> records;

private:
    bool _initialized = false;
};

class FakeSocialKit : public SocialKit {
public:
    [[nodiscard]] bool IsInitialized() const override { return _initialized; }
    void Init(const std::function<void()>& p_onInitialized) override {
        _initialized = true;
        ++inits;
        if (p_onInitialized) p_onInitialized();
    }
    void ActivateApp() override {
        if (_initialized) ++activations;
    }

    int inits = 0;
    int activations = 0;

private:
    bool _initialized = false;
};

// Records every call in order ("optIn", "resume", "stop", "event:NAME") and keeps the switch as
// the kit would.
class FakeAttributionKit : public AttributionKit {
public:
    void TrackingOptIn() override {
        calls.push_back("optIn");
        _optedIn = true;
    }
    void ResumeAllTracking() override {
        calls.push_back("resume");
        _stopped = false;
    }
    void StopAllTracking() override {
        calls.push_back("stop");
        _stopped = true;
    }
    [[nodiscard]] bool Tracking() const override { return _optedIn && !_stopped; }
    void CustomEvent(const std::string& p_name) override { calls.push_back("event:" + p_name); }

    std::vector<std::string> calls;

private:
    bool _optedIn = false;
    bool _stopped = false;
};

class FakeAdsKit : public AdsKit {
public:
    void SetConsent(bool p_personalised) override { consents.push_back(p_personalised); }
    [[nodiscard]] std::optional<bool> Consent() const override {
        return consents.empty() ? std::nullopt : std::optional<bool>(consents.back());
    }

    void Init(const std::string& p_appKey) override { appKeys.push_back(p_appKey); }
    [[nodiscard]] bool IsRewardedVideoReady() const override { return ready; }
    void SetRewardedVideoListener(RewardedVideoListener* p_listener) override { listener = p_listener; }
    // The test plays the network: it calls the listener itself, when it wants. With failOnShow set,
    // the kit reports the failure from inside the request, as some networks do.
    void ShowRewardedVideo() override {
        shows += 1;
        if (!failOnShow.empty() && listener) listener->RewardedVideoAdShowFailedEvent(failOnShow);
    }
    void SetPaused(bool p_paused) override { paused.push_back(p_paused); }

    std::vector<bool> consents;
    std::vector<std::string> appKeys;
    std::vector<bool> paused;
    RewardedVideoListener* listener = nullptr;
    int shows = 0;
    bool ready = false;  // what IsRewardedVideoReady answers
    std::string failOnShow;
};

// Records every store page asked for; p_onOpen, when set, runs inside the call (a test looks at
// what was saved at that moment).
class FakeStoreReviewKit : public StoreReviewKit {
public:
    bool OpenStorePage(const std::string& p_url) override {
        urls.push_back(p_url);
        if (onOpen) onOpen();
        return true;
    }

    std::vector<std::string> urls;
    std::function<void()> onOpen;
};

// Installs the fakes for its lifetime; the fixtures hold one as a member. A member is made before
// SetUp, whose process reset brings the local kits back: such a fixture installs again after it.
class FakeKits {
public:
    FakeKits() { Install(); }
    // Fresh fakes in place of whatever kits are installed; the pointers below follow.
    void Install() {
        auto analytics = std::make_unique<FakeAnalyticsKit>();
        auto social = std::make_unique<FakeSocialKit>();
        auto attribution = std::make_unique<FakeAttributionKit>();
        auto ads = std::make_unique<FakeAdsKit>();
        auto storeReview = std::make_unique<FakeStoreReviewKit>();
        this->analytics = analytics.get();
        this->social = social.get();
        this->attribution = attribution.get();
        this->ads = ads.get();
        this->storeReview = storeReview.get();
        Kits::SetAnalytics(std::move(analytics));
        Kits::SetSocial(std::move(social));
        Kits::SetAttribution(std::move(attribution));
        Kits::SetAds(std::move(ads));
        Kits::SetStoreReview(std::move(storeReview));
    }
    ~FakeKits() { Kits::Reset(); }
    FakeKits(const FakeKits&) = delete;
    FakeKits& operator=(const FakeKits&) = delete;

    FakeAnalyticsKit* analytics;
    FakeSocialKit* social;
    FakeAttributionKit* attribution;
    FakeAdsKit* ads;
    FakeStoreReviewKit* storeReview;
};

}  // namespace Tarvo::fakes
