/*
 * Sways the hand around its authored x until the joystick passes the threshold, then fades the
 * group and destroys the object. _interaction divides the two phases and is never reset.
 */
#include "game/hud/Hint.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/dog/VirtualJoystick.h"

namespace Tarvo {

void Hint::Start() {
    NotificationSystem::Subscribe(this);
    if (engine::UIRect* hand = m_hand.Get()) _handX = hand->m_anchoredPosition.x;
}

void Hint::Update() {
    _time += engine::Time::UnscaledDeltaTime();
    // One full sweep takes about 2.4 seconds, 150 units to either side.
    if (engine::UIRect* hand = m_hand.Get())
        hand->m_anchoredPosition.x = _handX + 150.0f * std::sin(_time * 2.6f);
    if (_interaction) {
        // Fades from 1 to 0 in half a second.
        _fade = std::max(0.0f, _fade - engine::Time::UnscaledDeltaTime() * 2.0f);
        if (engine::UIGroup* group = m_group.Get()) group->m_alpha = _fade;
        return;
    }
    if (VirtualJoystick::Direction().Magnitude() <= 0.5f) return;
    _interaction = true;
    if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger("Disappear");
    Invoke(2.0f, [this] { engine::Destroy(gameObject()); });
}

}  // namespace Tarvo
