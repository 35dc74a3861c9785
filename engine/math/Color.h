// RGBA colour, four floats in 0..1.
#pragma once

#include <cstdint>

namespace engine {

// Stores a colour and derives new ones by value. No component is clamped, so Scaled with a factor
// above 1 can leave the 0..1 range.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float pr, float pg, float pb, float pa = 1.0f) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // 0xRRGGBB, for authoring colours in code and data.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
        // Bits above the low 24 are masked off; 0xFF8000 gives r 1, g 128 / 255 (about 0.502) and
        // b 0.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] constexpr Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
};

}  // namespace engine
