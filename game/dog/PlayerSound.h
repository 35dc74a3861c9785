// The dog's own sounds: the bark a moment after a dig, and the looping sniff while the user's dog
// smells a treasure.
#pragma once

#include "game/dog/PlayerBase.h"

namespace Tarvo {

class PlayerSound : public PlayerBase {
public:
    void Dig();
    void Barking();
    // 0 stops the sniff loop; any other level (re)starts it.
    void DogSmelling(int p_level);

protected:
    void OnDestroy() override;
};

}  // namespace Tarvo
