// Player: a dog's identity (index, skin, name, cosmetics) and the process-wide list of the dogs in
// play. The user's dog has index 0; opponents 1, 2, ... in the controller's order.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/config/SkinSetting.h"
#include "game/dog/PlayerBase.h"

namespace Tarvo {

class Player : public PlayerBase {
public:
    // Every dog of the current scene that has started, in the order they started; emptied by the
    // match controller when it is created. Handles, so a dog destroyed with its scene reads null.
    static inline std::vector<engine::Ref<Player>> AllActivePlayers;

    void SetNameAndSkin(int p_index, const SkinSetting* p_skin, const std::string& p_name, int p_glasses,
                        int p_hat, int p_stripping);

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] const SkinSetting* GetSkinSetting() const { return _skinSetting; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int Hat() const { return _hat; }
    [[nodiscard]] int Glasses() const { return _glasses; }
    [[nodiscard]] int Stripping() const { return _stripping; }
    [[nodiscard]] engine::Color GetColor() const {
        return _skinSetting ? _skinSetting->m_color : engine::Color::White();
    }
    [[nodiscard]] bool IsUser() const { return _index == 0; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const SkinSetting* _skinSetting = nullptr;
    std::string _name;
    int _index = 0;
    int _hat = 0;
    int _glasses = 0;
    int _stripping = 0;
};

}  // namespace Tarvo
