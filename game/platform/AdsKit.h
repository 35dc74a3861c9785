// The ad mediation kit as the game asks it today: the consent flag (true = ads may be personalised)
// and whether a rewarded video is ready. The local backend remembers the flag and logs each change;
// it has no videos yet and answers no, so whatever waits for a video (a found present) keeps
// waiting. Tests install a fake through Kits.
#pragma once

#include <optional>

namespace Tarvo {

class AdsKit {
public:
    virtual ~AdsKit() = default;

    virtual void SetConsent(bool p_personalised) = 0;
    // The last flag set; none before the first.
    [[nodiscard]] virtual std::optional<bool> Consent() const = 0;
    [[nodiscard]] virtual bool IsRewardedVideoReady() const = 0;
};

class LocalAdsKit : public AdsKit {
public:
    // Logs "Ads: consent true" or "Ads: consent false".
    void SetConsent(bool p_personalised) override;
    [[nodiscard]] std::optional<bool> Consent() const override { return _consent; }
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }

private:
    std::optional<bool> _consent;
};

}  // namespace Tarvo
