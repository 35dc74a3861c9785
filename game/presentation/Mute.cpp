/*
 * Runs the settings switches: each one reads its flag from the user profile at Start, shows the
 * matching look and flips on a click. Mute keeps its own copy of the flag and hands each new value
 * to the sound or vibration service, while MotionSwitch writes the profile itself and keeps no
 * copy.
 */
#include "game/presentation/Mute.h"

#include "game/presentation/AudioSystem.h"
#include "game/presentation/UIPointer.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {
void ShowLook(engine::UIImage* p_image, engine::UILabel* p_label, const SwitchLook& p_look) {
    if (p_image) p_image->m_color = p_look.color;
    if (p_label) p_label->m_text = p_look.text;
}
}  // namespace

void Mute::Start() {
    const UserData& user = Game::User();
    _mute = m_type == MuteType::Music ? user.m_musicMute
            : m_type == MuteType::SFX ? user.m_sfxMute
                                      : user.m_vibrationMute;
    Show();
}

void Mute::Update() {
    if (m_watchClicks && ClickedOn(gameObject())) SwitchMute();
}

void Mute::Show() {
    // The flag means silenced, so true picks the off look; MotionSwitch shows its on look for
    // true.
    ShowLook(m_image.Get(), m_label.Get(), _mute ? m_off : m_on);
}

void Mute::SwitchMute() {
    _mute = !_mute;
    // Shown from the local copy, so the look does not wait for the service.
    Show();
    switch (m_type) {
        case MuteType::Music:
            AudioSystem::MuteMusic(_mute);
            break;
        case MuteType::SFX:
            AudioSystem::MuteSFX(_mute);
            break;
        case MuteType::Vibration:
            VibrationSystem::MuteVibrate(_mute);
            break;
    }
}

void MotionSwitch::Start() {
    Show();
}

void MotionSwitch::Update() {
    if (m_watchClicks && ClickedOn(gameObject())) Switch();
}

void MotionSwitch::Show() {
    ShowLook(m_image.Get(), m_label.Get(), Game::User().m_reducedMotion ? m_on : m_off);
}

void MotionSwitch::Switch() {
    Game::User().m_reducedMotion = !Game::User().m_reducedMotion;
    Show();
}

}  // namespace Tarvo
