// StuckWatch: an observer on a computer-driven dog that counts the episodes in which the dog
// wanted to move yet stayed put - pressed against the fence or a decoration - for longer than
// kStuckSeconds. It only watches: it never steers. The headless simulation puts one on every
// opponent and reports the sum.
//
// An episode counts only when the dog, at the 2-second mark, stands within kContactReach of the
// fence line or of a solid decoration; stays elsewhere (two dogs shoving each other) are kept
// apart in OtherStays.
//
// "Wanted to move" means the match is running (Started), the dog is not digging and its input
// heading is not zero. While that holds, the dog must leave a circle of kStuckDistance around the
// point where the watch last anchored; each time it does, the anchor moves to where it is. One
// stay longer than kStuckSeconds counts once, however long it lasts.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "game/ai/PlayerAISteering.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class StuckWatch : public PlayerBase {
public:
    static constexpr float kStuckSeconds = 2.0f;   // a stay longer than this is an episode
    static constexpr float kStuckDistance = 1.0f;  // world units; a free dog covers 8 in 2 s at half speed
    static constexpr float kContactReach = 1.5f;   // world units from the dog's centre that count as touching

    [[nodiscard]] int Episodes() const { return _episodes; }
    [[nodiscard]] int OtherStays() const { return _otherStays; }

    // One observation; Update feeds it the frame's time. Exposed for tests.
    void Observe(float p_dt);
    // Whether a dog standing at p_position touches the fence or a solid decoration.
    [[nodiscard]] bool AgainstWallOrDecoration(engine::Vec3 p_position);

protected:
    void Update() override;

private:
    engine::Vec3 _anchor;
    bool _anchored = false;
    float _stay = 0;  // seconds within kStuckDistance of the anchor while wanting to move
    bool _counted = false;
    int _episodes = 0;
    int _otherStays = 0;
    std::vector<Obstacle> _near;  // scratch of the contact test, kept between frames
    std::vector<engine::Collider*> _colliders;
};

}  // namespace Tarvo
