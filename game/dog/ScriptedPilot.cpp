/*
 * Chooses a heading each frame and feeds it to the engine as a gamepad stick. The heading is the
 * direct line to a sensed treasure or else a slow sweep; a watch over the distance covered can
 * then replace it with a quarter turn for a while. The result is kept in _heading, from which the
 * next sweep step goes on.
 */
#include "game/dog/ScriptedPilot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/MatchInfo.h"
#include "game/dog/PlayerDetector.h"

namespace Tarvo {

void ScriptedPilot::Start() {
    float a = engine::Random::Range(0.0f, 6.2831853f);
    _heading = {std::cos(a), std::sin(a)};
}

void ScriptedPilot::Update() {
    float dt = engine::Time::DeltaTime();
    engine::Vec3 pos = transform().Position();
    engine::Vec2 want = _heading;
    PlayerDetector* nose = m_playerDetector();
    if (nose && nose->Near()) {
        engine::Vec3 to = nose->TreasurePos() - pos;
        want = engine::Vec2{to.x, to.z}.Normalized();
    } else {
        // Sweep: rotate the heading slowly, flipping the sense now and then.
        _timer += dt;
        if (_timer > 3.0f) {
            _timer = 0;
            _turn = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        }
        float a = 0.9f * _turn * dt;
        want = {_heading.x * std::cos(a) - _heading.y * std::sin(a),
                _heading.x * std::sin(a) + _heading.y * std::cos(a)};
        if (MatchInfo::Exists()) {
            // Beyond this limit on either axis the sweep gives way to the straight line back to
            // the origin.
            float limit = MatchInfo::AreaSize() - MatchInfo::Offset() - 1.0f;
            if (std::fabs(pos.x) > limit || std::fabs(pos.z) > limit)
                want = engine::Vec2{-pos.x, -pos.z}.Normalized();
        }
    }
    // Only a dog heading for a treasure is watched; standing by choice (digging) is no stay.
    const bool heading =
        MatchInfo::State() == GameState::Started && nose && nose->Near() && !(nose->Dig() > 0);
    _watch += dt;
    if (!heading) {
        _watch = 0;
        _watchFrom = pos;
    } else if (_watch >= kWatchSeconds) {
        if (engine::Vec3::Distance(pos, _watchFrom) < kStuckDistance && _sidestep <= 0) {
            _sidestep = kSidestepSeconds;
            _side = -_side;
        }
        _watch = 0;
        _watchFrom = pos;
    }
    if (_sidestep > 0) {
        _sidestep -= dt;
        // _side was flipped when the sidestep began, so the first one has -1 and turns a want of
        // (0, 1) into (1, 0), the next into (-1, 0).
        want = engine::Vec2{-want.y * _side, want.x * _side};
    }
    // A zero want, as when the dog stands right on the treasure, keeps the last heading.
    if (want.SqrMagnitude() > 0) _heading = want.Normalized();

    // Eight-way keys would lose precision: hold the stick instead.
    engine::Input::SetGamepadConnected(true);
    engine::Input::SetGamepadStick(_heading);
}

}  // namespace Tarvo
