// PlayerAI: the brain of a computer-driven dog. Once per frame it decides where the dog wants to
// go and writes that heading into the dog's PlayerInput, as the joystick does for the user's dog;
// the same movement code then moves it. It never digs itself: the detector digs once the dog is
// close to a treasure it faces, so the brain's job is to bring it there.
//
// Terms of a frame, blended in this order: the wall term and the obstacle term (both smoothed,
// with priority), then wander, the goal (hovering around a sensed spot, or following a sniffing
// rival in view) and the hint, which share what the first two leave. The profile's difficulty
// coefficient (0..1) tightens the hovering circle (16 to 10 units) and shortens the search before a
// hint (20 to 10 seconds).
//
// Runs after the dog's PlayerDetector in the frame (it is added later), so it reads this frame's
// detection. Needs a sibling PlayerAISteering; without one it writes a zero heading.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "game/ai/PlayerAISteering.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class PlayerAI : public PlayerBase {
public:
    static constexpr float kStayTime = 5.0f;         // seconds of hovering around a sensed spot
    static constexpr float kGoAwayTime = 1.5f;       // seconds of ignoring a sensed treasure afterwards
    static constexpr float kHintRadius = 20.0f;      // a hint pulls the dog to within this of the treasure
    static constexpr float kSmoothing = 4.0f;        // per second, for the smoothed terms
    static constexpr float kUnstickAfter = 0.75f;    // seconds without progress before an escape
    static constexpr float kUnstickDistance = 1.0f;  // world units that count as progress
    static constexpr float kEscapeTime = 1.5f;       // seconds of an escape
    static constexpr float kEscapeReach = 2.5f;      // world units around the dog that hem it in

    // View box: x is its half-width, z its reach toward -z; it reaches 3 * z toward +z. Aligned
    // with the world axes, not with the dog's heading.
    engine::Vec3 m_seekRange{12, 0, 14};

    // Whether p_position lies in the view box around this dog.
    [[nodiscard]] bool InRange(engine::Vec3 p_position) const;
    // The nearest other dog that is sniffing something (its detector has a treasure in range) and
    // lies in the view box; ties keep the earlier dog of Player::AllActivePlayers. Null when none.
    [[nodiscard]] Player* ClosestPlayerNear() const;

    // Hovering circle and hint wait for a difficulty coefficient (clamped to 0..1).
    [[nodiscard]] static float HoverRadius(float p_coef);
    [[nodiscard]] static float HintDelay(float p_coef);  // seconds

    // State, read-only (tests, the debug view).
    [[nodiscard]] bool NearSpot() const { return _nearSpot; }
    [[nodiscard]] engine::Vec3 PositionSpot() const { return _positionSpot; }
    [[nodiscard]] bool ResearchHelp() const { return _researchHelp; }
    [[nodiscard]] float StayTime() const { return _stayTime; }
    [[nodiscard]] float GoAwayTime() const { return _goAwayTime; }
    [[nodiscard]] float ResearchTime() const { return _researchTime; }
    [[nodiscard]] engine::Vec3 Dir() const { return _dir; }
    [[nodiscard]] engine::Vec3 WallTerm() const { return _stayInLevelBoundary; }
    [[nodiscard]] engine::Vec3 ObstacleTerm() const { return _obstacleAvoidance; }
    [[nodiscard]] engine::Vec3 GoalTerm() const { return _goalResult; }
    [[nodiscard]] engine::Vec3 WanderTerm() const { return _wanderResult; }
    [[nodiscard]] engine::Vec3 ResearchTerm() const { return _research; }

protected:
    void Start() override;
    void Update() override;

private:
    PlayerAISteering* Steering() const { return Sibling(_steering); }

    mutable engine::Ref<PlayerAISteering> _steering;
    // One frame of the decision, with the frame time in seconds.
    void Think(float p_dt);
    void UpdateGoal(PlayerAISteering& p_steering, float p_dt, float p_coef);
    // Where to hover when the detector starts sensing: its recorded treasure when one is in the
    // cone this frame, else the nearest buried treasure within its range.
    [[nodiscard]] engine::Vec3 SpotToHover() const;
    void GiveHint();
    // The terms can balance out in front of a decoration or along the fence, so that the dog
    // turns on the spot or leans on it. After kUnstickAfter seconds of wanting to move without
    // leaving a circle of kUnstickDistance, the dog heads away from what hems it in, toward the
    // middle, for kEscapeTime seconds, then thinks afresh.
    void Unstick(float p_dt);

    float _goAwayTime = 0;  // seconds left ignoring a sensed treasure
    float _stayTime = 0;    // seconds left hovering around the current spot
    engine::Vec3 _wanderResult;
    engine::Vec3 _stayInLevelBoundary;
    engine::Vec3 _goalResult;
    engine::Vec3 _obstacleAvoidance;
    engine::Vec3 _research;
    engine::Vec3 _dir;
    engine::Vec3 _input;      // x = _dir.x, y = _dir.z
    float _researchTime = 0;  // seconds searching since the dog last started hovering
    bool _nearSpot = false;
    engine::Vec3 _positionSpot;
    bool _researchHelp = false;
    std::vector<engine::Vec3> _walls;
    std::vector<Obstacle> _nearby;  // scratch, reused every frame
    engine::Vec3 _progressAnchor;   // where the dog last made progress
    float _progressTime = 0;        // seconds since, while wanting to move
    float _escapeTime = 0;          // seconds left of an escape
    engine::Vec3 _escapeDir;
};

}  // namespace Tarvo
