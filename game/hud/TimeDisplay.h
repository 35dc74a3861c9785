// TimeDisplay: the match clock. It shows the whole seconds left (rounded to the nearest, a half to
// the even neighbour), swaps to the finish sign once that reaches 0, and pulses as the clock
// passes 5.5, 4.5, ... 0.5 seconds: six beats over the last seconds, each with a tick (the last one
// rings). The tutorial has no clock.
//
// Every reference is optional. The pulse is an animator state played from its start; whoever
// draws it (a tween on the label) reads that state.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class TimeDisplay : public engine::Component {
public:
    static constexpr const char* kPulseState = "Pulse";

    engine::Ref<engine::GameObject> m_background;
    engine::Ref<engine::GameObject> m_icon;
    engine::Ref<engine::UILabel> m_time;
    engine::Ref<engine::Animator> m_animation;  // the pulse
    engine::Ref<engine::GameObject> m_finish;   // shown once the time is up

    [[nodiscard]] float Threshold() const { return _threshold; }  // seconds

protected:
    void Start() override;
    // After every Update, so the clock shows the time the controller counted down this frame.
    void LateUpdate() override;

private:
    static void SetShown(engine::GameObject* p_object, bool p_shown);

    float _threshold = 5.5f;  // seconds: the next pulse plays when the time left drops below it
    int _shown = 0;           // the seconds the label shows
    bool _labelSet = false;   // the label has been written at least once
};

}  // namespace Tarvo
