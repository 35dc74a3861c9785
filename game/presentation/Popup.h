// Popups: opening one announces it (PopupDisplayEvent) and, when it blurs, counts it and blurs the
// picture behind; closing announces that (PopupHideEvent), uncounts it and lifts the blur once no
// blurring popup is left. `count` is the number of blurring popups open in this scene and goes back
// to 0 at every scene load.
//
// Each popup object carries a Popup component that remembers whether it was counted, so a popup is
// uncounted once at most, and only if it was counted: closing twice, or closing a screen that was
// never opened as a blurring popup, can never drive the count below 0 (which would keep the home
// screen hidden for good).
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace Tarvo {

class Popup : public engine::Component {
public:
    std::string m_popup;  // template this component's DisplayPopup opens
    bool m_blur = true;

    static inline int count = 0;

    // Announces a popup, counts and blurs when asked, then builds it from the template (registered
    // by name in the world) and returns it.
    static engine::GameObject& Display(const std::string& p_template, bool p_blur = true);
    // For screens built by their own code: announces and counts p_node as if Display had built it.
    static void Register(engine::GameObject& p_node, bool p_blur = true);
    // Announces the close, uncounts (see above; the blur stops when the count reaches 0), then
    // destroys the object. A node already being destroyed is left alone.
    static void ClosePopup(engine::GameObject* p_node, bool p_blurStop = true);

    void DisplayPopup();
    void Close();

private:
    bool _counted = false;
    bool _closed = false;
};

}  // namespace Tarvo
