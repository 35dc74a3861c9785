// The ad mediation kit as far as the consent store needs it: the consent flag (true = ads may be
// personalised). The local backend remembers the flag and logs each change; the rewarded videos
// join this seam when the ad system arrives. Tests install a fake through Kits.
#pragma once

#include <optional>

namespace Tarvo {

class AdsKit {
public:
    virtual ~AdsKit() = default;

    virtual void SetConsent(bool p_personalised) = 0;
    // The last flag set; none before the first.
    [[nodiscard]] virtual std::optional<bool> Consent() const = 0;
};

class LocalAdsKit : public AdsKit {
public:
    // Logs "Ads: consent true" or "Ads: consent false".
    void SetConsent(bool p_personalised) override;
    [[nodiscard]] std::optional<bool> Consent() const override { return _consent; }

private:
    std::optional<bool> _consent;
};

}  // namespace Tarvo
