// Languages: the language picker. Its label names the current language; its panel lists the ten
// offered languages, each choice calling ChangeLanguage with its position. A change lasts until the
// app ends; the screen stays where it is and every label showing a text key follows at once.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "game/localisation/SystemLanguage.h"

namespace Tarvo {

class Languages : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_languageCurrent;
    engine::Ref<engine::GameObject> m_panelLanguage;

    void DisplayPanel();
    // Positions outside the picker's ten are ignored.
    void ChangeLanguage(int p_selection);

    [[nodiscard]] const std::array<SystemLanguage, 10>& LanguagesOffered() const { return _languages; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::array<SystemLanguage, 10> _languages{};
};

}  // namespace Tarvo
