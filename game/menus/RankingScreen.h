// The ranking and XP screen after a match: the final ranking, the level before the match and the
// XP bar, which fills with the match's XP (twice the score) when the player collects it, levelling
// up on the way, several times in one fill if it must; the title follows the level the bar shows.
// The fill ticks (the short "Progress" sound on its own source and a light haptic) once per whole
// XP point it adds, so the ticks pace the bar at any frame rate. When the fill ends the game scene
// reloads, with a forced start unless a level-up gift is waiting.
//
// RankDisplay alone (without an animator) shows the level and XP as they stand (the home screen).
#pragma once

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "game/core/Events.h"

namespace Tarvo {

class RankDisplay : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_progress;
    engine::Ref<engine::UILabel> m_rank;
    engine::Ref<engine::UIProgressBar> m_slider;
    engine::Ref<engine::GameObject> m_progressIcon;
    engine::Ref<engine::Animator> m_animator;        // none: a static display
    engine::Ref<engine::AudioSource> m_audioSource;  // the fill's ticks; none: one of its own

    static constexpr float kXpPerSecond = 15;

    void UpdateDisplay(int p_level, float p_xp);
    void StartAnimation();

    [[nodiscard]] int Level() const { return _level; }
    [[nodiscard]] float Xp() const { return _xp; }
    [[nodiscard]] float Remaining() const { return _remaining; }
    [[nodiscard]] bool Animating() const { return _phase != Phase::Idle && _phase != Phase::Done; }
    [[nodiscard]] int Ticks() const { return _ticks; }

protected:
    void Start() override;
    void Update() override;

private:
    enum class Phase { Idle, Delay, Fill, Tail, Done };
    int _level = 1;
    float _xp = 0;
    float _remaining = 0;
    int _xpToReach = 0;
    Phase _phase = Phase::Idle;
    float _wait = 0;
    float _filled = 0;  // XP animated so far by this fill
    int _ticks = 0;     // whole XP points the fill has ticked for
    bool _tickDue = false;
};

class GameOverRanking final : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<RankDisplay> m_rankDisplay;
    engine::Ref<engine::Animator> m_animatorContinue;
    engine::Ref<engine::Animator> m_animatorCollectDouble;
    engine::Ref<engine::GameObject> m_buttonCollectDouble;
    engine::Ref<engine::GameObject> m_buttonCollect;
    engine::Ref<engine::GameObject> m_iconWatchAd;
    engine::Ref<engine::GameObject> m_buttonSkip;
    engine::Ref<engine::GameObject> m_buttonContinue;
    engine::Ref<engine::UILabel> m_textCollectDouble;
    engine::Ref<engine::UILabel> m_textCollect;
    engine::Ref<engine::UILabel> m_textGained;  // "+10 XP" over the bar

    void Collect(bool p_double);
    void Continue();
    void UpdateButtons();
    void HandleEvent(const RankAnimationEndEvent& p_event);

    [[nodiscard]] static int MatchScore();

    // Plays the match just finished again; set by a run that keeps replays (the window). While it is
    // empty the ranking has no "Watch again" button.
    static inline std::function<void()> s_watchAgain;

protected:
    void Start() override;
    void Update() override;

private:
    void ShowTitle(int p_level);

    bool _continued = false;
    int _titleLevel = 0;
};

}  // namespace Tarvo
