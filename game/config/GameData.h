// The designer-authored configuration records: levels, environments (decoration sets), the
// opponent name pool and the catalogue, all inside one GameData reached as Tarvo::Game::Data().
// Templates, textures and atlases are referred to by their resource names.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "game/config/SkinSetting.h"

namespace Tarvo {

struct LevelData {
    std::string m_levelObject;   // template instantiated once per match; empty for none
    int m_areaSize = 20;         // half the side of the square arena, world units
    float m_opponentNumber = 2;  // opponent slots at or above this index are removed
};

struct Environment {
    std::string m_name;                  // for logs and screenshots
    std::string m_groundTexture;         // texture put on the ground material
    std::vector<std::string> m_objects;  // decoration templates scattered over the arena
    std::string m_areaObject;            // one fence piece template
};

struct OpponentSetting {
    int m_countryId = 0;  // group of the name in the source list
    std::string m_name;
};

struct OpponentData {
    std::vector<OpponentSetting> m_opponents;
    // Rebuilds the list from the names file: a line starting with '#' opens the next group.
    // Returns false (list untouched) when the file cannot be read.
    bool UpdateList(const std::string& p_path);
    void UpdateListFromText(const std::string& p_text);
};

// The nose's radar (world units and degrees): a treasure nearer than m_detectorMaxDistance and less
// than m_detectorMaxAngle off the dog's facing is sensed, one nearer than m_digDistance is dug up.
// The mid and min pairs mark the stronger levels. The defaults are the tuning the game was first
// played with; the shipped settings file holds the current one.
struct RadarTuning {
    float m_detectorMaxDistance = 14.0f;
    float m_detectorMidDistance = 9.0f;
    float m_detectorMinDistance = 5.0f;
    float m_digDistance = 1.6f;
    float m_detectorMaxAngle = 60.0f;
    float m_detectorMidAngle = 35.0f;
    float m_detectorMinAngle = 20.0f;
    // Seconds between two haptic pulses by relative distance (0 at the nose, 1 at the edge).
    engine::Curve m_detectorFrequency = engine::Curve::Linear({{0.0f, 0.15f}, {1.0f, 1.0f}});
};

struct GameData {
    engine::Curve m_goldBonePercentUser;
    engine::Curve m_goldBonePercentOpponent;
    std::string m_gift;
    std::string m_unlockSkin;
    std::string m_unlockCosmetic;
    std::string m_review;
    std::string m_privacyPolicyUrl;  // opened in the system browser from the privacy windows
    std::string m_storeReviewUrl;    // the app's store page, opened by the rating prompt's yes
    std::string m_adsAppKey;         // identifies this app to the ad network (8 hex digits)
    // What the local ad network does when no real one is built in: "fill", "nofill" or "fail".
    std::string m_adsLocalFill = "fill";
    OpponentData m_opponents;
    engine::Color m_colorUnknown{0.2f, 0.2f, 0.2f, 1.0f};
    std::string m_skinIcons;
    std::string m_hatIcons;
    std::string m_glassesIcons;
    std::vector<SkinSetting> m_skins;
    std::vector<Environment> m_environments;
    std::vector<CosmeticSetting> m_hats;
    std::vector<CosmeticSetting> m_glasses;
    std::string m_noHat;
    std::string m_noGlasses;
    std::vector<LevelData> m_levels;
    RadarTuning m_radar;

    static constexpr int LevelMax = 25;
    // XP needed to rise from level - 1 to `level`.
    static int GetXpForLevel(int p_level);

    // First skin with the id, or null.
    [[nodiscard]] const SkinSetting* FindSkin(int p_id) const;
    // Hat or glasses k is the k-th entry (from 1); null for 0 or out of range.
    [[nodiscard]] const CosmeticSetting* CosmeticAt(bool p_isHat, int p_id) const;
};

}  // namespace Tarvo
