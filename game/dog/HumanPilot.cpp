#include "game/dog/HumanPilot.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/MatchInfo.h"
#include "game/dog/PlayerDetector.h"

namespace Tarvo {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kFlickRate = 540.0f * kDeg;  // radians per second: a finger swung round to the arrow
constexpr float kWatchSeconds = 1.5f;
constexpr float kStuckDistance = 0.4f;
constexpr float kSidestepSeconds = 0.8f;

float Wrap(float p_angle) {
    return std::remainder(p_angle, 2.0f * kPi);
}

}  // namespace

HumanPilot::Style HumanPilot::StyleOf(PilotSkill p_skill) {
    switch (p_skill) {
        case PilotSkill::Skilled:
            return {0.15f, 8.0f, 130.0f, 1.6f};
        case PilotSkill::Casual:
        case PilotSkill::Expert:
            break;
    }
    return {0.25f, 16.0f, 100.0f, 1.2f};
}

engine::Vec2 HumanPilot::Heading() const {
    const float a = _angle + _noise;
    return {std::cos(a), std::sin(a)};
}

float HumanPilot::Uniform() {
    // splitmix64: small, fast and good enough for a finger.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float HumanPilot::Normal() {
    // Irwin-Hall: the sum of four uniforms, centred and scaled to a spread of 1.
    return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0f) * 1.7320508f;
}

void HumanPilot::Start() {
    _style = StyleOf(m_skill);
    // Each scene of a run gets its own stretch of the stream.
    _random = (static_cast<uint64_t>(m_seed) << 32) ^
              static_cast<uint64_t>(static_cast<uint32_t>(gameObject().world().SceneLoadCount())) ^
              0x5DEECE66Dull;
    _angle = Uniform() * 2.0f * kPi;
    _roamTurn = (Uniform() < 0.5f ? -1.0f : 1.0f) * (0.3f + 0.6f * Uniform());
    _watchFrom = transform().Position();
}

const HumanPilot::Seen& HumanPilot::Delayed(float p_now) const {
    // The newest frame at least a reaction old; before there is one, the oldest kept.
    const int n = static_cast<int>(_seen.size());
    const Seen* oldest = &_seen[static_cast<size_t>(_next)];
    for (int k = 1; k <= n; ++k) {
        const Seen& s = _seen[static_cast<size_t>((_next - k + n) % n)];
        if (s.time < 0) break;
        oldest = &s;
        if (p_now - s.time >= _style.reaction) return s;
    }
    return *oldest;
}

void HumanPilot::TurnTowards(float p_angle, float p_maxStep) {
    const float diff = Wrap(p_angle - _angle);
    _angle += std::fabs(diff) <= p_maxStep ? diff : std::copysign(p_maxStep, diff);
}

void HumanPilot::Roam(float p_dt, engine::Vec3 p_pos) {
    _roamTimer += p_dt;
    if (_roamTimer > 3.0f) {
        _roamTimer = 0;
        _roamTurn = (Uniform() < 0.5f ? -1.0f : 1.0f) * (0.3f + 0.6f * Uniform());
    }
    _angle += _roamTurn * p_dt;
    if (MatchInfo::Exists()) {
        const float limit = MatchInfo::AreaSize() - MatchInfo::Offset() - 1.5f;
        if (std::fabs(p_pos.x) > limit || std::fabs(p_pos.z) > limit)
            TurnTowards(std::atan2(-p_pos.z, -p_pos.x), 200.0f * kDeg * p_dt);
    }
}

void HumanPilot::Update() {
    const float dt = engine::Time::DeltaTime();
    _now += dt;
    const engine::Vec3 pos = transform().Position();
    PlayerDetector* nose = m_playerDetector();

    Seen& now = _seen[static_cast<size_t>(_next)];
    now.time = _now;
    now.level = nose ? nose->NearType() : 0;
    now.away = nose && nose->FacingAway();
    if (now.away) {
        const engine::Vec3 to = nose->AwayPos() - pos;
        now.awayAngle = std::atan2(to.z, to.x);
    }
    _next = (_next + 1) % static_cast<int>(_seen.size());

    const bool playing = MatchInfo::State() == GameState::Started;
    if (playing && !(nose && nose->Dig() > 0)) {
        const Seen& seen = Delayed(_now);
        _sinceReverse += dt;
        if (seen.away) {
            TurnTowards(seen.awayAngle, kFlickRate * dt);
            _tracking = true;
            _lostFor = 0;
        } else if (seen.level > 0 || _tracking) {
            if (seen.level > _best) _best = seen.level;
            // Weaker rings than a moment ago: the nose swung past the treasure, swing back.
            if (seen.level < _best && _sinceReverse > _style.reaction + 0.15f) {
                _scanSign = -_scanSign;
                _sinceReverse = 0;
                _best = seen.level;
            }
            _lostFor = seen.level > 0 ? 0 : _lostFor + dt;
            _tracking = seen.level > 0 || _lostFor < _style.lostSeconds;
            if (!_tracking) _best = 0;
            // The stronger the scent, the smaller the swing: close in on it.
            const float slow = seen.level >= 3 ? 0.35f : seen.level == 2 ? 0.65f : 1.0f;
            _angle += _scanSign * _style.scanRate * kDeg * slow * dt;
        } else {
            Roam(dt, pos);
        }
        _angle = Wrap(_angle);
    }

    // The finger drifts: a new offset now and then, eased into.
    _noiseTimer -= dt;
    if (_noiseTimer <= 0) {
        _noiseTimer = 0.3f + 0.2f * Uniform();
        _noiseTarget = Normal() * _style.aimNoise * kDeg;
    }
    _noise += (_noiseTarget - _noise) * std::fmin(1.0f, dt * 6.0f);

    // Stuck against a rock or the fence while it wants to go somewhere: step aside for a moment.
    const bool moving = playing && !(nose && nose->Dig() > 0);
    _watch += dt;
    if (!moving) {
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
    engine::Vec2 heading = Heading();
    if (_sidestep > 0) {
        _sidestep -= dt;
        heading = {-heading.y * _side, heading.x * _side};
    }
    engine::Input::SetGamepadConnected(true);
    engine::Input::SetGamepadStick(heading);
}

}  // namespace Tarvo
