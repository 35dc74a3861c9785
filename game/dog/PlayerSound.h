// The dog's own sounds, from its own spatial source: the scrape of a dig and the bark a moment
// later (every dog), and the looping sniff while the user's dog smells a treasure.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class PlayerSound : public PlayerBase {
public:
    engine::Ref<engine::AudioSource> m_audioSource;  // the dog's own; found on the dog when unset

    void Dig();
    void Barking();
    // 0 stops the sniff loop; any other level (re)starts it.
    void DogSmelling(int p_level);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tarvo
