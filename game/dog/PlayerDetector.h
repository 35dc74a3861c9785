// PlayerDetector: a dog's nose. Each frame of a match it senses the buried treasures within the
// radar's range and cone (three strengths), digs up a sensed treasure closer than the dig distance,
// decides what it was, scores it and announces the find with CollectEvent.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/AngleLimit.h"
#include "engine/math/Vec.h"
#include "game/dog/PlayerBase.h"
#include "game/treasure/TreasureController.h"

namespace engine {
class Animator;
}

namespace Tarvo {

class PlayerDetector : public PlayerBase {
public:
    static constexpr float kDigTime = 1.5f;  // seconds a dig keeps the dog busy

    engine::Ref<engine::GameObject> m_detector;  // the sensing point (nose); the dog itself without one
    // Optional: its integer parameter "Radar" follows the radar level every frame (0 when nothing is
    // sensed, and from the end of the match).
    engine::Ref<engine::Animator> m_radarIndicator;

    [[nodiscard]] int LastDigTS() const { return _lastDigTS; }
    [[nodiscard]] engine::Vec3 TreasurePos() const { return _treasurePos; }
    [[nodiscard]] int Score() const { return _score; }
    [[nodiscard]] bool Near() const { return _near; }
    [[nodiscard]] bool NearDistance() const { return _nearDistance; }
    [[nodiscard]] float Dig() const { return _dig; }
    [[nodiscard]] int NearType() const { return _nearType; }
    [[nodiscard]] int DigCount() const { return _digCount; }
    // Whether, in the last detection, a treasure lay within dig distance of the nose but outside the
    // cone, so the dog stood on it without digging: it has to turn. AwayPos is where that treasure
    // lies (the nearest of them).
    [[nodiscard]] bool FacingAway() const { return _facingAway; }
    [[nodiscard]] engine::Vec3 AwayPos() const { return _awayPos; }

    // Feedback beside the dog's own sounds and the device vibration of each radar pulse: the
    // sniffing state of the user's dog (level > 0 starts, 0 stops) and its radar pulses.
    std::function<void(int p_level)> onSmelling;
    std::function<void(int p_level)> onPulse;

protected:
    void Update() override;

private:
    friend struct PlayerDetectorTestAccess;
    void Detect(float p_dt);
    // Detect's steps: dig up treasure p_index (the dog faces p_forward); the user's radar pulse at
    // p_reach, the distance as a share of the radar's range; the sensed state to the indicator and,
    // for the user's dog, its sound and listener.
    void DigUp(int p_index, const engine::Vec3& p_forward, Player* p_self);
    void Pulse(int p_level, float p_reach, float p_dt);
    void ShowSensed(bool p_sensed, bool p_isUser);
    TreasureType ChooseType();
    [[nodiscard]] engine::Vec3 NosePosition() const;
    [[nodiscard]] engine::Vec3 Forward() const;

    float _detectorTime = 0;
    bool _near = false;
    bool _nearDistance = false;
    float _dig = 0;
    int _score = 0;
    int _lastDigTS = 0;
    int _nearType = 0;
    engine::Vec3 _treasurePos;
    int _digCount = 0;
    bool _facingAway = false;
    engine::Vec3 _awayPos;
    engine::AngleLimit _maxAngle, _midAngle, _minAngle;  // the radar's cone limits
};

}  // namespace Tarvo
