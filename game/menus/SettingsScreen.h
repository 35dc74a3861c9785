// The settings popup on the home screen's gear: music, sound and vibration switches, reduced
// motion, the language picker, the data-privacy button and the game's version. The switches change
// the profile as they flip; closing saves it. Choosing a language keeps the player here and puts
// every open screen in it at once (LanguageChangedEvent).
//
// Objects (by name): "Switch_Music", "Switch_SFX", "Switch_Vibration", "Switch_Motion",
// "LanguageButton", "LanguagePanel" with "Language0".."Language9" and "LanguageBack",
// "DataPrivacyButton", "Version" and "SettingsClose".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Events.h"

namespace Tarvo {

inline constexpr const char* kSettingsScreen = "Settings";

class SettingsScreen final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_rows;           // every row but the language list
    engine::Ref<engine::GameObject> m_languagePanel;  // the ten languages, over the rows

    void ShowLanguages(bool p_show);
    void HandleEvent(const LanguageChangedEvent& p_event);
    // Saves the profile (the switches only changed it in memory) and closes the popup.
    void Close();

protected:
    void Awake() override;

private:
    bool _closed = false;
};

// Registers the "Settings" popup template in p_world.
void RegisterSettingsTemplate(engine::World& p_world);

}  // namespace Tarvo
