/*
 * Writes the text for a key into its label, both on waking and on each language change;
 * SetLocalizedText is the single writer, and Awake, Attach and the event handler go through it.
 */
#include "game/localisation/Localize.h"

#include "game/core/NotificationSystem.h"
#include "game/localisation/LanguageManager.h"

namespace Tarvo {

void Localize::Awake() {
    NotificationSystem::Subscribe(this);
    SetLocalizedText(m_key);
}

void Localize::SetLocalizedText(const std::string& p_key) {
    m_key = p_key;
    engine::UILabel* label = m_text.Get();
    if (!label) return;
    label->m_text = m_value.empty() ? LanguageManager::GetStringForKey(m_key)
                                    : LanguageManager::GetStringForKey(m_key, m_value);
}

void Localize::HandleEvent(const LanguageChangedEvent&) {
    SetLocalizedText(m_key);
}

Localize& Localize::Attach(engine::UILabel& p_label, const std::string& p_key, std::string p_value) {
    auto& localize = p_label.gameObject().AddComponent<Localize>();
    localize.m_text = &p_label;
    localize.m_key = p_key;
    localize.m_value = std::move(p_value);
    localize.SetLocalizedText(p_key);
    return localize;
}

void Localize::ChangeLanguage(SystemLanguage p_language) {
    // The language must change before the event goes out, since the handlers look their text up
    // again on it.
    LanguageManager::SetLanguage(p_language);
    NotificationSystem::Publish(LanguageChangedEvent{});
}

}  // namespace Tarvo
