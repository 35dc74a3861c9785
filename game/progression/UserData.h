// The player profile: everything the game remembers between launches. One instance lives in
// Tarvo::Game::User(); the save file stores these fields in this order.
#pragma once

#include <string>
#include <vector>

#include "game/config/SkinSetting.h"

namespace Tarvo {

struct GameData;

class UserData {
public:
    std::vector<int> m_skins{1, 101};
    std::vector<int> m_hats;
    std::vector<int> m_glasses;
    bool m_musicMute = false;
    bool m_sfxMute = false;
    bool m_vibrationMute = false;
    int m_skinSelected = 0;
    int m_currency = 0;
    float m_coefDifficulty = 0.0f;
    int m_gameCount = 0;
    std::vector<SkinCustom> m_customs;
    int m_rewardCounter = 0;
    int m_xp = 0;
    int m_level = 1;
    int m_giftStack = 0;
    bool m_giftFound = false;
    int m_victoryCount = 0;
    bool m_newCosmetic = false;
    int m_gameWithoutGift = 0;
    int m_giftFoundCount = 0;
    int m_askLike = 3;
    bool m_like = false;
    bool m_review = false;
    int m_lastSession = 0;
    int m_consecutivePlay = 0;
    // Calmer camera, confetti and pops. Stored after the original fields; older files lack it.
    bool m_reducedMotion = false;

    bool operator==(const UserData&) const = default;

    // Adds XP and applies level-ups (one pending gift and one analytics event each); does not save.
    void AddXP(int p_xp);

    // Per-skin choices; a record is created on first use (without saving).
    std::string Name(const SkinSetting& p_skin);
    void SetName(const SkinSetting& p_skin, const std::string& p_name);
    int GlassesSelected(const SkinSetting& p_skin);
    int HatSelected(const SkinSetting& p_skin);
    int StrippingSelected(const SkinSetting& p_skin);
    void CycleStripping(const SkinSetting& p_skin);
    void SelectHat(const SkinSetting& p_skin, int p_hatId);
    void SelectGlasses(const SkinSetting& p_skin, int p_glassesId);

    // The skin in use; an id of 0 or less, or one no longer in the catalogue, becomes skin 1.
    const SkinSetting* SkinSelected();
    // Catalogue items a gift could still draw: gift dogs, hats and glasses not owned yet.
    [[nodiscard]] int RewardAvailable() const;

private:
    SkinCustom& Custom(const SkinSetting& p_skin);
};

}  // namespace Tarvo
