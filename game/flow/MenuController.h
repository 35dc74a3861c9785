// The game scene's conductor: switches the screen layers with the match state, hides the home
// screen while popups are up, opens the game-over popup after a match, and each time the scene
// starts decides what to show first (CheckGift: a level-up gift, a found present, the rating
// prompt) and whether the match starts at once or waits for the play button.
//
// It subscribes on creation, before the treasure field starts and announces itself, and it is
// built before the treasure field, so its start (and CheckGift) runs first: a screen shown by
// CheckGift clears a pending forced start, and the match then waits under it. Under a found
// present's offer the start is only held: skipping the offer lets it go on.
#pragma once

#include <string>

#include "engine/ui/UI.h"
#include "game/core/Events.h"
#include "game/menus/MenuNavigation.h"

namespace Tarvo {

// The screens reach it as their MenuNavigation.
class MenuController final : public engine::Component, public MenuNavigation {
public:
    engine::Ref<engine::GameObject> m_customize;   // the layer of the collection and dress-up screens
    engine::Ref<engine::GameObject> m_collection;  // the dog collection, inside m_customize
    engine::Ref<engine::GameObject> m_dressUp;     // the dress-up screen, inside m_customize
    engine::Ref<engine::GameObject> m_home;
    engine::Ref<engine::GameObject> m_menu;
    engine::Ref<engine::GameObject> m_game;
    engine::Ref<engine::GameObject> m_uiPlayers;
    engine::Ref<engine::GameObject> m_start;
    engine::Ref<engine::GameObject> m_tuto;
    std::string m_gameOver = "GameOver";  // template of the game-over popup
    engine::Ref<engine::GameObject> m_versus;
    engine::Ref<engine::GameObject> m_alert;

    static MenuController* Instance() { return s_instance.Get(); }

    // Shows what the scene starts with; true when it showed a screen.
    bool CheckGift();
    // A found present's offer was skipped: the scene start goes on with the rating prompt when it
    // is due, or else with the match start the offer had held back.
    void ContinueAfterPresent() override;
    void UpdateDisplay();
    void DisplayGameOver();
    void HideCustomize() override;
    // The home screen's two buttons, and the dress-up screen's back (to where it was opened from).
    void ShowCollection() override;
    void ShowCustomize() override;
    void BackFromCustomize() override;
    void Play() override;

    // The home menu waits for the player: no popup, the play button reachable.
    [[nodiscard]] bool HomeReady() const override;
    [[nodiscard]] engine::GameObject* CollectionScreen() const override { return m_collection.Get(); }
    // Takes the layers the menus' builders made.
    void SetLayers(const MenuLayers& p_layers);

    void HandleEvent(const TreasureInitEvent& p_event);
    void HandleEvent(const NewGiftEvent& p_event);
    void HandleEvent(const NewSkinEvent& p_event);
    void HandleEvent(const NewCosmeticEvent& p_event);
    void HandleEvent(const GameStateUpdateEvent& p_event);
    void HandleEvent(const CustomizeEvent& p_event);
    void HandleEvent(const PopupDisplayEvent& p_event);
    void HandleEvent(const PopupHideEvent& p_event);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool ShowRatingPrompt();

    static inline engine::Ref<MenuController> s_instance;
    bool _presentOffered = false;  // this scene start offers the found present
    bool _heldStart = false;       // a forced start held back under that offer
    bool _gameOverScheduled = false;
    bool _dressUpFromCollection = false;
};

}  // namespace Tarvo
