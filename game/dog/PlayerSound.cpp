/*
 * Plays a dog's sounds through a single audio source: Dig schedules the bark, DogSmelling runs the
 * loop, and OnDestroy silences whatever is left.
 */
#include "game/dog/PlayerSound.h"

#include "game/dog/Player.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

void PlayerSound::Awake() {
    // A source assigned beforehand is kept.
    if (!m_audioSource) m_audioSource = GetComponent<engine::AudioSource>();
}

void PlayerSound::Dig() {
    AudioSystem::PlaySFX("Dig", m_audioSource.Get(), false);
    Invoke(0.1f, [this] { Barking(); });
}

void PlayerSound::Barking() {
    Player* player = m_player();
    // The skin pointer is null until SetNameAndSkin supplies one; without it the dig is heard with
    // no bark.
    if (player && player->GetSkinSetting())
        AudioSystem::PlaySFX(player->GetSkinSetting()->BarkingSound(), m_audioSource.Get(), false);
}

void PlayerSound::DogSmelling(int p_level) {
    engine::AudioSource* source = m_audioSource.Get();
    if (!source) return;
    if (p_level == 0)
        source->Stop();
    else
        AudioSystem::PlaySFXLoop("DogSmelling1", source);
}

void PlayerSound::OnDestroy() {
    if (engine::AudioSource* source = m_audioSource.Get()) source->StopAll();
}

}  // namespace Tarvo
