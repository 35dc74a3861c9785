// The match HUD's own art, drawn by code into the engine's resource store: a round icon per skin
// (the skin's colour with a small dog face), and the white shapes the HUD tints (a pill for the
// score rows, a disc, a ring for the joystick, the leader's crown, the clock's stopwatch).
//
// Icons are named AssetNames::SkinIconName(skin id) ("icon_dog_07"); the shapes by the constants
// below. UI images show them through UIImage::m_texture.
#pragma once

#include <string>

namespace Tarvo {

struct SkinSetting;

inline constexpr const char* kHudPill = "ui_hud_pill";    // 256 x 80, white, fully rounded ends
inline constexpr const char* kHudDisc = "ui_hud_disc";    // 128 x 128, white filled circle
inline constexpr const char* kHudRing = "ui_hud_ring";    // 128 x 128, white ring
inline constexpr const char* kHudCrown = "ui_hud_crown";  // 96 x 64, gold
inline constexpr const char* kHudClock = "ui_hud_clock";  // 96 x 96, white stopwatch
inline constexpr int kSkinIconSize = 128;                 // pixels

// Draws every shape of the HUD once. Skin icons are drawn on first use (EnsureSkinIcon): a match
// shows at most five of them, and drawing the whole catalogue up front slowed the start.
void RegisterHudArt();

// The icon's resource name for a skin, drawing it first when the store has none.
std::string EnsureSkinIcon(const SkinSetting& p_skin);

}  // namespace Tarvo
