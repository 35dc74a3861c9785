/*
 * Walks the player through the hints by separating when a hint is earned from when it is shown.
 * Events and the radar readings set flags in _due, and Update shows the next flagged hint once the
 * current one has had its reading time. Start takes a hold on the tutorial's end, which Update
 * gives back after the last hint.
 */
#include "game/hud/TutorialHints.h"

#include "engine/core/World.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"

namespace Tarvo {

const char* TutorialHints::KeyOf(Step p_step) {
    switch (p_step) {
        case Step::Move:
            return keys::kTutorialMove;
        case Step::Sniff:
            return keys::kTutorialSniff;
        case Step::Nose:
            return keys::kTutorialNose;
        case Step::Dig:
            return keys::kTutorialDig;
    }
    return keys::kTutorialMove;
}

void TutorialHints::Awake() {
    NotificationSystem::Subscribe(this);
}

void TutorialHints::HandleEvent(const CollectEvent& p_event) {
    const Player* user = GameController::UserPlayer();
    // This only marks the steps; Update still paces them. A find 0.4 s into Move brings Sniff at
    // about 1.5 s, Nose at 3 s, Dig at 4.5 s and the release at 5.5 s.
    if (user && p_event.m_player == user) _due[1] = _due[2] = _due[3] = true;
}

void TutorialHints::Start() {
    _shown.clear();
    Show(Step::Move);
    // Only the tutorial has these hints to wait for; a later match ends on its clock.
    GameController* gc = GameController::Instance();
    if (gc && Game::User().m_gameCount == 0) {
        gc->HoldTutorialEnd();
        _holding = true;
    }
}

void TutorialHints::Show(Step p_step) {
    _step = p_step;
    _shown.push_back(p_step);
    _shownFor = 0;
    if (engine::UILabel* label = m_label.Get())
        label->m_text = LanguageManager::GetStringForKey(KeyOf(p_step));
    if (engine::GameObject* icon = m_digIcon.Get()) icon->SetActive(p_step == Step::Dig);
    // The first hint is already in _shown here, so a size of 1 means Move, which appears without
    // the pop.
    if (engine::Animator* animator = m_animator.Get(); animator && _shown.size() > 1)
        animator->Play(kPopState);
}

void TutorialHints::Update() {
    // Reading time counts only while the match is running.
    if (GameController::State() != GameState::Started) return;
    _shownFor += engine::Time::DeltaTime();
    const Player* user = GameController::UserPlayer();
    if (const PlayerDetector* nose = user ? user->m_playerDetector() : nullptr) {
        // A find proves every step at once.
        const bool dug = nose->DigCount() > 0;
        // Each flag keeps its old value, so a dog that wanders off the scent does not lose a step.
        // A NearType of 3 sets both Nose and Dig.
        _due[1] = _due[1] || nose->Near() || dug;
        _due[2] = _due[2] || nose->NearType() >= 2 || dug;
        _due[3] = _due[3] || nose->NearType() >= 3 || nose->FacingAway() || dug;
    }
    const int next = static_cast<int>(_step) + 1;
    // On Dig, next is 4, and the bounds test must come first to keep _due from being read past its
    // end.
    if (next < kSteps && _due[next] && _shownFor >= kReadSeconds) {
        Show(static_cast<Step>(next));
        return;
    }
    if (_holding && _step == Step::Dig && _shownFor >= kDigSeconds) {
        // Cleared first so that the hold is released once.
        _holding = false;
        if (GameController* gc = GameController::Instance()) gc->ReleaseTutorialEnd();
    }
}

}  // namespace Tarvo
