#include "game/config/GameDataDefaults.h"

#include "game/config/AssetNames.h"

namespace Tarvo {

GameData BuiltInGameData() {
    GameData d;
    // Chance of a golden bone by points behind the leader.
    d.m_goldBonePercentUser = engine::Curve::Linear({{0, 0.1f}, {5, 0.5f}});
    d.m_goldBonePercentOpponent = engine::Curve::Linear({{0, 0.05f}, {5, 0.2f}});
    d.m_gift = "Gift";
    d.m_unlockSkin = "UnlockSkin";
    d.m_unlockCosmetic = "UnlockCosmetic";
    d.m_review = "Review";
    // A page of our own until a store listing exists.
    d.m_storeReviewUrl = "https://snoutfield.example/rate";
    d.m_adsAppKey = "5e0f1d2c";
    d.m_adsLocalFill = "fill";
    d.m_colorUnknown = engine::Color::FromHex(0x333333);
    d.m_skinIcons = "SkinIcons";
    d.m_hatIcons = "HatIcons";
    d.m_glassesIcons = "GlassesIcons";
    d.m_noHat = "icon_no_hat";
    d.m_noGlasses = "icon_no_glasses";
    for (const char* n :
         {"Rex", "Max", "Bella", "Luna", "Rocky", "Daisy", "Milo", "Coco", "Biscuit", "Pepper"})
        d.m_opponents.m_opponents.push_back({0, n});

    // Own coats are numbered from 11 up so that they never coincide with the shared stripe coats
    // (textures 01 to 03, chosen by stripe index).
    auto skin = [](int id, int model, int texture, const char* name, uint32_t rgb, int stripes, SkinSize size,
                   UnlockMode mode) {
        SkinSetting s;
        s.m_id = id;
        s.m_modelId = model;
        s.m_textureId = texture;
        s.m_defaultName = name;
        s.m_color = engine::Color::FromHex(rgb);
        s.m_stripping.assign(stripes, 0);
        s.m_size = size;
        s.m_unlockMode = mode;
        return s;
    };
    d.m_skins = {
        skin(1, 1, 11, "Buddy", 0xD9A066, 2, SkinSize::Normal, UnlockMode::Gift),
        skin(2, 2, 12, "Pip", 0xF2F2F2, 1, SkinSize::Small, UnlockMode::Gift),
        skin(3, 3, 13, "Bruno", 0x6B4423, 0, SkinSize::Big, UnlockMode::Gift),
        skin(4, 1, 14, "Ginger", 0xE07A3F, 3, SkinSize::Normal, UnlockMode::WatchAd),
        skin(5, 2, 15, "Shadow", 0x333333, 1, SkinSize::Small, UnlockMode::Gift),
        skin(101, 4, 101, "Sparkle", 0xF5A3E0, 0, SkinSize::Normal, UnlockMode::Gift),
    };
    for (int i = 1; i <= 3; ++i) {
        d.m_hats.push_back({i, AssetNames::HatModelName(i)});
        d.m_glasses.push_back({i, AssetNames::GlassesModelName(i)});
    }
    d.m_environments = {
        {"meadow", "tex_ground_meadow", {"Tree", "Rock", "Bush", "Flower"}, "Fence"},
        {"beach", "tex_ground_beach", {"Palm", "Shell", "Rock", "Starfish"}, "Fence"},
    };
    // The largest opponent count (4) leaves one skin more than the dogs in play.
    d.m_levels = {{"", 16, 2}, {"", 18, 3}, {"", 20, 3}, {"", 22, 4}};
    return d;
}

}  // namespace Tarvo
