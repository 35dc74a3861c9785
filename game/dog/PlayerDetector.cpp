/*
 * Runs one sensing pass a frame while the match is started. The pass walks the shared treasure
 * list, tests distance and then angle, and leaves the outcome in fields that the dog's other
 * components read. Within the walk a treasure may be dug up, which picks its type, scores it and
 * publishes the event, or it sets the radar level and drives the user's pulse. ShowSensed comes
 * last because it compares the new result with the previous frame's.
 */
#include "game/dog/PlayerDetector.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/core/MatchInfo.h"
#include "game/core/Utils.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerMove.h"
#include "game/dog/PlayerSound.h"
#include "game/dog/Ranking.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

void PlayerDetector::Update() {
    if (!MatchInfo::IsGameStarted()) return;
    float dt = engine::Time::DeltaTime();
    Detect(dt);
    // Counted down after Detect, so a dig begun this frame already loses this frame's time. It may
    // end slightly below 0, so test it with > 0.
    if (_dig > 0) _dig -= dt;
}

engine::Vec3 PlayerDetector::NosePosition() const {
    engine::GameObject* nose = m_detector.Get();
    return nose ? nose->transform().Position() : transform().Position();
}

// Uses the part that PlayerMove turns, since the dog's own transform need not turn with the
// heading.
engine::Vec3 PlayerDetector::Forward() const {
    if (PlayerMove* move = m_playerMove()) return move->Facing().Forward();
    return transform().Forward();
}

void PlayerDetector::Detect(float p_dt) {
    // Only the level and the flag are cleared here. _awayPos and _treasurePos keep old values, so
    // read _awayPos only while _facingAway is true.
    _nearType = 0;
    _facingAway = false;
    float awayDistance = 0;
    bool sensed = false;
    bool inRange = false;
    Player* self = m_player();
    bool isUser = self && self->IsUser();

    const TreasureController* radar = TreasureController::Instance();
    // When this block is skipped, sensed stays false and ShowSensed still runs, which clears the
    // indicator and ends the user's sniffing.
    if (!MatchInfo::IsGameOver() && radar) {
        const float dMax = radar->m_detectorMaxDistance;
        const float dMid = radar->m_detectorMidDistance;
        const float dMin = radar->m_detectorMinDistance;
        const float dDig = radar->m_digDistance;
        const float aMax = radar->m_detectorMaxAngle;
        const float aMid = radar->m_detectorMidAngle;
        const float aMin = radar->m_detectorMinAngle;
        const int matchCount = Game::User().m_gameCount;
        const engine::Vec3 nose = NosePosition();
        // The heading only matters for a treasure within range, which most frames have none of.
        engine::Vec3 forward;
        bool hasForward = false;

        // From the last index down, so a dig (which removes its entry) never disturbs the walk.
        const auto& treasures = TreasureController::List();
        // The index is signed so that the loop can end at -1, which is also where it starts for an
        // empty list.
        for (int i = static_cast<int>(treasures.size()) - 1; i >= 0; --i) {
            engine::GameObject* treasure = treasures[static_cast<size_t>(i)].Get();
            if (!treasure) continue;
            engine::Vec3 pos = treasure->transform().Position();
            // Most treasures are out of range along x or z alone, and then so is the distance (a
            // float's square root of its square is itself): no square root for those.
            if (std::fabs(pos.x - nose.x) >= dMax || std::fabs(pos.z - nose.z) >= dMax) continue;
            float d = engine::Vec3::Distance(nose, pos);
            if (d >= dMax) continue;
            if (!hasForward) {
                forward = Forward(), hasForward = true;
                _maxAngle.Set(aMax), _midAngle.Set(aMid), _minAngle.Set(aMin);
            }
            // Compared with the cone's limits; the angle itself is worked out only near one.
            engine::AngleBetween a(forward, pos - nose);
            inRange = true;
            if (a.AtLeast(_maxAngle)) {
                if (d < dDig && (!_facingAway || d < awayDistance)) {
                    _facingAway = true;
                    awayDistance = d;
                    _awayPos = pos;
                }
                continue;
            }
            // Overwritten by each treasure inside the cone, so the lowest index wins, not the
            // nearest; the level below follows the same rule.
            _treasurePos = pos;

            bool mayDig = isUser || matchCount >= 2 || Ranking::DiffFirst(self) >= 2;
            if (d < dDig && mayDig) {
                DigUp(i, forward, self);
                sensed = true;
                inRange = true;
                continue;
            }

            // Both distance and angle must pass for a level. If dMin were 4 and dMid 8, a treasure
            // at 3 but outside the narrowest cone would fall to 2 if inside the middle one,
            // otherwise to 1.
            int level = (d < dMin && a.Below(_minAngle)) ? 3 : (d < dMid && a.Below(_midAngle)) ? 2 : 1;
            _nearType = level;
            if (isUser) Pulse(level, d / dMax, p_dt);
            sensed = true;
        }
    }

    _nearDistance = inRange;
    ShowSensed(sensed, isUser);
}

void PlayerDetector::DigUp(int p_index, const engine::Vec3& p_forward, Player* p_self) {
    _dig = kDigTime;
    TreasureType type = ChooseType();
    _score += type == TreasureType::GoldBone ? 3 : 1;
    ++_digCount;
    if (auto* sound = GetComponent<PlayerSound>()) sound->Dig();
    _lastDigTS = Utils::Timestamp();
    // The hole lies 3 units ahead of the dog's own position, not at the treasure's.
    engine::Vec3 hole = transform().Position() + p_forward * 3.0f;
    TreasureController::Find(p_index, hole, type);
    NotificationSystem::Publish(CollectEvent(p_self, hole));
}

void PlayerDetector::Pulse(int p_level, float p_reach, float p_dt) {
    float period = TreasureController::DetectorFrequency().Evaluate(p_reach);
    // A period of 0 or less would divide by zero: pulse at once instead.
    if (period <= 0) {
        _detectorTime = 1.0f;
    } else {
        // Adds up fractions of a period, so progress survives a change of period as the distance
        // changes. With a period of 0.5 and frames of 0.02 s, each adds 0.04, about 25 frames a
        // pulse.
        _detectorTime += p_dt / period;
    }
    if (_detectorTime >= 1.0f) {
        _detectorTime = 0;
        VibrationSystem::Vibrate(VibrationSystem::ForRadarLevel(p_level));
        if (onPulse) onPulse(p_level);
    }
}

void PlayerDetector::ShowSensed(bool p_sensed, bool p_isUser) {
    if (engine::Animator* indicator = m_radarIndicator.Get()) indicator->SetInteger("Radar", _nearType);
    // Acts only when sensing starts or stops; a change of level in between does not restart the
    // sniff. _near must therefore be updated after this test.
    if (p_sensed != _near && p_isUser) {
        if (auto* sound = GetComponent<PlayerSound>()) sound->DogSmelling(_nearType);
        if (onSmelling) onSmelling(_nearType);
    }
    _near = p_sensed;
}

TreasureType PlayerDetector::ChooseType() {
    UserData& user = Game::User();
    if (user.m_gameCount < 2) return TreasureType::Bone;
    Player* self = m_player();
    bool isUser = self && self->IsUser();
    if (isUser) {
        if (!user.m_giftFound && user.m_gameWithoutGift >= 1) {
            int v = engine::Random::Range(0, 100);
            // The bound grows with the count: at 3, draws up to 18 pass. Setting the flag then
            // blocks further gifts for as long as it stays set.
            if (v <= 6 * user.m_gameWithoutGift &&
                user.RewardAvailable() + user.m_level - GameData::LevelMax > 0) {
                user.m_giftFound = true;
                return TreasureType::Gift;
            }
        }
    } else if (engine::Random::Range(0, 10) == 0) {
        return TreasureType::Gift;
    }
    float r = engine::Random::Range(0.0f, 1.0f);
    const GameData& data = Game::Data();
    const engine::Curve& curve = isUser ? data.m_goldBonePercentUser : data.m_goldBonePercentOpponent;
    // A curve value of 0.25 makes a draw of 0.2 a gold bone and 0.6 a plain one; at 0 or below,
    // gold cannot come up.
    return r < curve.Evaluate(static_cast<float>(Ranking::DiffFirst(self))) ? TreasureType::GoldBone
                                                                            : TreasureType::Bone;
}

}  // namespace Tarvo
