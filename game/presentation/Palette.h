// The colours every screen and the match HUD are painted with, in one place so that a face and the
// ink written on it are chosen together: each ink below reads at 4.5:1 or better on the fills it is
// paired with (the contrast test walks the built screens and measures every label on its fill).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"

namespace Tarvo::Palette {

using engine::Color;

// One warm accent for the main action, a calm second colour, red only for taking away.
inline constexpr Color kAccent = Color::FromHex(0xFFB627);
inline constexpr Color kAccentInk = Color::FromHex(0x4A2800);
inline constexpr Color kCalm = Color::FromHex(0x1F7A8C);
inline constexpr Color kCalmInk = Color::White();
inline constexpr Color kPanel = Color::FromHex(0xFFF8EC);
inline constexpr Color kPanelInk = Color::FromHex(0x3A2E28);
inline constexpr Color kPanelSoft = Color::FromHex(0xF1E4CE);
inline constexpr Color kAlert = Color::FromHex(0xD03A40);
inline constexpr Color kAlertInk = Color::White();
// Points just gained, in the sky blue of the XP bar deepened until it reads on the panels.
inline constexpr Color kGainInk = Color::FromHex(0x156F8F);

// Every on/off switch of the menus (settings, privacy): a state never told by colour alone, the
// settings' pill says it in words and the privacy switch by its knob.
inline constexpr Color kSwitchOn = Color::FromHex(0x2B7A44);
inline constexpr Color kSwitchOff = Color::FromHex(0x66626B);
inline constexpr Color kSwitchInk = Color::White();

// The HUD's dark faces: opaque, so no ground shows through the text on them.
inline constexpr Color kHudInk = Color::FromHex(0x1C1712);
inline constexpr Color kHudText = Color::White();
// A HUD pill's rim: dark round a light face, light round a dark one, so the pill's edge shows on
// snow, sand and grass alike.
inline constexpr Color kHudRimDark = Color::FromHex(0x2A2019);
inline constexpr Color kHudRimLight = Color{1, 1, 1, 0.9f};

// Relative luminance of a colour's sRGB channels (0 black .. 1 white), as contrast is judged.
[[nodiscard]] inline float Luminance(Color p_color) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(p_color.r) + 0.7152f * linear(p_color.g) + 0.0722f * linear(p_color.b);
}
// The contrast ratio of two opaque colours: 1 (the same) .. 21 (black on white).
[[nodiscard]] inline float Contrast(Color p_a, Color p_b) {
    const float a = Luminance(p_a), b = Luminance(p_b);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}
// p_top drawn at its alpha over an opaque p_under.
[[nodiscard]] inline Color Over(Color p_top, Color p_under) {
    const float a = std::clamp(p_top.a, 0.0f, 1.0f);
    return {p_top.r * a + p_under.r * (1 - a), p_top.g * a + p_under.g * (1 - a),
            p_top.b * a + p_under.b * (1 - a), 1};
}

}  // namespace Tarvo::Palette
