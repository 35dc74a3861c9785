// Tweens for the interface: an easing curve applied to a value running from one number to another
// over a time, and a component that runs any number of them on its object, each writing its value
// through a setter every frame. Tweens run on unscaled time, so menus animate while a match is
// paused.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// The eased fraction for t in 0..1 (clamped); 0 at 0 and 1 at 1 for every curve. OutBack overshoots
// above 1 on the way (about 10 %).
[[nodiscard]] float Evaluate(Ease p_ease, float p_t);

struct Tween {
    float from = 0, to = 1;
    float duration = 0.25f;  // seconds; 0 or less jumps to the end at the first Advance
    Ease ease = Ease::OutQuad;
    float elapsed = 0;  // seconds

    // Moves on by p_dt seconds and returns the value there.
    float Advance(float p_dt);
    [[nodiscard]] float Value() const;
    [[nodiscard]] bool Done() const { return elapsed >= duration; }
};

class Tweener : public Component {
public:
    using Apply = std::function<void(float)>;
    // Starts a tween under p_id (replacing a running one with that id, which then never finishes):
    // p_apply gets the start value at once, then the eased value each frame, and the end value on
    // the last; p_onDone runs after that.
    void Play(int p_id, Tween p_tween, Apply p_apply, std::function<void()> p_onDone = {});
    void Stop(int p_id);
    [[nodiscard]] bool Running(int p_id) const;
    [[nodiscard]] bool AnyRunning() const { return !_running.empty(); }
    // Advances every tween by p_dt (Update does this with the unscaled frame time).
    void Tick(float p_dt);

protected:
    void Update() override;

private:
    struct Entry {
        int id;
        Tween tween;
        Apply apply;
        std::function<void()> onDone;
        bool stopped = false;
    };
    std::vector<Entry> _running;
    std::vector<Entry>* _ticking = nullptr;  // the tweens a Tick is walking
};

}  // namespace engine
