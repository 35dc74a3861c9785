// The gift screen: a level-up gift (m_level = the player's level) opens on the claim button, draws
// a reward and grants it, which opens the item's unlock screen. A found present (m_level 0) opens
// only after a watched rewarded video: its watch button asks for one on the screen's behalf, and a
// complete video opens the box as the claim button would. A video closed early or not shown
// grants nothing; the offer stays, the skip button becomes the main action, and the present keeps
// waiting. Skipping hands the scene start back to the menu controller (the rating prompt, or the
// next match it was about to start), and the offer rests until another match has been played, so
// a present whose videos keep failing never holds up the rest of the loop. The screen counts as a
// blurring popup from the moment it opens, so its own close balances it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "game/core/Events.h"

namespace Tarvo {

// What the run remembers of the waiting present between scene starts: whether it has been
// announced ("Present Found" goes out once per present) and the match count at which its offer was
// last skipped. It lives on the app root, so a new run starts afresh.
class PresentOffer final : public engine::Component {
public:
    // The live app root's record; none without an app root.
    static PresentOffer* Get();

    // A present is waiting, a video is ready, and its offer is not resting after a skip.
    [[nodiscard]] static bool Offerable();
    // The present has been opened (or is gone): the next one starts afresh.
    void Forget();

    bool m_announced = false;
    int m_skippedAt = -1;  // the profile's m_gameCount at the last skip; -1: never skipped
};

class GiftController final : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<engine::GameObject> m_iconWatchAd;  // the watch button: shown for a found present
    engine::Ref<engine::GameObject> m_buttonSkip;   // shown for a found present
    engine::Ref<engine::GameObject> m_buttonClaim;  // shown for a level-up gift
    engine::Ref<engine::UILabel> m_note;            // "no video right now", while none is ready
    engine::Ref<engine::GameObject> m_waiting;      // a spinner while the video's outcome is awaited
    engine::Ref<engine::Animator> m_animator;       // the box: "Claim" opens it
    engine::Ref<engine::Animator> m_buttonBlink;    // the claim button: "Blink"
    int m_level = 0;

    // Builds the gift screen from the "Gift" template for a level-up gift (p_level >= 1) or a
    // found present (0).
    static GiftController* Open(engine::World& p_world, int p_level);

    // The claim button of a level-up gift, the watch button of a found present.
    void Claim();
    void Skip();
    void PlaySoundPop();
    void GetReward();

    void HandleEvent(const VideoAdCompleteEvent& p_event);

protected:
    void Start() override;
    void Update() override;

private:
    void OpenGift();
    void RefreshOffer();

    bool _claimUsed = false;
    bool _waitingVideo = false;
    bool _videoMissed = false;  // a video for this present ended without its reward
};

}  // namespace Tarvo
