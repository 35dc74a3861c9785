/*
 * Turns what a dog senses into one heading per frame. Start lays out the arena's corners, then
 * Update hands the frame time to Think, which refreshes the smoothed wall and obstacle terms, lets
 * UpdateGoal choose between hovering, following a rival and searching, and blends the results.
 * Unstick comes last because it may replace the blend. Hovering and hints share _positionSpot,
 * with _nearSpot and _researchHelp telling which of them owns it, and Unstick reuses the obstacles
 * that Think gathered in _nearby.
 */
#include "game/ai/PlayerAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/MatchInfo.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/dog/PlayerInput.h"
#include "game/progression/Game.h"
#include "game/treasure/TreasureController.h"

namespace Tarvo {

using engine::Vec3;

// Linear in the coefficient: 0.5 gives a circle of 13 units.
float PlayerAI::HoverRadius(float p_coef) {
    return engine::Lerp(16.0f, 10.0f, p_coef);
}

float PlayerAI::HintDelay(float p_coef) {
    return engine::Lerp(20.0f, 10.0f, p_coef);
}

void PlayerAI::Start() {
    _walls.clear();
    if (!MatchInfo::Exists()) return;  // no arena, no walls to keep off
    const float s = MatchInfo::AreaSize();
    // The corners go around the square in order, since AvoidWalls joins each to the next and the
    // last to the first; swapping two neighbours would put walls across the diagonals.
    _walls = {{-s, 0, s}, {-s, 0, -s}, {s, 0, -s}, {s, 0, s}};
    _nearby.reserve(16);
}

bool PlayerAI::InRange(Vec3 p_position) const {
    // Height is ignored. With the default range, a dog at the origin sees x from -12 to 12
    // inclusive and z strictly between -14 and 42.
    const Vec3 q = transform().Position();
    return std::fabs(p_position.x - q.x) <= m_seekRange.x && q.z - m_seekRange.z < p_position.z &&
           p_position.z < q.z + 3.0f * m_seekRange.z;
}

Player* PlayerAI::ClosestPlayerNear() const {
    const Player* self = m_player();
    const Vec3 position = transform().Position();
    Player* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : Player::AllActivePlayers) {
        Player* other = ref.Get();
        if (!other || other == self) continue;
        const PlayerDetector* nose = other->m_playerDetector();
        if (!nose || !nose->NearDistance()) continue;
        Vec3 where = other->transform().Position();
        float d = Vec3::Distance(where, position);
        if (d < best && InRange(where)) {
            best = d;
            closest = other;
        }
    }
    return closest;
}

void PlayerAI::Update() {
    Think(engine::Time::DeltaTime());
}

void PlayerAI::Think(float p_dt) {
    // Cleared first, so that before the match starts, or without steering, a zero heading is still
    // written below and the dog does not keep its last one.
    _dir = {};
    PlayerAISteering* steering = Steering();
    if (MatchInfo::IsGameStarted() && steering) {
        const float coef = std::clamp(Game::User().m_coefDifficulty, 0.0f, 1.0f);
        const float k = p_dt * kSmoothing;  // Lerp clamps it, so a long frame jumps to the target

        _stayInLevelBoundary = Vec3::Lerp(_stayInLevelBoundary, steering->AvoidWalls(_walls).Normalized(), k);
        steering->NearbyObstaclesCached(steering->m_avoidanceRange, _nearby);
        // Negated: the dog backs off from what lies in its path.
        _obstacleAvoidance = Vec3::Lerp(_obstacleAvoidance, -steering->ObstacleAvoidance(_nearby), k);

        // Must precede the blend, which reads the goal, the spot and the hint flag set here.
        UpdateGoal(*steering, p_dt, coef);
        if (_goAwayTime > 0) _goAwayTime -= p_dt;

        // The wall and obstacle terms come first; the others share what they leave.
        const float w =
            std::max(0.0f, 1.0f - _stayInLevelBoundary.Magnitude() - _obstacleAvoidance.Magnitude());
        // With a wall term of length 0.5 and an obstacle term of 0.3, w is 0.2; once the two
        // lengths reach 1 together, wander, goal and hint drop out.
        _wanderResult = steering->Wander().Normalized() * w;
        _research =
            _researchHelp ? steering->StayInArea(_positionSpot, kHintRadius).Normalized() * w : Vec3{};
        _dir = _stayInLevelBoundary;
        _dir += _obstacleAvoidance;
        _dir += _wanderResult;
        // Not normalized, unlike wander and the hint: 5 units outside the hovering circle the goal
        // weighs 5 * w and outvotes wander's 1 * w.
        _dir += _goalResult * w;
        _dir += _research;
        _dir = _dir.Normalized();
        Unstick(p_dt);
    }
    _input = {_dir.x, _dir.z, _input.z};
    if (PlayerInput* input = m_playerInput()) input->SetDirection({_dir.x, _dir.z});
}

void PlayerAI::Unstick(float p_dt) {
    const Vec3 here = transform().Position();
    const PlayerDetector* nose = m_playerDetector();
    const bool digging = nose && nose->Dig() > 0;
    const bool wants = MatchInfo::State() == GameState::Started && !digging && _dir.SqrMagnitude() > 0;
    // Standing still on purpose, digging or covering ground restarts the clock, so only a dog that
    // wants to move and stays near its anchor counts as stuck.
    if (!wants || Vec3::Distance(here, _progressAnchor) > kUnstickDistance) {
        _progressAnchor = here;
        _progressTime = 0;
    } else {
        _progressTime += p_dt;
    }
    if (_escapeTime > 0) {
        _escapeTime -= p_dt;
        // An escape that makes no headway either is blocked too: turn it a quarter.
        if (_progressTime >= kUnstickAfter) {
            // Maps (x, z) to (z, -x): an escape toward +z turns to +x. The escape's remaining time
            // is not extended.
            _escapeDir = Vec3{_escapeDir.z, 0, -_escapeDir.x};
            _progressTime = 0;
        }
        _dir = (_escapeDir + _stayInLevelBoundary).Normalized();
        return;
    }
    if (_progressTime < kUnstickAfter) return;

    // Away from whatever hems the dog in; with nothing around, toward the open middle.
    Vec3 away;
    for (const Obstacle& o : _nearby) {
        Vec3 off = here - o.m_position;
        off.y = 0;
        // Measured to the obstacle's edge: a centre 3 units away with size 1 leaves a gap of 2 and
        // a push of 0.5. Closer things push harder, and an overlap makes the gap negative and the
        // push stronger still.
        float gap = off.Magnitude() - o.m_size;
        if (gap < kEscapeReach) away += off.Normalized() * (kEscapeReach - gap);
    }
    for (const auto& ref : Player::AllActivePlayers) {
        const Player* other = ref.Get();
        if (!other || other == m_player()) continue;
        Vec3 off = here - other->transform().Position();
        off.y = 0;
        float gap = off.Magnitude();
        if (gap < kEscapeReach) away += off.Normalized() * (kEscapeReach - gap);
    }
    _escapeDir = away.Normalized();
    if (_escapeDir.SqrMagnitude() == 0) _escapeDir = Vec3{-here.x, 0, -here.z}.Normalized();
    // Reached when the pushes cancel out or are absent and the dog stands at the origin; the
    // escape still needs some direction.
    if (_escapeDir.SqrMagnitude() == 0) _escapeDir = Vec3::Forward();
    _escapeTime = kEscapeTime;
    _progressTime = 0;
    _dir = (_escapeDir + _stayInLevelBoundary).Normalized();
}

void PlayerAI::UpdateGoal(PlayerAISteering& p_steering, float p_dt, float p_coef) {
    const PlayerDetector* nose = m_playerDetector();
    // While _goAwayTime runs, a sensed treasure is treated as absent, so the code below clears
    // _nearSpot and the next hover picks a new spot with a full stay.
    if (nose && nose->NearDistance() && _goAwayTime <= 0) {
        if (!_nearSpot) {
            _researchHelp = false;
            _stayTime = kStayTime;
            _researchTime = 0;
            _nearSpot = true;
            _positionSpot = SpotToHover();
        }
        _stayTime -= p_dt;
        if (_stayTime <= 0) _goAwayTime = kGoAwayTime;
        // Unsmoothed: nothing inside the circle, a pull as long as the overshoot outside it.
        _goalResult = p_steering.StayInArea(_positionSpot, HoverRadius(p_coef));
        return;
    }

    _nearSpot = false;
    if (Player* rival = ClosestPlayerNear()) {
        // A rival in view ends the ignoring early, so the dog can hover again from the next frame.
        _goAwayTime = 0;
        _goalResult =
            Vec3::Lerp(_goalResult, p_steering.Seek(rival->transform().Position(), 0), p_dt * kSmoothing);
        return;
    }
    _goalResult = {};
    // Following a rival returns above and only pauses this count; starting to hover resets it.
    _researchTime += p_dt;
    if (_researchTime > HintDelay(p_coef) && !_researchHelp) GiveHint();
}

Vec3 PlayerAI::SpotToHover() const {
    const PlayerDetector* nose = m_playerDetector();
    if (!nose) return _positionSpot;
    // The detector records a position only for a treasure inside its cone; in range but off the
    // cone, its record is an older treasure's (or zero), so find the one it is smelling.
    if (nose->Near() || !TreasureController::Instance()) return nose->TreasurePos();
    const engine::GameObject* noseObject = nose->m_detector.Get();
    const Vec3 from = noseObject ? noseObject->transform().Position() : transform().Position();
    const float range = TreasureController::DetectorMaxDistance();
    const engine::GameObject* nearest = nullptr;
    // Starting at the range with a strict comparison leaves out treasures at or beyond it; if none
    // qualifies, the detector's record is used.
    float best = range;
    for (const auto& ref : TreasureController::List()) {
        const engine::GameObject* treasure = ref.Get();
        if (!treasure) continue;
        float d = Vec3::Distance(from, treasure->transform().Position());
        if (d < best) {
            best = d;
            nearest = treasure;
        }
    }
    return nearest ? nearest->transform().Position() : nose->TreasurePos();
}

void PlayerAI::GiveHint() {
    const auto& list = TreasureController::List();
    // Nothing buried right now (between a dig and the next burial): try again next frame.
    if (list.empty()) return;
    const int k = engine::Random::Range(0, static_cast<int>(list.size()));
    const engine::GameObject* treasure = list[static_cast<size_t>(k)].Get();
    // _researchHelp stays false and the search time stays past the delay, so a later frame draws
    // again.
    if (!treasure) return;
    _researchHelp = true;
    _positionSpot = treasure->transform().Position();
}

}  // namespace Tarvo
