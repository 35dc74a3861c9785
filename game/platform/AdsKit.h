// The ad mediation kit as the game asks it: initialise with the app key, the consent flag (true =
// ads may be personalised), whether a rewarded video is ready, show one, and the app's pause state.
// The kit reports what happens to a shown video through its listener, always on the main thread.
// Tests install a fake through Kits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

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

// What the local backend's network does with a request: serve a video that rewards when watched
// to its end, have none (never ready), or say it has one and then fail to show it.
enum class AdFill { Fill, NoFill, Fail };

// "fill", "nofill" or "fail"; nothing for any other text.
[[nodiscard]] std::optional<AdFill> ParseAdFill(std::string_view p_text);
[[nodiscard]] const char* AdFillName(AdFill p_fill);

class LocalVideoCard;

// What the kit and the card it shows share: the card may outlive the kit (Kits::Reset) and the
// listener may change while a card is up.
struct LocalVideoLink {
    RewardedVideoListener* listener = nullptr;
    bool paused = false;
};

// The backend that plays a video of its own: a full-screen card in the current world, a few
// seconds long, with a countdown and a close button (LocalVideoCard). Ready once initialised
// unless set to no fill. Every report reaches the listener from the card's own frame step, never
// from inside ShowRewardedVideo.
class LocalAdsKit : public AdsKit {
public:
    static constexpr float kVideoSeconds = 5.0f;

    LocalAdsKit();
    // A fill chosen on the command line: the settings file's choice (UseSetting) no longer counts.
    explicit LocalAdsKit(AdFill p_fill);
    ~LocalAdsKit() override;
    LocalAdsKit(const LocalAdsKit&) = delete;
    LocalAdsKit& operator=(const LocalAdsKit&) = delete;

    // Logs "Ads: initialised".
    void Init(const std::string& p_appKey) override;
    // Logs "Ads: consent true" or "Ads: consent false".
    void SetConsent(bool p_personalised) override;
    [[nodiscard]] std::optional<bool> Consent() const override { return _consent; }
    [[nodiscard]] bool IsRewardedVideoReady() const override;
    void SetRewardedVideoListener(RewardedVideoListener* p_listener) override {
        _link->listener = p_listener;
    }
    void ShowRewardedVideo() override;
    // A paused app holds the video where it is.
    void SetPaused(bool p_paused) override { _link->paused = p_paused; }

    // The fill the game's settings ask for, unless the command line chose one.
    void UseSetting(AdFill p_fill);
    [[nodiscard]] AdFill Fill() const { return _fill; }
    [[nodiscard]] bool Paused() const { return _link->paused; }
    // The card on screen, if any.
    [[nodiscard]] LocalVideoCard* Card() const;

private:
    std::shared_ptr<LocalVideoLink> _link = std::make_shared<LocalVideoLink>();
    engine::Ref<LocalVideoCard> _card;
    std::optional<bool> _consent;
    AdFill _fill = AdFill::Fill;
    bool _fillChosen = false;
    bool _initialised = false;
};

}  // namespace Tarvo
