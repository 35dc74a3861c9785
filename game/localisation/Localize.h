// Localize: a label that shows the text of one key in the current language, set when the label is
// created (a language change reloads the scene, which creates every label afresh).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class Localize : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_text;  // the label written; none: nothing is shown
    std::string m_key;

    // Shows another key's text (and keeps that key).
    void SetLocalizedText(const std::string& p_key);

protected:
    void Awake() override;
};

}  // namespace Tarvo
