// The unlock screens: a new skin turning on a pedestal, or the player's dog wearing its new hat or
// glasses, drawn by a preview camera of their own into a texture the screen shows. Each counts as a
// blurring popup while open and closes itself on its button.
#pragma once

#include "engine/ui/Widgets.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

class UnlockScreen : public UnlockDisplay {
public:
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<engine::UILabel> m_name;
    engine::Ref<engine::GameObject> m_stage;  // where the preview model goes (on the turntable)

    void ShowSkin(const SkinSetting& p_skin) override;
    void ShowCosmetic(const CosmeticSetting& p_cosmetic, bool p_isHat) override;
    void Close();

    [[nodiscard]] int ShownId() const { return _shownId; }

protected:
    void Awake() override;

private:
    void BuildModel(const SkinSetting& p_skin, int p_hat, int p_glasses, int p_coat);
    int _shownId = 0;
};

// The render texture the unlock screens' preview camera draws into.
inline constexpr const char* kUnlockPreviewTexture = "unlock_preview";

}  // namespace Tarvo
