/*
 * Stores a dog's identity and keeps the shared list of started dogs in step with component life:
 * Start appends, OnDestroy removes.
 */
#include "game/dog/Player.h"

#include <algorithm>

namespace Tarvo {

void Player::SetNameAndSkin(int p_index, const SkinSetting* p_skin, const std::string& p_name, int p_glasses,
                            int p_hat, int p_stripping) {
    _index = p_index;
    _skinSetting = p_skin;
    _name = p_name;
    _glasses = p_glasses;
    _hat = p_hat;
    _stripping = p_stripping;
}

void Player::Start() {
    AllActivePlayers.push_back(this);
}

void Player::OnDestroy() {
    auto& all = AllActivePlayers;
    // Handles that already read null are swept out along with this dog's own.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const engine::Ref<Player>& p) { return p.Get() == this || !p; }),
              all.end());
}

}  // namespace Tarvo
