// Esc pauses and resumes the match: game time stops (timeScale 0) while input and the view keep
// running, so the same key brings the game back. The music pauses with it and effects hush.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class PauseControl : public engine::Component {
public:
    [[nodiscard]] bool IsPaused() const { return _paused; }
    void SetPaused(bool p_paused);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool _paused = false;
};

}  // namespace Tarvo
