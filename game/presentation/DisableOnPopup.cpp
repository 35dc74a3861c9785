#include "game/presentation/DisableOnPopup.h"

#include "game/core/Utils.h"

namespace Tarvo {

// Subscribed on creation: the bus reaches it while hidden too.
void DisableOnPopup::Awake() {
    NotificationSystem::Subscribe(this);
}

void DisableOnPopup::HandleEvent(const PopupDisplayEvent&) {
    ++_counter;
    SetActiveIfChanged(&gameObject(), false);
}

void DisableOnPopup::HandleEvent(const PopupHideEvent&) {
    --_counter;
    SetActiveIfChanged(&gameObject(), _counter <= 0);
}

}  // namespace Tarvo
