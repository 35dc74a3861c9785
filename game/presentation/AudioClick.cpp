/*
 * Update polls PressedOn for this object and hands a press to OnPointerDown, which reaches sound
 * and vibration through static calls.
 */
#include "game/presentation/AudioClick.h"

#include "game/presentation/AudioSystem.h"
#include "game/presentation/UIPointer.h"
#include "game/presentation/VibrationSystem.h"

namespace Tarvo {

void AudioClick::OnPointerDown() {
    AudioSystem::PlaySFX(m_negative ? "UIBack" : "UIOk");
    VibrationSystem::Vibrate(UIFeedbackType::ImpactLight);
}

void AudioClick::Update() {
    if (PressedOn(gameObject())) OnPointerDown();
}

}  // namespace Tarvo
