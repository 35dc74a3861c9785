/*
 * Looks the key's text up and writes it to the label, on creation and on each key change.
 */
#include "game/localisation/Localize.h"

#include "game/localisation/LanguageManager.h"

namespace Tarvo {

void Localize::Awake() {
    SetLocalizedText(m_key);
}

void Localize::SetLocalizedText(const std::string& p_key) {
    m_key = p_key;
    if (engine::UILabel* label = m_text.Get()) label->m_text = LanguageManager::GetStringForKey(m_key);
}

}  // namespace Tarvo
