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
            float limit = MatchInfo::AreaSize() - MatchInfo::Offset() - 1.0f;
            if (std::fabs(pos.x) > limit || std::fabs(pos.z) > limit)
                want = engine::Vec2{-pos.x, -pos.z}.Normalized();
        }
    }
    if (want.SqrMagnitude() > 0) _heading = want.Normalized();

    // Eight-way keys would lose precision: hold the stick instead.
    engine::Input::SetGamepadConnected(true);
    engine::Input::SetGamepadStick(_heading);
}

}  // namespace Tarvo
