/*
 * Runs the gift screen from opening to reward. Open creates the screen and sets its level, Start
 * reads that level to choose the title and to use up a found present, and Claim schedules the pop
 * sound and then GetReward, which draws, grants, closes and saves. A level of 1 or more is paid
 * for from the user's m_giftStack; anything lower is a found present.
 */
#include "game/flow/GiftController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/flow/SceneSystem.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/Popup.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

GiftController* GiftController::Open(engine::World& p_world, int p_level) {
    const std::string& name = Game::Data().m_gift;
    if (name.empty() || !p_world.FindTemplate(name)) return nullptr;
    engine::GameObject& screen = p_world.Instantiate(name);
    GiftController* gift = screen.GetComponentInChildren<GiftController>();
    // Must be set before Start runs, since Start chooses between the two kinds of gift by it.
    if (gift) gift->m_level = p_level;
    return gift;
}

void GiftController::Start() {
    if (engine::Animator* blink = m_buttonBlink.Get()) blink->SetBool("Blink", true);
    Popup::Register(gameObject(), true);
    NotificationSystem::Subscribe(this);
    NotificationSystem::Publish(NewGiftEvent{});
    UserData& user = Game::User();
    std::string title;
    // At level 7 with 3 unopened gifts the title names level 4; the clamp stops a negative stack
    // from naming a level above the player's.
    if (m_level >= 1) {
        // The oldest completed level whose gift is still unopened.
        title = LanguageManager::GetStringForKey(keys::kTitleLevelUp,
                                                 std::to_string(m_level - std::max(0, user.m_giftStack)));
    } else {
        AnalyticsSystem::NewDesignEvent("Present Found");
        // Consumed as soon as it is shown, whatever the player does next.
        user.m_gameWithoutGift = 0;
        user.m_giftFound = false;
        // Saved here because Skip does not save; the cleared flag keeps CheckGift from offering
        // the same present on the next scene start.
        Game::SaveUser();
        title = LanguageManager::GetStringForKey(keys::kTitleGift);
    }
    if (engine::UILabel* label = m_title.Get()) label->m_text = title;
    SetActiveIfChanged(m_iconWatchAd.Get(), false);
    SetActiveIfChanged(m_buttonSkip.Get(), false);
}

void GiftController::Claim() {
    // A second press would schedule GetReward again and take two gifts off the stack for one
    // screen.
    if (_claimUsed) return;
    _claimUsed = true;
    // The button has done its work: the box takes the stage.
    if (engine::Animator* blink = m_buttonBlink.Get()) SetActiveIfChanged(&blink->gameObject(), false);
    AudioSystem::PlaySFX("RewardPressed");
    if (engine::Animator* box = m_animator.Get()) box->SetTrigger("Claim");
    Invoke(0.6f, [this] { PlaySoundPop(); });
    Invoke(0.8f, [this] { GetReward(); });
}

void GiftController::PlaySoundPop() {
    AudioSystem::PlaySFX("RewardPop");
}

void GiftController::GetReward() {
    UserData& user = Game::User();
    int id = -1;
    const RewardType type = RewardSystem::Claim(id);
    const bool found = m_level <= 0;
    if (found)
        AnalyticsSystem::NewDesignEvent("Open present rewarded video watched");
    else
        user.m_giftStack -= 1;
    // Nothing left to give: no reward event and no grant; the gift is still used up.
    if (id != -1) {
        const std::string from = found ? "found" : "level";
        const float level = static_cast<float>(user.m_level);
        if (type == RewardType::CosmeticHat || type == RewardType::CosmeticGlasses) {
            const bool hat = type == RewardType::CosmeticHat;
            AnalyticsSystem::NewDesignEvent(
                std::string("Reward:") + (hat ? "Hat:" : "Glasses:") + std::to_string(id), level);
            RewardSystem::AddCosmetic(id, hat, from);
        } else {
            AnalyticsSystem::NewDesignEvent("Reward:Dog:" + std::to_string(id), level);
            RewardSystem::AddSkin(id, from);
        }
    }
    Popup::ClosePopup(&gameObject(), true);
    NotificationSystem::Publish(ClaimGiftEvent{});
    Game::SaveUser();
    // With no item there is no unlock screen to follow, so the game scene is loaded from here,
    // after the save.
    if (id == -1) SceneSystem::Load("SceneGame");
}

// Leaves without drawing: a level-up gift stays on the stack for a later scene start, while a
// found present was already used up in Start.
void GiftController::Skip() {
    SceneSystem::Load("SceneGame");
}

}  // namespace Tarvo
