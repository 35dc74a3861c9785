// Shows the "tap to play" prompt while a match waits on the home screen for the player.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class PlayPrompt : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_prompt;

protected:
    void LateUpdate() override;
};

}  // namespace Tarvo
