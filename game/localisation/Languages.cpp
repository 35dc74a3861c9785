/*
 * Turns a picker position into a language switch, then labels the picker with whichever language
 * is current afterwards, its name looked up in the text tables.
 */
#include "game/localisation/Languages.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/Localize.h"

namespace Tarvo {

void Languages::Awake() {
    // Until this copy runs, all ten slots hold the enum's zero value.
    _languages = kOfferedLanguages;
}

void Languages::Start() {
    if (engine::UILabel* label = m_languageCurrent.Get())
        label->m_text = LanguageManager::GetStringForKey(
            keys::LanguageNameKey(OfferedPosition(LanguageManager::CurrentLanguage())));
}

void Languages::DisplayPanel() {
    if (engine::GameObject* panel = m_panelLanguage.Get()) panel->SetActive(true);
}

void Languages::ChangeLanguage(int p_selection) {
    // Checked while still signed, as -1 cast to size_t would be a huge index; 9 passes, 10 is
    // logged and dropped.
    if (p_selection < 0 || p_selection >= static_cast<int>(_languages.size())) {
        engine::Log("Language: no language at picker position " + std::to_string(p_selection));
        return;
    }
    Localize::ChangeLanguage(_languages[static_cast<size_t>(p_selection)]);
    // Asks for the current language only after the switch; offered position 3 gives the key
    // "language.3".
    if (engine::UILabel* label = m_languageCurrent.Get())
        label->m_text = LanguageManager::GetStringForKey(
            keys::LanguageNameKey(OfferedPosition(LanguageManager::CurrentLanguage())));
}

}  // namespace Tarvo
