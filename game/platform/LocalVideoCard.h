// The local ad network's rewarded "video": a full-screen card over everything, drawn by our own
// code with the engine's interface pass. A dog bounces across a little sunny stage while a bar
// fills and a countdown runs; the close button in the top corner stops it at any time. Closing
// before the end is an early close: no reward. At the end the network reports the reward, the
// countdown gives way to "Reward earned!" and a large close button, and the card waits for the
// player to close it (it never closes itself, so nobody misses what they earned).
//
// The card takes every touch and key while it is up. It reports to the kit's listener from its own
// Update / LateUpdate, so no report ever runs inside another's stack. It is kept across scene
// loads and, when the scene changes under it, closes as an early close in the new scene's first
// frame, before anything draws it there. A card set to fail shows nothing and reports the failure
// in its first frame.
#pragma once

#include <memory>

#include "engine/ui/Widgets.h"
#include "game/platform/AdsKit.h"

namespace Tarvo {

class LocalVideoCard final : public engine::Component {
public:
    enum class Phase { Playing, Rewarded, Closed };

    LocalVideoCard(std::shared_ptr<LocalVideoLink> p_link, bool p_fail, float p_seconds);

    [[nodiscard]] Phase CurrentPhase() const { return _phase; }
    // Whole seconds the countdown shows (rounded up).
    [[nodiscard]] int SecondsLeft() const;
    // Both close buttons: the player closes the video (the report goes out in this frame's LateUpdate).
    void Close();

    engine::Ref<engine::UIButton> m_closeCorner;  // always there
    engine::Ref<engine::UIButton> m_closeMain;    // shown once the reward is in
    engine::Ref<engine::UILabel> m_countdown;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Build();
    void Animate();
    void Finish();

    std::shared_ptr<LocalVideoLink> _link;
    bool _fail;
    float _seconds;
    float _elapsed = 0;
    Phase _phase = Phase::Playing;
    bool _closeAsked = false;
    int _scene = 0;
    int _shownSeconds = -1;

    engine::Ref<engine::UIRect> _dog, _dogShadow, _bone, _fill, _sun;
    engine::Ref<engine::UIImage> _sky;
};

}  // namespace Tarvo
