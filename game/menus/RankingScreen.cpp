/*
 * Plays the XP gain after a match and then moves on to the game scene. GameOverRanking sets up the
 * texts and buttons; its Collect starts the fill in RankDisplay, which advances a little each
 * frame and publishes RankAnimationEndEvent when done. GameOverRanking subscribes to that event in
 * Start and answers it with Continue, which loads the scene. The fill works on copies of the level
 * and XP from before the match, and nothing here writes them back to the user.
 */
#include "game/menus/RankingScreen.h"

#include "engine/core/World.h"
#include "game/config/GameData.h"
#include "game/core/Utils.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/platform/Kits.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/SceneSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

// --- RankDisplay ---

void RankDisplay::Start() {
    // A static display leaves _level and _xp at their defaults, so Level() and Xp() do not report
    // what it shows.
    if (!m_animator) {
        const UserData& user = Game::User();
        UpdateDisplay(user.m_level, static_cast<float>(user.m_xp));
        return;
    }
    // Each tick restarts the sound instead of piling copies of it up.
    if (!m_audioSource) m_audioSource = &gameObject().AddComponent<engine::AudioSource>();
    _level = GameController::PreviousLevel();
    _xp = static_cast<float>(GameController::PreviousXp());
    UpdateDisplay(_level, _xp);
    // Has to match the doubled texts in GameOverRanking::Start: a score of 5 fills 10 XP.
    _remaining = static_cast<float>(2 * GameOverRanking::MatchScore());
}

void RankDisplay::UpdateDisplay(int p_level, float p_xp) {
    if (engine::UILabel* rank = m_rank.Get()) rank->m_text = std::to_string(p_level);
    // The bar measures XP towards the next level, so 30 of 40 fills it to 0.75. At the top level
    // there is no next one: the bar stays full and a text replaces the numbers.
    if (p_level < GameData::LevelMax) {
        const int need = GameData::GetXpForLevel(p_level + 1);
        if (engine::UILabel* progress = m_progress.Get())
            progress->m_text = std::to_string(static_cast<int>(p_xp)) + "/" + std::to_string(need);
        if (engine::UIProgressBar* slider = m_slider.Get())
            slider->SetValue(need > 0 ? p_xp / static_cast<float>(need) : 1);
    } else {
        SetActiveIfChanged(m_progressIcon.Get(), false);
        if (engine::UILabel* progress = m_progress.Get())
            progress->m_text = LanguageManager::GetStringForKey(keys::kRankLevelMax);
        if (engine::UIProgressBar* slider = m_slider.Get()) slider->SetValue(1);
    }
}

void RankDisplay::StartAnimation() {
    // Only the first call counts; a later one cannot restart a running or finished fill.
    if (_phase != Phase::Idle) return;
    // With nothing to fill, the scene is loaded from here. No end event is published, so
    // GameOverRanking::Continue does not run on this path.
    if (_level >= GameData::LevelMax) {
        SceneSystem::Load("SceneGame");
        _phase = Phase::Done;
        return;
    }
    _phase = Phase::Delay;
    _wait = 0.1f;
}

void RankDisplay::Update() {
    const float dt = engine::Time::DeltaTime();
    switch (_phase) {
        case Phase::Idle:
        case Phase::Done:
            return;
        case Phase::Delay:
            if ((_wait -= dt) > 0) return;
            if (engine::Animator* a = m_animator.Get()) a->SetBool("Animated", true);
            // Must be set before falling through, as the fill's first step, taken in this same
            // frame, compares against it.
            _xpToReach = GameData::GetXpForLevel(_level + 1);
            _phase = Phase::Fill;
            [[fallthrough]];
        case Phase::Fill: {
            // The tick for a whole point drawn last frame: one frame after its step.
            if (_tickDue) {
                // This comes before the loop, so a tick set by the very last step still plays
                // before the phase turns to Tail.
                _tickDue = false;
                VibrationSystem::Vibrate(UIFeedbackType::ImpactLight);
                AudioSystem::PlaySFX("Progress", m_audioSource.Get(), true);
            }
            // A pass that adds XP returns, so there is one step a frame; the loop only repeats
            // after a level-up. With 8 of 10 XP and 10 remaining, the bar is drawn full at 10, and
            // the next frame raises the level and goes on from 0 with the 8 left.
            for (;;) {
                if (_remaining > 0 && _xp < static_cast<float>(_xpToReach)) {
                    // At 60 frames a second a step is 0.25 XP, so a tick falls every fourth frame.
                    const float gain = kXpPerSecond * dt;
                    _remaining -= gain;
                    _xp += gain;
                    _filled += gain;
                    UpdateDisplay(_level, _xp);
                    // A slow frame that passes several points still ticks once.
                    if (static_cast<int>(_filled) > _ticks) {
                        // Jumps to the current count instead of adding one: a step from 0 to 3 XP
                        // sets it to 3, and the passed points are not made up later.
                        _ticks = static_cast<int>(_filled);
                        _tickDue = true;
                    }
                    return;
                }
                if (_xp >= static_cast<float>(_xpToReach)) {
                    // A level gained on the way: the bar starts again, the overshoot is dropped.
                    ++_level;
                    _xp = 0;
                    UpdateDisplay(_level, 0);
                    _xpToReach = GameData::GetXpForLevel(_level + 1);
                    if (_remaining > 0) continue;
                }
                break;
            }
            if (engine::Animator* a = m_animator.Get()) a->SetBool("Animated", false);
            _phase = Phase::Tail;
            // Holds the finished bar on screen for half a second before the screen is left.
            _wait = 0.5f;
            return;
        }
        case Phase::Tail:
            if ((_wait -= dt) > 0) return;
            // Set before publishing, so Animating() is already false for whoever handles the
            // event.
            _phase = Phase::Done;
            NotificationSystem::Publish(RankAnimationEndEvent{});
            return;
    }
}

// --- GameOverRanking ---

int GameOverRanking::MatchScore() {
    // Without a user player or its detector the score counts as 0, and the fill then adds nothing.
    Player* user = GameController::UserPlayer();
    PlayerDetector* nose = user ? user->m_playerDetector() : nullptr;
    return nose ? nose->Score() : 0;
}

void GameOverRanking::ShowTitle(int p_level) {
    // Remembered even without a title label, so Update does not call this again each frame.
    _titleLevel = p_level;
    if (engine::UILabel* title = m_title.Get())
        title->m_text = LanguageManager::GetStringForKey(keys::kTitleLevel) + " " + std::to_string(p_level);
}

void GameOverRanking::Update() {
    // A level gained during the fill: the title says the level the bar now shows.
    const RankDisplay* display = m_rankDisplay.Get();
    // Until its Start has run, the display still reports its default level 1, which would briefly
    // replace the right title.
    if (display && display->Started() && display->Level() != _titleLevel) ShowTitle(display->Level());
}

void GameOverRanking::Start() {
    const int score = MatchScore();
    ShowTitle(GameController::PreviousLevel());
    if (engine::UILabel* t = m_textCollectDouble.Get())
        t->m_text = LanguageManager::GetStringForKey(keys::kButtonCollect, std::to_string(2 * score));
    if (engine::UILabel* t = m_textCollect.Get())
        t->m_text = LanguageManager::GetStringForKey(keys::kButtonCollect, std::to_string(score));
    if (engine::UILabel* t = m_textGained.Get())
        t->m_text = LanguageManager::GetStringForKey(keys::kRankXpGained, std::to_string(2 * score));
    if (engine::Animator* a = m_animatorContinue.Get()) a->SetBool("Blink", true);
    if (engine::Animator* a = m_animatorCollectDouble.Get()) a->SetBool("Blink", true);
    UpdateButtons();
    // Collect can only lead on to Continue through this subscription.
    NotificationSystem::Subscribe(this);
}

void GameOverRanking::UpdateButtons() {
    SetActiveIfChanged(m_buttonCollectDouble.Get(), true);
    SetActiveIfChanged(m_buttonCollect.Get(), false);
    SetActiveIfChanged(m_buttonSkip.Get(), false);
    SetActiveIfChanged(m_iconWatchAd.Get(), false);
}

// The argument is ignored: either value starts the same doubled fill. The buttons are hidden
// first, so the choice cannot be pressed again during it.
void GameOverRanking::Collect(bool) {
    SetActiveIfChanged(m_buttonCollectDouble.Get(), false);
    SetActiveIfChanged(m_buttonSkip.Get(), false);
    SetActiveIfChanged(m_buttonCollect.Get(), false);
    if (RankDisplay* display = m_rankDisplay.Get()) display->StartAnimation();
}

void GameOverRanking::HandleEvent(const RankAnimationEndEvent&) {
    Continue();
}

void GameOverRanking::Continue() {
    // Continue is public and is also called by the end event; the flag lets the scene load only
    // once.
    if (_continued) return;
    _continued = true;
    // A level-up gift opens on the home screen, so the next match waits for it. A found present's
    // offer holds the forced start back itself (the menu controller), and lets it go on when the
    // offer is skipped.
    if (Game::User().m_giftStack <= 0) Game::m_forceStartGame = true;
    SceneSystem::Load("SceneGame");
}

}  // namespace Tarvo
