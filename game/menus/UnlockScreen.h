// The unlock screens: a new skin turning on a pedestal, or the player's dog wearing its new hat or
// glasses, drawn by a preview camera of their own into a texture the screen shows. Each counts as a
// blurring popup while open and closes itself on its button.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

class UnlockScreen : public UnlockDisplay {
public:
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<engine::UILabel> m_name;
    engine::Ref<engine::GameObject> m_stage;  // where the preview model goes (on the turntable)
    engine::Ref<engine::Camera> m_camera;     // draws the stage; only the topmost screen's runs

    void ShowSkin(const SkinSetting& p_skin) override;
    void ShowCosmetic(const CosmeticSetting& p_cosmetic, bool p_isHat) override;
    void Close();

    [[nodiscard]] int ShownId() const { return _shownId; }
    // The text under the preview for a hat or pair of glasses: the catalogue has no names for
    // them, so their kind and number ("Hat no. 4").
    [[nodiscard]] static std::string CosmeticName(const CosmeticSetting& p_cosmetic, bool p_isHat);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BuildModel(const SkinSetting& p_skin, int p_hat, int p_glasses, int p_coat);
    int _shownId = 0;
    static inline std::vector<engine::Ref<UnlockScreen>> s_open;  // in opening order: last on top
};

// The render textures the unlock screens' preview cameras draw into, one per slot
// ("unlock_preview_3"), and their stages' spacing far from the arena (world units).
inline constexpr const char* kUnlockPreviewTexture = "unlock_preview";
inline constexpr int kUnlockSlots = 64;  // more than the catalogue's skins and cosmetics together
inline constexpr float kUnlockStageSpacing = 40;
[[nodiscard]] inline std::string UnlockPreviewTexture(int p_slot) {
    return std::string(kUnlockPreviewTexture) + "_" + std::to_string(p_slot);
}

}  // namespace Tarvo
