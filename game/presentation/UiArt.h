// The menus' own art, drawn by code into the engine's resource store: rounded boxes (panels and pill
// buttons with a darker lip underneath, so they read as pressable), focus rings, and simple
// geometric icons with one stroke width. Shapes are white unless they say otherwise, so an image
// tints them; each name is drawn once per process.
#pragma once

#include <string>

namespace Tarvo::UiArt {

// A rounded box of p_w x p_h texels with corner radius p_radius; with p_lip, the bottom 8 % is a
// darker lip (grey, so the tint darkens it). Returns its resource name.
std::string Box(int p_w, int p_h, int p_radius, bool p_lip);
// The outline of such a box, p_thickness texels wide: the focus mark.
std::string Ring(int p_w, int p_h, int p_radius, int p_thickness);

// Icons, 128 x 128 unless noted: "play", "gear", "shield", "shirt", "grid", "close", "hand",
// "lock", "check", "dot", "coat" (a striped swatch); in colour: "coin", "star", "gift", "gift_lid" (the box's
// lid alone), "rays" (a soft sunburst, 256 x 256), "stripes" (a tileable diagonal pattern, 64 x 64), "bolt"
// (the XP mark).
std::string Icon(const std::string& p_name);

// Names every icon (a scene builder calls this once), and starts drawing the slow one (the rays) on
// a thread where there are threads, so the first frame that shows it does not stall.
void RegisterAll();

}  // namespace Tarvo::UiArt
