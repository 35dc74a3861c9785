/*
 * Runs one rewarded video at a time, from request to a single completion message. DisplayAdVideo
 * records the requester and the scene count, then the kit's callbacks set _closed and _rewarded
 * until Settle ends the video and publishes the result. The static s_watching gates the callbacks:
 * one arriving while it is down does nothing. Init must have run first, or requests are ignored.
 */
#include "game/rewards/AdSystem.h"

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/platform/Kits.h"
#include "game/privacy/Attribution.h"
#include "game/progression/Game.h"

namespace Tarvo {

void AdSystem::Awake() {
    if (!s_instance) s_instance = this;
}

void AdSystem::OnDestroy() {
    // A second instance is not registered while the first is, so its destruction must not detach
    // the listener or end the first one's video.
    if (s_instance.Get() != this) return;
    if (_initialised) Kits::Ads().SetRewardedVideoListener(nullptr);
    s_instance = nullptr;
    s_watching = false;
}

void AdSystem::InitSystem() {
    if (AdSystem* instance = Instance()) instance->Init();
}

void AdSystem::Init() {
    if (_initialised) return;
    _initialised = true;
    // Our own network plays what the settings ask for, unless the command line chose already.
    if (auto* local = dynamic_cast<LocalAdsKit*>(&Kits::Ads()))
        if (std::optional<AdFill> fill = ParseAdFill(Game::Data().m_adsLocalFill)) local->UseSetting(*fill);
    Kits::Ads().Init(Game::Data().m_adsAppKey);
    // Attribution tracking already follows the analytics choice from the consent store.
    Attribution::FollowAnalyticsChoice();
    Kits::Ads().SetRewardedVideoListener(this);
}

bool AdSystem::IsReadyAdVideo() {
    return Kits::Ads().IsRewardedVideoReady();
}

void AdSystem::DisplayAdVideo(const void* p_sender) {
    AdSystem* self = Instance();
    if (!self || !self->_initialised || s_watching || !IsReadyAdVideo()) return;
    s_watching = true;
    self->_sender = p_sender;
    self->_closed = false;
    self->_rewarded = false;
    self->_requestScene = self->gameObject().world().SceneLoadCount();
    Attribution::CustomEvent(Attribution::kWatchRewardedVideo);
    NotificationSystem::Publish(VideoAdDisplayEvent{});
    Kits::Ads().ShowRewardedVideo();
}

void AdSystem::RewardedVideoAdClosedEvent() {
    if (!s_watching || _closed) return;
    _closed = true;
    if (_rewarded || SceneChanged()) {
        Settle(_rewarded);
        return;
    }
    // Settle cancels this timer, so a wait left from one video can't settle a later one.
    Invoke(kRewardGrace, [this] {
        if (s_watching && _closed && !_rewarded) Settle(false);
    });
}

void AdSystem::RewardedVideoAdRewardedEvent(const std::string&) {
    if (!s_watching) return;
    _rewarded = true;
    // Before the close a reward is only noted, and the close settles it; after the close it
    // settles at once, without waiting out the grace period.
    if (_closed) Settle(true);
}

void AdSystem::RewardedVideoAdShowFailedEvent(const std::string& p_error) {
    if (!s_watching) return;
    engine::LogInfo("Ads: rewarded video failed: " + p_error);
    Settle(false);
}

bool AdSystem::SceneChanged() const {
    return gameObject().world().SceneLoadCount() != _requestScene;
}

void AdSystem::Settle(bool p_complete) {
    CancelInvokes();
    // State is cleared before publishing so that a handler can ask for the next video from inside
    // the message.
    s_watching = false;
    const void* sender = _sender;
    _sender = nullptr;
    NotificationSystem::Publish(VideoAdCompleteEvent(p_complete && !SceneChanged(), sender));
}

void AdSystem::OnApplicationPause(bool p_paused) {
    if (_initialised) Kits::Ads().SetPaused(p_paused);
}

}  // namespace Tarvo
