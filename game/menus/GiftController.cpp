#include "game/menus/GiftController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/MenuNavigation.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

PresentOffer* PresentOffer::Get() {
    Game* root = Game::Instance();
    if (!root) return nullptr;
    engine::GameObject& owner = root->gameObject();
    if (PresentOffer* offer = owner.GetComponent<PresentOffer>()) return offer;
    return &owner.AddComponent<PresentOffer>();
}

void PresentOffer::Forget() {
    m_announced = false;
    m_skippedAt = -1;
}

bool PresentOffer::Offerable() {
    const UserData& user = Game::User();
    if (!user.m_giftFound || !AdSystem::IsReadyAdVideo()) return false;
    const PresentOffer* offer = Get();
    return !offer || offer->m_skippedAt != user.m_gameCount;
}

GiftController* GiftController::Open(engine::World& p_world, int p_level) {
    const std::string& name = Game::Data().m_gift;
    if (name.empty() || !p_world.FindTemplate(name)) return nullptr;
    engine::GameObject& screen = p_world.Instantiate(name);
    GiftController* gift = screen.GetComponentInChildren<GiftController>();
    if (gift) gift->m_level = p_level;
    return gift;
}

void GiftController::Start() {
    if (engine::Animator* blink = m_buttonBlink.Get()) blink->SetBool("Blink", true);
    Popup::Register(gameObject(), true);
    NotificationSystem::Subscribe(this);
    NotificationSystem::Publish(NewGiftEvent{});
    const UserData& user = Game::User();
    std::string title;
    const bool found = m_level <= 0;
    if (!found) {
        // The oldest completed level whose gift is still unopened.
        title = LanguageManager::GetStringForKey(keys::kTitleLevelUp,
                                                 std::to_string(m_level - std::max(0, user.m_giftStack)));
    } else {
        // Once per present, however many scene starts offer it.
        PresentOffer* offer = PresentOffer::Get();
        if (!offer || !offer->m_announced) AnalyticsSystem::NewDesignEvent("Present Found");
        if (offer) offer->m_announced = true;
        title = LanguageManager::GetStringForKey(keys::kTitleGift);
    }
    if (engine::UILabel* label = m_title.Get()) label->m_text = title;
    SetActiveIfChanged(m_buttonClaim.Get(), !found);
    SetActiveIfChanged(m_iconWatchAd.Get(), found);
    SetActiveIfChanged(m_buttonSkip.Get(), found);
    RefreshOffer();
}

void GiftController::Update() {
    // A video may become ready (or stop being so) while the offer waits.
    if (m_level <= 0 && !_claimUsed) RefreshOffer();
}

void GiftController::RefreshOffer() {
    if (m_level >= 1) return;
    const bool ready = AdSystem::IsReadyAdVideo();
    if (engine::GameObject* watch = m_iconWatchAd.Get())
        if (auto* button = watch->GetComponent<engine::UIButton>()) {
            button->m_interactable = ready && !_waitingVideo;
            button->m_defaultFocus = !_videoMissed;
        }
    if (engine::GameObject* skip = m_buttonSkip.Get())
        if (auto* button = skip->GetComponent<engine::UIButton>()) button->m_defaultFocus = _videoMissed;
    if (engine::UILabel* note = m_note.Get())
        SetActiveIfChanged(&note->gameObject(), !ready && !_waitingVideo);
    SetActiveIfChanged(m_waiting.Get(), _waitingVideo);
}

void GiftController::Claim() {
    if (_claimUsed || _waitingVideo) return;
    if (m_level >= 1) {
        OpenGift();
        return;
    }
    if (!AdSystem::IsReadyAdVideo()) return;
    _waitingVideo = true;
    RefreshOffer();
    AdSystem::DisplayAdVideo(this);
    // Refused (another video is on): nothing will come back for this request.
    if (_waitingVideo && !AdSystem::Watching()) _waitingVideo = false;
    RefreshOffer();
}

void GiftController::HandleEvent(const VideoAdCompleteEvent& p_event) {
    if (p_event.m_sender != this || !_waitingVideo) return;
    _waitingVideo = false;
    if (!p_event.m_complete) {
        // Nothing granted; the present waits, and leaving is now the obvious next step.
        _videoMissed = true;
        RefreshOffer();
        return;
    }
    // Watched: the box opens now. The present stays waiting in the file until its reward is
    // drawn and saved with it, so quitting while the box opens loses nothing.
    OpenGift();
}

void GiftController::OpenGift() {
    _claimUsed = true;
    // The button has done its work: the box takes the stage.
    if (engine::Animator* blink = m_buttonBlink.Get()) SetActiveIfChanged(&blink->gameObject(), false);
    SetActiveIfChanged(m_buttonSkip.Get(), false);
    if (engine::UILabel* note = m_note.Get()) SetActiveIfChanged(&note->gameObject(), false);
    SetActiveIfChanged(m_waiting.Get(), false);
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
    // Used up before the grant, whose save then keeps the item and the used gift together.
    if (found) {
        AnalyticsSystem::NewDesignEvent("Open present rewarded video watched");
        user.m_gameWithoutGift = 0;
        user.m_giftFound = false;
        if (PresentOffer* offer = PresentOffer::Get()) offer->Forget();
    } else {
        user.m_giftStack -= 1;
    }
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
    if (id == -1) SceneSystem::Load("SceneGame");
}

void GiftController::Skip() {
    if (_claimUsed) return;
    // A found present keeps waiting and rests until another match has been played; the scene
    // start goes on without it.
    if (m_level <= 0) {
        if (PresentOffer* offer = PresentOffer::Get()) offer->m_skippedAt = Game::User().m_gameCount;
        Popup::ClosePopup(&gameObject(), true);
        if (MenuNavigation* menu = MenuNavigation::Instance()) menu->ContinueAfterPresent();
        return;
    }
    SceneSystem::Load("SceneGame");
}

}  // namespace Tarvo
