// The gift screen: a level-up gift (m_level = the player's level) or a found present (m_level 0)
// opens on the claim button, draws a reward and grants it, which opens the item's unlock screen.
// The screen counts as a blurring popup from the moment it opens, so its own close balances it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "game/core/Events.h"

namespace Tarvo {

class GiftController final : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<engine::GameObject> m_iconWatchAd;
    engine::Ref<engine::GameObject> m_buttonSkip;
    engine::Ref<engine::Animator> m_animator;     // the box: "Claim" opens it
    engine::Ref<engine::Animator> m_buttonBlink;  // the claim button: "Blink"
    int m_level = 0;

    // Builds the gift screen from the "Gift" template for a level-up gift (p_level >= 1) or a
    // found present (0).
    static GiftController* Open(engine::World& p_world, int p_level);

    void Claim();
    void Skip();
    void PlaySoundPop();
    void GetReward();

    [[nodiscard]] bool ClaimUsed() const { return _claimUsed; }

protected:
    void Start() override;

private:
    bool _claimUsed = false;
};

}  // namespace Tarvo
