// Hides its object while popups are open: one more open popup per display announcement, one less
// per hide announcement; the object shows again once as many closed as opened (or more).
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/Events.h"

namespace Tarvo {

class DisableOnPopup final : public engine::Component {
public:
    void HandleEvent(const PopupDisplayEvent& p_event);
    void HandleEvent(const PopupHideEvent& p_event);
    [[nodiscard]] int Counter() const { return _counter; }

protected:
    void Awake() override;

private:
    int _counter = 0;
};

}  // namespace Tarvo
