// Localize: a label that shows the text of one key in the current language (with "[X]" filled in
// by m_value when it has one), written when the label is created and again on every
// LanguageChangedEvent, so an open screen follows the language the player picks.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/core/Events.h"
#include "game/localisation/SystemLanguage.h"

namespace Tarvo {

class Localize final : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_text;  // the label written; none: nothing is shown
    std::string m_key;
    std::string m_value;  // fills "[X]"; empty: the text as it is

    // Shows another key's text (and keeps that key).
    void SetLocalizedText(const std::string& p_key);
    void HandleEvent(const LanguageChangedEvent& p_event);

    // Adds a Localize for p_key to p_label's object and writes the text now.
    static Localize& Attach(engine::UILabel& p_label, const std::string& p_key, std::string p_value = {});

    // Makes p_language current and tells every label (one place for every language picker).
    static void ChangeLanguage(SystemLanguage p_language);

protected:
    void Awake() override;
};

}  // namespace Tarvo
