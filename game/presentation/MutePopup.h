// The sound-and-touch popup: switches for music, effects, vibration and reduced motion, and a
// close button, on a canvas of its own over whatever is showing. Self-contained: a settings
// button opens it with MutePopup::Open(); it closes on its button or Esc and then saves the
// profile, so the choices outlive the session even if no match follows.
//
// Objects (by name): "MutePopup" (the canvas), "Switch_Music", "Switch_SFX", "Switch_Vibration",
// "Switch_Motion" and "MutePopup_Close".
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class MutePopup : public engine::Component {
public:
    // Opens the popup in the current world (once: a second call returns the open one).
    static MutePopup& Open();
    [[nodiscard]] static MutePopup* Current() { return s_current.Get(); }

    void Close();

protected:
    void Update() override;

private:
    static inline engine::Ref<MutePopup> s_current;
    engine::Ref<engine::GameObject> _close;
    bool _closing = false;
};

}  // namespace Tarvo
