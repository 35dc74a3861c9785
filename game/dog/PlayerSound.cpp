#include "game/dog/PlayerSound.h"

#include "game/dog/Player.h"
#include "game/presentation/AudioSystem.h"

namespace Tarvo {

void PlayerSound::Dig() {
    Invoke(0.1f, [this] { Barking(); });
}

void PlayerSound::Barking() {
    Player* player = m_player();
    if (player && player->GetSkinSetting())
        AudioSystem::PlaySFX(player->GetSkinSetting()->BarkingSound(), this);
}

void PlayerSound::DogSmelling(int p_level) {
    if (p_level == 0)
        AudioSystem::StopSource(this);
    else
        AudioSystem::PlaySFXLoop("DogSmelling1", this);
}

void PlayerSound::OnDestroy() {
    AudioSystem::StopSource(this);
}

}  // namespace Tarvo
