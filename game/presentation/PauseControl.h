// The match's pause: game time stops (timeScale 0) while input and the view keep running. Esc or a
// lost window focus pauses a running match; the pause card's Resume (or Esc, Enter, Space) counts
// 3-2-1 in real time before play goes on, so nobody is caught mid-turn. The music pauses with it
// and effects hush. A focus lost during the count goes back to the card.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class PauseControl : public engine::Component {
public:
    static constexpr float kCountdownSeconds = 3.0f;

    // Game time is stopped: the card shows or the count runs.
    [[nodiscard]] bool IsPaused() const { return _paused; }
    [[nodiscard]] bool CountingDown() const { return _countdown > 0.0f; }
    // 3, 2, 1 while the count runs; 0 otherwise.
    [[nodiscard]] int CountdownStep() const;

    // Stops or restarts game time at once (no count).
    void SetPaused(bool p_paused);
    // Pauses a running match and shows the card; nothing outside a match. During the count it
    // stops the count.
    void Pause();
    // From the card: starts the count (again a no-op while it runs).
    void Resume();

protected:
    void Update() override;
    void OnApplicationPause(bool p_paused) override;
    void OnDestroy() override;

private:
    bool _paused = false;
    float _countdown = 0.0f;  // real seconds left before play goes on; 0: not counting
};

}  // namespace Tarvo
