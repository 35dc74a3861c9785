// The ad mediation kit as the game asks it: initialise with the app key, the consent flag (true =
// ads may be personalised), whether a rewarded video is ready, show one, and the app's pause state.
// The kit reports what happens to a shown video through its listener, always on the main thread.
// Tests install a fake through Kits.
#pragma once

#include <optional>
#include <string>

namespace Tarvo {

// What the kit tells about the rewarded video it shows. A video may be closed before or after the
// network reports the reward, or fail to show at all (then only ShowFailed comes).
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;

    virtual void RewardedVideoAdClosedEvent() = 0;
    virtual void RewardedVideoAdShowFailedEvent(const std::string& p_error) = 0;
    virtual void RewardedVideoAdEndedEvent() = 0;
    virtual void RewardedVideoAdRewardedEvent(const std::string& p_placement) = 0;
};

class AdsKit {
public:
    virtual ~AdsKit() = default;

    virtual void Init(const std::string& p_appKey) = 0;
    virtual void SetConsent(bool p_personalised) = 0;
    // The last flag set; none before the first.
    [[nodiscard]] virtual std::optional<bool> Consent() const = 0;
    [[nodiscard]] virtual bool IsRewardedVideoReady() const = 0;
    // Null stops the reports.
    virtual void SetRewardedVideoListener(RewardedVideoListener* p_listener) = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void SetPaused(bool p_paused) = 0;
};

// The backend with no video of its own: never ready, and a show request fails at once.
class LocalAdsKit : public AdsKit {
public:
    // Logs "Ads: initialised".
    void Init(const std::string& p_appKey) override;
    // Logs "Ads: consent true" or "Ads: consent false".
    void SetConsent(bool p_personalised) override;
    [[nodiscard]] std::optional<bool> Consent() const override { return _consent; }
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }
    void SetRewardedVideoListener(RewardedVideoListener* p_listener) override { _listener = p_listener; }
    void ShowRewardedVideo() override;
    void SetPaused(bool p_paused) override { _paused = p_paused; }

    [[nodiscard]] bool Initialised() const { return _initialised; }
    [[nodiscard]] bool Paused() const { return _paused; }

private:
    std::optional<bool> _consent;
    RewardedVideoListener* _listener = nullptr;
    bool _initialised = false;
    bool _paused = false;
};

}  // namespace Tarvo
