/*
 * Builds resource names by putting a zero-padded number after a prefix; the named helpers supply
 * the prefix and leave the digits to Numbered, so the padding rule lives in one place.
 */
#include "game/config/AssetNames.h"

#include <cstdlib>

namespace Tarvo::AssetNames {

std::string Numbered(std::string_view p_prefix, int p_number) {
    // Widen first: the magnitude of INT_MIN does not fit an int.
    long long magnitude = std::llabs(static_cast<long long>(p_number));
    std::string digits = std::to_string(magnitude);
    // Pads before the sign is added, so the minus does not count as a digit: -5 becomes "5", then
    // "05", then "-05".
    if (digits.size() < 2) digits.insert(0, 1, '0');
    std::string name(p_prefix);
    if (p_number < 0) name += '-';
    return name + digits;
}

std::string DogModelName(int p_modelId) {
    return Numbered("Dog_", p_modelId);
}
std::string CoatTextureName(int p_textureId) {
    return Numbered("tex_dog_", p_textureId);
}
std::string DoghouseTextureName(int p_textureId) {
    return Numbered("tex_doghouse_", p_textureId);
}
std::string SkinIconName(int p_skinId) {
    return Numbered("icon_dog_", p_skinId);
}
std::string HatIconName(int p_hatId) {
    return Numbered("icon_hat_", p_hatId);
}
std::string GlassesIconName(int p_glassesId) {
    return Numbered("icon_glasses_", p_glassesId);
}
std::string HatModelName(int p_hatId) {
    return Numbered("Hat_", p_hatId);
}
std::string GlassesModelName(int p_glassesId) {
    return Numbered("Glasses_", p_glassesId);
}

}  // namespace Tarvo::AssetNames
