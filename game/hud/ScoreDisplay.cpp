/*
 * Keeps one score row in step with the ranking, driven by events rather than by a per-frame poll.
 * A state change decides whether the row stays, and a find schedules a later look at the ranking;
 * both end in UpdatePlayer, which asks the controller for the dog at this rank and hands it to
 * Refresh for colours, score and icon.
 */
#include "game/hud/ScoreDisplay.h"

#include <string>

#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/hud/HudArt.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {

Player* ScoreDisplay::ShownPlayer() const {
    return _player.Get();
}

// Subscribed on creation: the tutorial reaches Starting in the scene's first frame, possibly
// before this row's own first frame.
void ScoreDisplay::Awake() {
    NotificationSystem::Subscribe(this);
}

void ScoreDisplay::HandleEvent(const GameStateUpdateEvent&) {
    GameState state = GameController::State();
    if (state != GameState::Loading && state != GameState::Starting) return;
    const auto* opponents = GameController::Opponents();
    int opponentCount = opponents ? static_cast<int>(opponents->size()) : 0;
    // The leader is rank 0, so the last valid index equals the opponent count: with 3 opponents
    // rows 0 to 3 stay and row 4 goes. A null opponent list counts as 0 and leaves just the
    // leader's row.
    if (Game::User().m_gameCount != 0 && m_index <= opponentCount) {
        UpdatePlayer();
    } else {
        engine::Destroy(gameObject());
    }
}

void ScoreDisplay::HandleEvent(const CollectEvent&) {
    // The board changes once the dog has dug the treasure up, not when it starts digging.
    Invoke(2.0f, [this] { UpdatePlayer(); });
}

void ScoreDisplay::UpdatePlayer() {
    Player* p = GameController::GetOrdinalPlayer(m_index);
    // The animation depends on a change of dog, so a leader who scores again does not replay it.
    if (p != _player.Get()) {
        _player = p;
        if (m_index == 0)
            if (engine::Animator* animator = m_animator.Get()) animator->Play(kUpState);
    }
    // With no dog at this rank the row turns transparent but stays alive, so a later update can
    // fill it.
    if (engine::UIGroup* group = m_group.Get()) group->m_alpha = _player ? 1.0f : 0.0f;
    if (Player* shown = _player.Get()) {
        if (engine::UILabel* name = m_name.Get()) name->m_text = shown->Name();
        Refresh(*shown);
    }
}

void ScoreDisplay::Refresh(const Player& p_player) {
    bool user = p_player.IsUser();
    if (engine::UIImage* background = m_background.Get())
        background->m_color = user ? kUserBackground : kOpponentBackground;
    if (engine::UIImage* rim = m_rim.Get()) rim->m_color = user ? kUserRim : kOpponentRim;
    engine::Color text = user ? kUserText : kOpponentText;
    if (engine::UILabel* name = m_name.Get()) name->m_color = text;
    if (engine::UILabel* score = m_score.Get()) {
        const PlayerDetector* detector = p_player.m_playerDetector();
        int value = detector ? detector->Score() : 0;
        // The empty-text test covers a label that has no words yet although _shownScore already
        // matches.
        if (value != _shownScore || score->m_text.empty()) {
            score->m_text = std::to_string(value);
            _shownScore = value;
        }
        score->m_color = text;
    }
    if (engine::UIImage* image = m_image.Get())
        if (const SkinSetting* skin = p_player.GetSkinSetting()) image->m_texture = EnsureSkinIcon(*skin);
}

}  // namespace Tarvo
