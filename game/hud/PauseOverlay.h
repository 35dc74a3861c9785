// The pause card over a paused match: "Paused", Resume (also Enter, Space and Esc) and Home, and
// while the scene's PauseControl counts back in, the big 3-2-1 instead of the buttons. Home leaves
// the match for the home screen without booking it (GameController::LeaveMatch); the tutorial has
// no home screen to go to, so there the card offers Resume only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class PauseControl;

class PauseOverlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_overlay;  // the whole card, backdrop included
    engine::Ref<engine::GameObject> m_buttons;  // Resume, Home and the line under them
    engine::Ref<engine::GameObject> m_home;     // the Home button
    engine::Ref<engine::UILabel> m_countdown;   // the 3-2-1

    void Resume();
    void Home();
    // Shows what the pause state asks for now.
    void Refresh();

protected:
    void LateUpdate() override;
    void OnApplicationPause(bool p_paused) override;

private:
    PauseControl* Control();
    engine::Ref<PauseControl> _pause;
    int _searchCooldown = 0;  // frames until the next look for a PauseControl
};

// Builds the card under p_canvas (which must span the screen), hidden, with its PauseOverlay on
// p_canvas; returns the card's panel.
engine::GameObject& BuildPauseOverlay(engine::GameObject& p_canvas);

}  // namespace Tarvo
