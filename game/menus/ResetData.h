// The developer panel on the home screen: unlock everything, reset the profile, add currency and
// open the mini-game. The panel starts hidden; only the --admin switch of the desktop build shows
// it (m_reveal), so a player never meets it.
//
// Objects (by name): "AdminPanel" with "AdminTitle" and, in "AdminButtons", "AdminUnlockAll",
// "AdminReset", "AdminCurrency" and "AdminMinigame".
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class ResetData final : public engine::Component {
public:
    static constexpr int kCurrencyStep = 500;

    engine::Ref<engine::GameObject> m_adminPanel;
    bool m_reveal = false;  // show the panel once the scene starts

    // Grants every catalogue skin, then every hat, then every pair of glasses the player does not
    // own, in list order: each grant saves, is announced and opens its own unlock screen.
    void UnlockAll();
    // A new profile, saved; then the game scene again, which on a new profile is the tutorial.
    void Reset();
    // kCurrencyStep more coins, saved; the home screen's balance follows at once.
    void AddCurrency();
    // Loads "SceneMinigame".
    void Minigame();

protected:
    void Awake() override;
    void Start() override;
};

// Builds the panel (hidden) under p_parent, a node kept to the safe area, with its ResetData on
// p_parent's object. p_home is the home screen's laid-out column (its "TopBar", "Arena" and the
// controls below): the panel takes the room the column leaves and never covers its controls.
ResetData& BuildAdminPanel(engine::GameObject& p_parent, engine::GameObject& p_home);

}  // namespace Tarvo
