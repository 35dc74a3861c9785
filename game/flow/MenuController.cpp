#include "game/flow/MenuController.h"

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/match/GameController.h"
#include "game/menus/GiftController.h"
#include "game/platform/Kits.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/BlurSystem.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

void MenuController::Awake() {
    s_instance = this;
    s_navigation = this;
    NotificationSystem::Subscribe(this);
}

void MenuController::OnDestroy() {
    if (s_navigation == this) s_navigation = nullptr;
}

void MenuController::SetLayers(const MenuLayers& p_layers) {
    m_customize = p_layers.m_customize;
    m_collection = p_layers.m_collection;
    m_dressUp = p_layers.m_dressUp;
    m_home = p_layers.m_home;
    m_menu = p_layers.m_menu;
    m_start = p_layers.m_start;
    m_tuto = p_layers.m_tuto;
    m_versus = p_layers.m_versus;
    m_alert = p_layers.m_alert;
}

void MenuController::Start() {
    UpdateDisplay();
    // A screen shown now (a gift, a present, the rating prompt) must not have a match starting
    // under it: the player gets the home screen when it closes.
    const bool forced = Game::m_forceStartGame;
    if (CheckGift()) {
        Game::m_forceStartGame = false;
        // The present's offer may be skipped, and the loop must not stop at it.
        _heldStart = forced && _presentOffered;
    }
}

bool MenuController::CheckGift() {
    UserData& user = Game::User();
    engine::World& world = gameObject().world();
    if (user.m_giftStack >= 1) {
        GiftController::Open(world, user.m_level);
        return true;
    }
    if (!user.m_giftFound) {
        if (PresentOffer* offer = PresentOffer::Get()) offer->Forget();
    } else if (PresentOffer::Offerable()) {
        GiftController::Open(world, 0);
        _presentOffered = true;
        return true;
    }
    return ShowRatingPrompt();
}

void MenuController::ContinueAfterPresent() {
    if (ShowRatingPrompt()) {
        _heldStart = false;
        return;
    }
    if (!_heldStart) return;
    _heldStart = false;
    GameController::ForceStartGame();
}

bool MenuController::ShowRatingPrompt() {
    UserData& user = Game::User();
    engine::World& world = gameObject().world();
    if (user.m_level >= user.m_askLike && !(user.m_like && user.m_review)) {
        const std::string& review = Game::Data().m_review;
        if (!review.empty() && world.FindTemplate(review)) {
            if (user.m_like && !user.m_review) user.m_review = true;
            Popup::Display(review, true);
            return true;
        }
    }
    return false;
}

void MenuController::UpdateDisplay() {
    const GameState state = GameController::State();
    const int count = Game::User().m_gameCount;
    SetActiveIfChanged(m_versus.Get(), state == GameState::Loading && count == 1);
    SetActiveIfChanged(m_uiPlayers.Get(), state == GameState::Loading || state == GameState::Starting ||
                                              state == GameState::Started);
    SetActiveIfChanged(m_menu.Get(), state == GameState::Menu && count > 0);
    SetActiveIfChanged(m_game.Get(), state == GameState::Started || state == GameState::GameOver);
    SetActiveIfChanged(m_start.Get(), state == GameState::Starting);
    SetActiveIfChanged(m_tuto.Get(), count == 0);
    SetActiveIfChanged(m_alert.Get(), Game::User().m_newCosmetic);
    // The collection and dress-up screens belong to the home screen: a match closes them.
    if (state != GameState::Menu) SetActiveIfChanged(m_customize.Get(), false);
    if (state == GameState::GameOver && !_gameOverScheduled) {
        _gameOverScheduled = true;
        Invoke(2.0f, [this] { DisplayGameOver(); });
    }
}

void MenuController::DisplayGameOver() {
    if (Game::User().m_gameCount == 1) {
        // The tutorial has just been completed: straight on to the next match (forced start).
        SceneSystem::Load("SceneGame");
        return;
    }
    SetActiveIfChanged(m_game.Get(), false);
    if (gameObject().world().FindTemplate(m_gameOver)) Popup::Display(m_gameOver, true);
}

void MenuController::ShowCollection() {
    if (!m_customize || !m_collection) return;
    SetActiveIfChanged(m_home.Get(), false);
    SetActiveIfChanged(m_dressUp.Get(), false);
    SetActiveIfChanged(m_collection.Get(), true);
    SetActiveIfChanged(m_customize.Get(), true);
}

void MenuController::ShowCustomize() {
    if (!m_customize || !m_dressUp) return;
    const engine::GameObject* collection = m_collection.Get();
    _dressUpFromCollection = m_customize->ActiveSelf() && collection && collection->ActiveSelf();
    SetActiveIfChanged(m_home.Get(), false);
    SetActiveIfChanged(m_collection.Get(), false);
    SetActiveIfChanged(m_dressUp.Get(), true);
    SetActiveIfChanged(m_customize.Get(), true);
}

void MenuController::BackFromCustomize() {
    if (_dressUpFromCollection) {
        _dressUpFromCollection = false;
        ShowCollection();
        return;
    }
    HideCustomize();
}

void MenuController::HideCustomize() {
    _dressUpFromCollection = false;
    SetActiveIfChanged(m_customize.Get(), false);
    SetActiveIfChanged(m_home.Get(), true);
    // A grant made meanwhile hid the home menu; the layers follow the state again.
    UpdateDisplay();
    if (const SkinSetting* skin = Game::User().SkinSelected()) AudioSystem::PlaySFX(skin->BarkingSound());
    VibrationSystem::Vibrate(UIFeedbackType::ImpactLight);
}

void MenuController::Play() {
    if (GameController* gc = GameController::Instance(); gc && GameController::State() == GameState::Menu)
        gc->StartGameCounter();
}

bool MenuController::HomeReady() const {
    const engine::GameObject* menu = m_menu.Get();
    return Started() && GameController::State() == GameState::Menu && Popup::count == 0 && menu &&
           menu->ActiveInHierarchy();
}

void MenuController::HandleEvent(const TreasureInitEvent&) {
    if (Game::m_forceStartGame || Game::User().m_gameCount == 0) {
        Game::m_forceStartGame = false;
        GameController::ForceStartGame();
    } else if (GameController* gc = GameController::Instance()) {
        // The home screen stands over the arena it will play in: fence, props and dogs.
        gc->PrepareMatch();
    }
}

void MenuController::HandleEvent(const NewGiftEvent&) {
    SetActiveIfChanged(m_menu.Get(), false);
}
void MenuController::HandleEvent(const NewSkinEvent&) {
    SetActiveIfChanged(m_menu.Get(), false);
}
void MenuController::HandleEvent(const NewCosmeticEvent&) {
    SetActiveIfChanged(m_menu.Get(), false);
}
void MenuController::HandleEvent(const GameStateUpdateEvent&) {
    UpdateDisplay();
}
void MenuController::HandleEvent(const CustomizeEvent&) {
    UpdateDisplay();
}
void MenuController::HandleEvent(const PopupDisplayEvent&) {
    SetActiveIfChanged(m_home.Get(), false);
}
void MenuController::HandleEvent(const PopupHideEvent&) {
    if (Popup::count > 0) return;
    // A popup over the collection (the unlock screen of a watched video) gives it back.
    if (const engine::GameObject* layer = m_customize.Get(); layer && layer->ActiveSelf()) return;
    SetActiveIfChanged(m_home.Get(), true);
    // The gift and unlock screens hid the home menu; bring back what the state asks for.
    UpdateDisplay();
}

}  // namespace Tarvo
