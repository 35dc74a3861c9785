/*
 * Draws the HUD's icons and shapes from circles, ellipses and inside-or-outside tests on a canvas,
 * and files them in the resource store by name. Skin icons are drawn when first asked for through
 * EnsureSkinIcon, while the fixed shapes are registered as makers. In every drawing y grows
 * upwards and later calls paint over earlier ones, so the order of the calls is the order of the
 * layers.
 */
#include "game/hud/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/Resources.h"
#include "game/config/AssetNames.h"
#include "game/config/SkinSetting.h"
#include "game/presentation/ArtCanvas.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

using engine::Color;

// Blends linearly, alpha included: p_t 0 gives p_a and 1 gives p_b. p_t is not clamped, so callers
// keep it within that range.
Color Mix(Color p_a, Color p_b, float p_t) {
    return {p_a.r + (p_b.r - p_a.r) * p_t, p_a.g + (p_b.g - p_a.g) * p_t, p_a.b + (p_b.b - p_a.b) * p_t,
            p_a.a + (p_b.a - p_a.a) * p_t};
}

// Perceived brightness; the weights add up to 1, so white gives 1 and black 0.
float Luma(Color p_c) {
    return 0.3f * p_c.r + 0.59f * p_c.g + 0.11f * p_c.b;
}

// A round portrait: the skin's colour as the head, floppy ears in a darker shade, a light muzzle,
// a black nose and bright eyes, so every skin reads as a dog even at row size.
std::shared_ptr<engine::Texture> MakeSkinIcon(Color p_color) {
    const float s = static_cast<float>(kSkinIconSize);
    const float c = s * 0.5f;
    ArtCanvas r(kSkinIconSize, kSkinIconSize);
    // Shades are chosen by the coat's brightness. A white coat (1.0) gets a darker rim and ears; a
    // black one (0) gets both lightened, since darkening it further would show nothing. A coat at
    // 0.4 gets a lighter rim but darker ears.
    Color coat = p_color.WithAlpha(1);
    // A rim that stands out on both the white and the black row background.
    Color rim = Luma(coat) > 0.6f ? coat.Scaled(0.72f).WithAlpha(1) : Mix(coat, Color::White(), 0.45f);
    Color ear = Luma(coat) > 0.25f ? coat.Scaled(0.7f).WithAlpha(1) : Mix(coat, Color::White(), 0.25f);
    Color muzzle = Mix(coat, Color::White(), 0.55f);
    Color dark = Color::FromHex(0x241A14);

    // The coat disc covers all but the outer 4% of the icon's size, about 5 pixels of 128, which
    // remains as the rim.
    r.Circle(c, c, s * 0.48f, rim);
    r.Circle(c, c, s * 0.44f, coat);
    r.Ellipse(c - s * 0.29f, c + s * 0.06f, s * 0.12f, s * 0.22f, ear);
    r.Ellipse(c + s * 0.29f, c + s * 0.06f, s * 0.12f, s * 0.22f, ear);
    r.Ellipse(c, c - s * 0.14f, s * 0.22f, s * 0.16f, muzzle);
    // Each eye is a white disc, a dark pupil and a glint. The glint's offset is not multiplied by
    // side, so both eyes catch the light from the same direction.
    for (float side : {-1.0f, 1.0f}) {
        r.Circle(c + side * s * 0.13f, c + s * 0.1f, s * 0.075f, Color::White());
        r.Circle(c + side * s * 0.13f, c + s * 0.09f, s * 0.05f, dark);
        r.Circle(c + side * s * 0.13f + s * 0.018f, c + s * 0.115f, s * 0.016f, Color::White());
    }
    r.Ellipse(c, c - s * 0.06f, s * 0.075f, s * 0.05f, dark);
    // A little tongue under the nose.
    r.Ellipse(c, c - s * 0.22f, s * 0.05f, s * 0.045f, Color::FromHex(0xF0717F));
    return r.ToTexture();
}

std::shared_ptr<engine::Texture> MakePill() {
    ArtCanvas r(256, 80);
    const float rad = 40;
    r.Fill(
        [&](float x, float y) {
            // Clamping x gives the nearest point on the pill's middle line, from 40 to 216, and a
            // pixel is inside within 40 of it. At (10, 40) the distance is 30, inside; at (5, 10)
            // it is about 46, outside, which rounds the corner.
            float cx = std::clamp(x, rad, 256 - rad);
            float dx = x - cx, dy = y - 40;
            return dx * dx + dy * dy <= rad * rad;
        },
        Color::White());
    return r.ToTexture();
}

std::shared_ptr<engine::Texture> MakeDisc() {
    ArtCanvas r(128, 128);
    // Radius 62 leaves 2 pixels clear on each side of the 128-pixel texture.
    r.Circle(64, 64, 62, Color::White());
    return r.ToTexture();
}

std::shared_ptr<engine::Texture> MakeRing() {
    ArtCanvas r(128, 128);
    r.Fill(
        [](float x, float y) {
            float d = std::hypot(x - 64, y - 64);
            return d <= 62 && d >= 52;
        },
        Color::White());
    // A faint inner fill so the pad reads as a surface, not just an outline.
    r.Circle(64, 64, 52, Color{1, 1, 1, 0.18f});
    return r.ToTexture();
}

// Tests which side of each edge the point lies on. It is inside unless the signs disagree, so the
// corners may be given in either winding and points on an edge count as inside. For the crown's
// left spike, (20, 30) gives 144, 300 and 276, inside; (10, 50) gives 624, 200 and -104, outside.
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

std::shared_ptr<engine::Texture> MakeCrown() {
    ArtCanvas r(96, 64);
    Color gold = Color::FromHex(0xFFC83D), shade = Color::FromHex(0xE09A1A);
    // The spikes start at y 24, below the band's top at 26, so the overlap leaves no gap between
    // them.
    auto crown = [](float x, float y) {
        if (x >= 10 && x <= 86 && y >= 6 && y <= 26) return true;  // band
        return InTriangle(x, y, 10, 24, 34, 24, 14, 54) || InTriangle(x, y, 30, 24, 66, 24, 48, 60) ||
               InTriangle(x, y, 62, 24, 86, 24, 82, 54);
    };
    // Outline first, then the body one pixel in.
    r.Fill(
        [&](float x, float y) {
            // A pixel belongs to the outline if the crown covers any of the four points 2 pixels
            // away diagonally. For example (9, 16) is outside the body, but (11, 18) is in the
            // band, so it gets the shade.
            for (float dx : {-2.0f, 2.0f})
                for (float dy : {-2.0f, 2.0f})
                    if (crown(x + dx, y + dy)) return true;
            return false;
        },
        shade);
    r.Fill(crown, gold);
    // The band's lowest strip is shaded again after the gold has covered it.
    r.Fill([](float x, float y) { return x >= 10 && x <= 86 && y >= 6 && y <= 11; }, shade);
    // These three sit on the tips of the spikes; the coloured stones below sit on the band.
    r.Circle(14, 54, 5, Color::White());
    r.Circle(48, 60, 5, Color::White());
    r.Circle(82, 54, 5, Color::White());
    r.Circle(48, 17, 5, Color::FromHex(0xE8415A));
    r.Circle(27, 17, 3.5f, Color::FromHex(0x3BB3F5));
    r.Circle(69, 17, 3.5f, Color::FromHex(0x3BB3F5));
    return r.ToTexture();
}

std::shared_ptr<engine::Texture> MakeClock() {
    ArtCanvas r(96, 96);
    // The button's lower edge at y 80 meets the top of the ring, whose centre at 42 plus radius 38
    // is also 80.
    r.Fill([](float x, float y) { return x >= 41 && x <= 55 && y >= 80 && y <= 92; }, Color::White());
    r.Fill(
        [](float x, float y) {
            float d = std::hypot(x - 48, y - 42);
            return d <= 38 && d >= 30;
        },
        Color::White());
    // The hand, straight up.
    r.Fill(
        [](float x, float y) {
            // The hand runs from 3 below the centre to 22 above it, stopping 8 short of the ring's
            // inner edge; the hub drawn afterwards covers its lower end.
            float dx = x - 48, dy = y - 42;
            return std::fabs(dx) <= 3.5f && dy >= -3 && dy <= 22;
        },
        Color::White());
    r.Circle(48, 42, 6, Color::White());
    return r.ToTexture();
}

}  // namespace

// The icon is stored under the skin's id, so later calls reuse the first drawing even if m_color
// has changed since.
std::string EnsureSkinIcon(const SkinSetting& p_skin) {
    std::string name = AssetNames::SkinIconName(p_skin.m_id);
    engine::Resources& store = engine::Resources::Instance();
    if (!store.HasTexture(name)) store.AddTexture(name, MakeSkinIcon(p_skin.m_color));
    return name;
}

// The pill's name is checked on behalf of all five shapes, so they must stay registered together:
// a new shape added here is skipped whenever the pill is already present.
void RegisterHudArt() {
    engine::Resources& store = engine::Resources::Instance();
    // Each is drawn on its first lookup, so start-up does not wait for all of them.
    if (!store.HasTexture(kHudPill)) {
        store.AddTextureMaker(kHudPill, MakePill);
        store.AddTextureMaker(kHudDisc, MakeDisc);
        store.AddTextureMaker(kHudRing, MakeRing);
        store.AddTextureMaker(kHudCrown, MakeCrown);
        store.AddTextureMaker(kHudClock, MakeClock);
    }
}

}  // namespace Tarvo
