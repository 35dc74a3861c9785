// The naming scheme that turns catalogue numbers into resource names. Models, textures and icons
// are looked up by these names in the resource store; every number is written in decimal with at
// least two digits (7 -> "07", 12 -> "12", 101 -> "101"). Keep every such name here, in one place.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo::AssetNames {

// p_prefix followed by p_number zero-padded to at least two digits ("-5" -> "-05").
[[nodiscard]] std::string Numbered(std::string_view p_prefix, int p_number);

// Dog body model template, by SkinSetting::m_modelId: "Dog_01".
[[nodiscard]] std::string DogModelName(int p_modelId);
// Coat texture, by SkinSetting::m_textureId or by a stripe index from 1: "tex_dog_07".
[[nodiscard]] std::string CoatTextureName(int p_textureId);
// Dog-house texture, by SkinSetting::m_textureId: "tex_doghouse_07".
[[nodiscard]] std::string DoghouseTextureName(int p_textureId);
// Sprite names inside the catalogue's atlases, by the entry's m_id.
[[nodiscard]] std::string SkinIconName(int p_skinId);        // "icon_dog_101"
[[nodiscard]] std::string HatIconName(int p_hatId);          // "icon_hat_03"
[[nodiscard]] std::string GlassesIconName(int p_glassesId);  // "icon_glasses_03"
// Cosmetic model templates, by the entry's m_id (what the shipped catalogue puts in m_model).
[[nodiscard]] std::string HatModelName(int p_hatId);          // "Hat_03"
[[nodiscard]] std::string GlassesModelName(int p_glassesId);  // "Glasses_03"

}  // namespace Tarvo::AssetNames
