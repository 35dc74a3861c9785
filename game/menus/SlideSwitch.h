// The one on/off switch of every screen: a pill track that is a button and a round knob that
// slides to the state's side (on: right), so the state reads without its colour. A switch may
// carry a word on the side the knob leaves free ("On", "Off"); whoever owns the state writes it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"

namespace Tarvo {

// The state changes on the tap itself (so a choice is never lost to a half-run animation); the
// knob and the track colour follow over 1 / m_speed seconds.
class SlideSwitch final : public engine::Component {
public:
    engine::Ref<engine::UIButton> m_track;
    engine::Ref<engine::UIRect> m_knob;
    engine::Color m_onColor = engine::Color::White();
    engine::Color m_offColor = engine::Color::White();
    // The knob's centre when on, from the track's centre, as a fraction of the track's width
    // (-m_travel when off); the knob keeps its share of the track however big that is drawn.
    float m_travel = 0;
    float m_speed = 5;    // progress per second
    bool m_isOn = false;  // designer-set initial state (the store's choices overwrite theirs)
    std::function<void(bool)> m_onChanged;  // run after every tap with the new state

    [[nodiscard]] bool IsOn() const { return m_isOn; }
    // Sets the state and puts the knob and colour there at once; m_onChanged is not run.
    void Set(bool p_on);
    void Flip();

protected:
    void Awake() override;
    void Update() override;

private:
    void ApplyLook(float p_progress);
    void PutWord();
    float _progress = 1;  // of the running slide, 0..1; 1: at rest
};

// A switch, off, as a laid-out box of its own size under p_parent (a row of a laid-out screen);
// the track is p_name and a tap flips it. With p_word, its "Label" starts with that text.
SlideSwitch& BuildSlideSwitch(engine::GameObject& p_parent, const std::string& p_name,
                              const std::string& p_word = {});

}  // namespace Tarvo
