// Fetch!, the mini-game of the developer panel: the player's dog alone in a small fenced field
// with the ball and a goal on the far side. Push the ball into the goal as often as you can before
// the clock runs out; each goal puts the ball back on the field. The best score is kept in its own
// file beside the profile (BestScore), never in the profile itself.
//
// While a round runs the controller is the match the dogs see (state Started, the field's size),
// so the dog moves on the joystick and the camera follows it exactly as in a match.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UI.h"
#include "game/core/MatchInfo.h"

namespace Tarvo {

class Player;

class MinigameController final : public engine::Component, public MatchInfo {
public:
    static constexpr float kRoundSeconds = 45.0f;

    engine::Ref<Player> m_player;
    engine::Ref<engine::RigidBody> m_ball;
    float m_areaSize = 8;          // half the side of the fenced square
    float m_goalHalfWidth = 2.5f;  // the goal's mouth, either side of x = 0 on the far (+z) side
    float m_goalDepth = 0.4f;      // how far past the fence line the ball must go to score
    engine::Ref<engine::UILabel> m_scoreText;
    engine::Ref<engine::UILabel> m_timeText;
    engine::Ref<engine::UILabel> m_bestText;
    engine::Ref<engine::GameObject> m_intro;   // the title and the hint, over the first seconds
    engine::Ref<engine::GameObject> m_result;  // the end of a round: score, best, again, home
    engine::Ref<engine::UILabel> m_resultScore;
    engine::Ref<engine::UILabel> m_resultBest;
    engine::Ref<engine::GameObject> m_newBest;

    static MinigameController* Instance() { return s_instance.Get(); }

    // Starts a new round: score 0, the full clock, the ball and the dog back at their places.
    void Again();
    // Back to the home screen.
    void Home();
    // Ends the round now (the clock's end): keeps a better score in the best-score file.
    void EndRound();

    [[nodiscard]] int Score() const { return _score; }
    [[nodiscard]] int Best() const { return _best; }
    [[nodiscard]] GameState State() const { return _state; }
    // Whether a ball at p_position lies in the goal.
    [[nodiscard]] bool InGoal(engine::Vec3 p_position) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    [[nodiscard]] GameState MatchState() const override { return _state; }
    [[nodiscard]] float MatchAreaSize() const override { return m_areaSize; }
    [[nodiscard]] float MatchOffset() const override { return 1.0f; }

private:
    void PlaceBall(bool p_random);
    void Refresh();

    static inline engine::Ref<MinigameController> s_instance;
    GameState _state = GameState::Menu;
    int _score = 0;
    int _best = 0;
    float _timeLeft = kRoundSeconds;
    int _lastTick = -1;
    bool _leaving = false;
};

}  // namespace Tarvo
