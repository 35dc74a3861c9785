// Where the player comes to own something: the grant operations (a skin, a hat, glasses: added to
// the profile, saved, announced, shown on their unlock screen) and the reward draw that decides
// what a gift holds, by a fixed 24-step pattern of skin and cosmetic turns and random picks among
// what is not owned yet.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/config/SkinSetting.h"

namespace Tarvo {

enum class RewardType : int { Skin = 0, CosmeticHat = 1, CosmeticGlasses = 2 };

// One grant made in this run of the app, for reports: what, which, and what paid for it ("level"
// for a level-up gift, "found" for a found present, empty otherwise).
struct Grant {
    RewardType kind;
    int id;
    std::string from;
};

// The unlock screens' view of the item they show; the grant hands it over right after building
// the screen from its template.
class UnlockDisplay : public engine::Component {
public:
    virtual void ShowSkin(const SkinSetting& p_skin) = 0;
    virtual void ShowCosmetic(const CosmeticSetting& p_cosmetic, bool p_isHat) = 0;
};

class RewardSystem {
public:
    // 1: the step prefers a skin, 0: a cosmetic. Seven of the 24 steps prefer a skin.
    static constexpr std::array<int, 24> Rewards{1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0,
                                                 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};

    // Draws one reward: its kind, and its id in p_rewardId (-1 with Skin when nothing is left).
    // Changes only the profile's m_rewardCounter, and only when it gives something; saves nothing.
    static RewardType Claim(int& p_rewardId);

    static bool HasSkin(int p_skinId);
    static bool HasCosmetic(int p_cosmeticId, bool p_isHat);

    // Grants: an unknown id, something owned already, or no live app root does nothing at all.
    // Otherwise the item joins the profile, the profile is saved, the grant is announced and the
    // unlock screen opens; the "Reward" sound plays 0.8 s later.
    static void AddSkin(int p_skinId, const std::string& p_from = "");
    static void AddSkin(const SkinSetting* p_setting, const std::string& p_from = "");
    static void AddCosmetic(int p_cosmeticId, bool p_isHat, const std::string& p_from = "");
    static void AddCosmetic(const CosmeticSetting* p_setting, bool p_isHat, const std::string& p_from = "");
    static void RewardSound();

    [[nodiscard]] static const std::vector<Grant>& Grants();
    static void ClearGrants();
};

[[nodiscard]] const char* RewardKindName(RewardType p_type);  // "skin", "hat", "glasses"

}  // namespace Tarvo
