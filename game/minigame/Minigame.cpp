/*
 * Runs the rounds of the mini-game, from loading the best score to showing the result. Start
 * dresses the dog, hooks up joystick and camera, then calls Again, which resets the round and sets
 * the state to Started. Update does nothing in any other state; while started it runs down the
 * clock, counts goals and hands over to EndRound at zero. EndRound leaves the state at GameOver
 * until Again is called.
 */
#include "game/minigame/Minigame.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/dog/FollowCamera.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerMove.h"
#include "game/dog/VirtualJoystick.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/minigame/BestScore.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {
const engine::Vec3 kDogStart{0, 0, -4};
}  // namespace

void MinigameController::Awake() {
    s_instance = this;
    MatchInfo::Register(this, this);
    Player::AllActivePlayers.clear();
}

void MinigameController::Start() {
    UserData& user = Game::User();
    if (Player* p = m_player.Get()) {
        if (const SkinSetting* skin = user.SkinSelected()) {
            p->SetNameAndSkin(0, skin, user.Name(*skin), user.GlassesSelected(*skin), user.HatSelected(*skin),
                              user.StrippingSelected(*skin));
            if (auto* display = p->GetComponent<PlayerDisplay>()) display->Refresh();
        }
        VirtualJoystick::SetPlayerInput(p->m_playerInput());
        FollowCamera::SetTarget(p->m_playerMove());
    }
    // Loaded before Again, whose Refresh writes _best into its label.
    _best = BestScore::Load();
    Again();
}

void MinigameController::Again() {
    _score = 0;
    _timeLeft = kRoundSeconds;
    // No real second matches -1, since the clock stops at 0, so a new round's first frame always
    // counts as a change.
    _lastTick = -1;
    _state = GameState::Started;
    PlaceBall(false);
    if (Player* p = m_player.Get()) {
        if (auto* body = p->GetComponent<engine::RigidBody>()) {
            body->Teleport(kDogStart);
            // Teleporting alone would leave the dog with its speed from the round before.
            body->m_velocity = {};
        } else {
            p->transform().SetPosition(kDogStart);
        }
        p->transform().SetRotation(engine::Quat::Yaw(0));
    }
    SetActiveIfChanged(m_result.Get(), false);
    SetActiveIfChanged(m_intro.Get(), true);
    Invoke(3.0f, [this] { SetActiveIfChanged(m_intro.Get(), false); });
    Refresh();
}

void MinigameController::Home() {
    // Nothing here clears _leaving, so a second press cannot load the scene twice.
    if (_leaving) return;
    _leaving = true;
    SceneSystem::Load("SceneGame");
}

bool MinigameController::InGoal(engine::Vec3 p_position) const {
    // With the header's defaults a ball scores beyond z = 8 + 0.4 = 8.4 and within 2.5 of the
    // centre line; exactly on a limit does not count.
    return p_position.z > m_areaSize + m_goalDepth && std::fabs(p_position.x) < m_goalHalfWidth;
}

void MinigameController::PlaceBall(bool p_random) {
    engine::RigidBody* ball = m_ball.Get();
    if (!ball) return;
    // Back on the field away from the goal, somewhere new each time.
    engine::Vec3 at{0, 0, 0};
    // For m_areaSize 8 this gives x from -4.8 to 4.8 and z from -4 to 1.6, well short of the goal.
    if (p_random)
        at = {engine::Random::Range(-m_areaSize * 0.6f, m_areaSize * 0.6f), 0,
              engine::Random::Range(-m_areaSize * 0.5f, m_areaSize * 0.2f)};
    ball->Teleport(at);
    ball->m_velocity = {};
}

void MinigameController::Update() {
    if (_state != GameState::Started) return;
    _timeLeft = std::max(0.0f, _timeLeft - engine::Time::DeltaTime());
    if (engine::RigidBody* ball = m_ball.Get()) {
        const engine::Vec3 at = ball->transform().Position();
        if (InGoal(at)) {
            ++_score;
            AudioSystem::PlaySFX("FindGoldBone");
            // Moving the ball in the same frame keeps one goal from being counted again in the
            // next.
            PlaceBall(true);
        } else if (std::fabs(at.x) > m_areaSize + 3 || std::fabs(at.z) > m_areaSize + 3) {
            // Squeezed out past the fence somehow: back into play, no goal.
            PlaceBall(true);
        }
    }
    // The last five seconds tick.
    const int whole = static_cast<int>(std::ceil(_timeLeft));
    // Rounding up makes 4.3 seconds left count as 5; comparing with _lastTick plays each tick once
    // instead of every frame.
    if (whole != _lastTick && whole <= 5 && whole > 0)
        AudioSystem::PlaySFX(whole == 1 ? "ClockTickLast" : "ClockTick");
    _lastTick = whole;
    // Checked after the ball, so a goal in the last frame still counts.
    if (_timeLeft <= 0) EndRound();
    Refresh();
}

void MinigameController::EndRound() {
    if (_state != GameState::Started) return;
    _state = GameState::GameOver;
    _timeLeft = 0;
    AudioSystem::PlaySFX("GameOver");
    // An equal score is no new best and writes nothing.
    const bool better = _score > _best;
    if (better) {
        _best = _score;
        BestScore::Save(_best);
    }
    SetActiveIfChanged(m_intro.Get(), false);
    SetActiveIfChanged(m_result.Get(), true);
    SetActiveIfChanged(m_newBest.Get(), better);
    if (engine::UILabel* label = m_resultScore.Get())
        label->m_text = LanguageManager::GetStringForKey(keys::kMinigameScore, std::to_string(_score));
    if (engine::UILabel* label = m_resultBest.Get())
        label->m_text = LanguageManager::GetStringForKey(keys::kMinigameBest, std::to_string(_best));
    Refresh();
}

void MinigameController::Refresh() {
    if (engine::UILabel* label = m_scoreText.Get())
        label->m_text = LanguageManager::GetStringForKey(keys::kMinigameScore, std::to_string(_score));
    if (engine::UILabel* label = m_bestText.Get())
        label->m_text = LanguageManager::GetStringForKey(keys::kMinigameBest, std::to_string(_best));
    if (engine::UILabel* label = m_timeText.Get())
        label->m_text = std::to_string(static_cast<int>(std::ceil(_timeLeft)));
}

}  // namespace Tarvo
