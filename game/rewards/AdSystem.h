// AdSystem: the one component that talks to the ad kit. It initialises the kit once the player has
// answered the privacy questions, says whether a rewarded video is ready, shows one for a requester
// and turns the kit's reports into bus messages: VideoAdDisplayEvent when a video starts and one
// VideoAdCompleteEvent per video, carrying the requester.
//
// A video counts as complete only when the network reported the reward. Networks may report it
// just after the close, so a close without a reward waits kRewardGrace seconds for one before it
// is settled as not complete. Nothing is granted for a video closed early or one that failed. A
// video still open when the scene changes settles as not complete: its requester went with the
// scene, and another object may now live at the same address.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/platform/AdsKit.h"

namespace Tarvo {

class AdSystem final : public engine::Component, public RewardedVideoListener {
public:
    static constexpr float kRewardGrace = 2.0f;

    static AdSystem* Instance() { return s_instance.Get(); }

    // Init on the registered instance, if any; the privacy flow calls it once answered.
    static void InitSystem();
    // Gives the kit the app key and this component as its listener. Runs once.
    void Init();

    [[nodiscard]] static bool IsReadyAdVideo();
    // Nothing happens (and no message goes out) while a video is being watched or when none is
    // ready. The watching flag is raised before the kit is asked, so a kit that fails at once is
    // settled like any other failure.
    static void DisplayAdVideo(const void* p_sender);
    [[nodiscard]] static bool Watching() { return s_watching; }

    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAdShowFailedEvent(const std::string& p_error) override;
    void RewardedVideoAdEndedEvent() override {}
    void RewardedVideoAdRewardedEvent(const std::string& p_placement) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool p_paused) override;

private:
    void Settle(bool p_complete);
    [[nodiscard]] bool SceneChanged() const;

    bool _initialised = false;
    bool _closed = false;
    bool _rewarded = false;
    const void* _sender = nullptr;
    int _requestScene = 0;  // the world's scene load count when the video was asked for

    static inline bool s_watching = false;
    static inline engine::Ref<AdSystem> s_instance;
};

}  // namespace Tarvo
