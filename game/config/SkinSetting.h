// The skin and cosmetic catalogue records. Definitions are read-only configuration; the player's
// ownership and per-skin choices live in the profile, which refers to them by id only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Tarvo {

enum class SkinSize : int { Small = 0, Normal = 1, Big = 2 };
enum class UnlockMode : int { Gift = 0, D1 = 1, D3 = 2, D7 = 3, WatchAd = 4 };
enum class SkinType : int { Unicorn = 101 };
enum class CosmeticType : int { Glasses = 0, Hat = 1, Collar = 2, Stripping = 3 };

struct SkinSetting {
    int m_id = 0;
    int m_modelId = 0;    // body model template "Dog_{0:00}"
    int m_textureId = 0;  // own coat texture "tex_dog_{0:00}"
    std::string m_defaultName;
    engine::Color m_color;
    std::vector<int> m_stripping;  // only the count matters: the number of stripe variants
    SkinSize m_size = SkinSize::Normal;
    std::string m_barkingSoundOverride;
    UnlockMode m_unlockMode = UnlockMode::Gift;

    // Display scale: 0.6 small, 0.8 normal, 1.0 big and anything else.
    [[nodiscard]] float Scale() const;
    // The override when set, else "Barking" + the size's name.
    [[nodiscard]] std::string BarkingSound() const;
    // Language-table key for the locked text of this skin's unlock mode.
    [[nodiscard]] std::string LockedTextKey() const;
};

struct CosmeticSetting {
    int m_id = 0;         // position k (from 1) in its list holds id k
    std::string m_model;  // template name of the model put under the dog's anchor
};

struct SkinCustom {
    int m_skinId = 0;
    std::string m_name;
    int m_strippingIndex = 0;  // 0: own texture; k: "tex_dog_{0:00}" with k
    int m_hatId = 0;
    int m_glassId = 0;
    bool operator==(const SkinCustom&) const = default;
};

}  // namespace Tarvo
