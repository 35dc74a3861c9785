// Interface art: SDF shapes (RoundBox .. Polygon), icons (DrawIcon, kIcons), Box, Ring, Icon, RegisterAll.
#include "game/presentation/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <future>
#define SNOUT_ART_THREADS 1
#endif

#include "engine/render/Resources.h"
#include "game/presentation/ArtCanvas.h"

namespace Tarvo::UiArt {
namespace {

using engine::Color;
using Sdf = ArtCanvas::Sdf;

// Works on a box shrunk by r and then subtracts r, which rounds the corners; r must not exceed
// either half size. For half sizes 20 and r 6, the centre gives -14 - 6 = -20, and a point 25 to
// the right of it gives 11 - 6 = 5.
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float CircleD(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// Distance to a segment, minus half the stroke: a round-capped line.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Clamping t to 0..1 holds the nearest point between the two ends, which makes the caps round.
    // The ends must differ, since the squared length is the divisor.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
// A convex polygon, its corners in either turning order.
float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> p_points) {
    std::vector<std::pair<float, float>> pts(p_points);
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        area += ax * by - bx * ay;
    }
    // The sum is twice the signed area, negative for clockwise corners. Reversing those makes the
    // normals below point outward for either order.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        // Outward normal of a counter-clockwise edge.
        float nx = ey / len, ny = -ex / len;
        // The largest distance to an edge line decides, so a point is inside only when it is
        // behind every edge. Outside a corner this is less than the true distance, so growing a
        // polygon keeps its corners sharp. Neighbouring points must differ, or len is zero.
        d = std::max(d, (x - ax) * nx + (y - ay) * ny);
    }
    return d;
}

constexpr float kStroke = 7;  // half the icons' stroke, texels

bool Has(const std::string& p_name) {
    return engine::Resources::Instance().HasTexture(p_name);
}

// A soft sunburst, 256 x 256.
std::shared_ptr<engine::Texture> DrawRays() {
    ArtCanvas c(256, 256);
    c.Paint(
        [](float x, float y) {
            float dx = x - 128, dy = y - 128, r = std::hypot(dx, dy);
            float a = std::atan2(dy, dx);
            float wedge = std::fabs(std::fmod(a * 12 / 6.2831853f + 100.25f, 1.0f) - 0.5f) - 0.25f;
            return std::max(wedge * r * 0.5f, r - 126);
        },
        Color{1, 0.95f, 0.7f, 0.55f});
    c.Paint([](float x, float y) { return CircleD(x, y, 128, 128, 60); }, Color{1, 0.97f, 0.8f, 0.5f});
    auto tex = c.ToTexture();
    // The rays fade out towards their ends: a glow rather than a cut-out.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Color px = tex->GetPixel(x, y);
            float r = std::hypot(static_cast<float>(x) - 127.5f, static_cast<float>(y) - 127.5f) / 128.0f;
            px.a *= std::clamp(1.25f - r * r * 1.25f, 0.0f, 1.0f);
            tex->SetPixel(x, y, px);
        }
    tex->MarkChanged();
    return tex;
}

// A tileable diagonal pattern, 64 x 64.
std::shared_ptr<engine::Texture> DrawStripes() {
    ArtCanvas c(64, 64);
    c.Paint(
        [](float x, float y) {
            float u = std::fmod(x + y, 32.0f);
            return std::fabs(u - 16) - 8;
        },
        Color{1, 1, 1, 0.16f});
    return c.ToTexture(true);
}

void PaintPlay(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            return Polygon(x, y, {{40, 22}, {108, 64}, {40, 106}}) - 6;
        },
        Color::White());
}

void PaintGear(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float dx = x - 64, dy = y - 64, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            float teeth = std::cos(a * 8) > 0.2f ? 52.0f : 40.0f;
            return std::max(r - teeth, 18 - r);
        },
        Color::White());
}

void PaintShield(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float body = Polygon(x, y, {{24, 64}, {64, 14}, {104, 64}, {104, 110}, {24, 110}});
            float bottom = CircleD(x, y, 64, 62, 42);
            return std::min(body, std::max(bottom, y - 64)) - 2;
        },
        Color::White());
    c.Paint([](float x, float y) { return Segment(x, y, 46, 66, 60, 50, kStroke); },
            Color{0.3f, 0.6f, 0.9f, 1});
    c.Paint([](float x, float y) { return Segment(x, y, 60, 50, 86, 84, kStroke); },
            Color{0.3f, 0.6f, 0.9f, 1});
}

void PaintShirt(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float body = RoundBox(x, y, 64, 58, 30, 40, 6);
            float sleeves = Polygon(x, y, {{10, 78}, {34, 66}, {34, 104}, {26, 104}});
            float sleeves2 = Polygon(x, y, {{94, 66}, {118, 78}, {102, 104}, {94, 104}});
            float neck = CircleD(x, y, 64, 104, 14);
            return std::max(std::min({body, sleeves, sleeves2}), -neck);
        },
        Color::White());
}

void PaintGrid(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float d = 1e9f;
            for (float cx : {40.0f, 88.0f})
                for (float cy : {40.0f, 88.0f}) d = std::min(d, RoundBox(x, y, cx, cy, 20, 20, 6));
            return d;
        },
        Color::White());
}

// A swatch of a striped coat: a rounded square with slanted stripes cut out of it.
void PaintCoat(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float swatch = RoundBox(x, y, 64, 64, 46, 46, 14);
            float stripe = std::fabs(std::fmod(x + y + 12, 40.0f) - 20) - kStroke;
            return std::max(swatch, stripe);
        },
        Color::White());
}

void PaintClose(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            return std::min(Segment(x, y, 34, 34, 94, 94, 10), Segment(x, y, 34, 94, 94, 34, 10));
        },
        Color::White());
}

void PaintCheck(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            return std::min(Segment(x, y, 26, 66, 52, 38, 11), Segment(x, y, 52, 38, 102, 92, 11));
        },
        Color::White());
}

void PaintDot(ArtCanvas& c) {
    c.Paint([](float x, float y) { return CircleD(x, y, 64, 64, 60); }, Color::White());
}

void PaintHand(ArtCanvas& c) {
    // A pointing hand: palm, the raised index finger and a cuff.
    c.Paint(
        [](float x, float y) {
            float palm = RoundBox(x, y, 66, 44, 30, 26, 14);
            float finger = RoundBox(x, y, 50, 82, 10, 34, 10);
            return std::min(palm, finger);
        },
        Color::White());
    c.Paint([](float x, float y) { return RoundBox(x, y, 68, 12, 24, 8, 4); }, Color{0.75f, 0.8f, 0.9f, 1});
}

void PaintLock(ArtCanvas& c) {
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 46, 38, 32, 8); }, Color::White());
    c.Paint(
        [](float x, float y) {
            float ring = std::fabs(CircleD(x, y, 64, 80, 22)) - 7;
            return std::max(ring, 72 - y);
        },
        Color::White());
}

void PaintCoin(ArtCanvas& c) {
    c.Paint([](float x, float y) { return CircleD(x, y, 64, 64, 58); }, Color::FromHex(0xE0A21B));
    c.Paint([](float x, float y) { return CircleD(x, y, 64, 66, 52); }, Color::FromHex(0xFFD24A));
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 66, 10, 30, 5); }, Color::FromHex(0xE9A92A));
}

void PaintStar(ArtCanvas& c) {
    c.Paint(
        [](float x, float y) {
            float dx = x - 64, dy = y - 62, r = std::hypot(dx, dy), a = std::atan2(dy, dx) - 1.5707963f;
            float k = std::cos(std::fmod(std::fabs(a) + 6.2831853f, 1.2566371f) - 0.6283185f);
            float edge = 56 * (0.55f + 0.45f * std::pow(std::max(k, 0.0f), 9.0f));
            return r - edge;
        },
        Color::FromHex(0xFFC83D));
}

void PaintBolt(ArtCanvas& c) {
    // A lightning bolt from two slanted wedges meeting in the middle.
    c.Paint(
        [](float x, float y) {
            float top = Polygon(x, y, {{78, 122}, {50, 122}, {30, 58}, {70, 58}});
            float bottom = Polygon(x, y, {{58, 70}, {98, 70}, {50, 4}});
            return std::min(top, bottom) - 1;
        },
        Color::FromHex(0x35C4F0));
}

void PaintGift(ArtCanvas& c) {
    const Color box = Color::FromHex(0xFF5A7A), shade = Color::FromHex(0xD93D60),
                ribbon = Color::FromHex(0xFFD24A);
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 44, 44, 38, 8); }, shade);
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 48, 42, 34, 8); }, box);
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 46, 9, 38, 2); }, ribbon);
}

void PaintGiftLid(ArtCanvas& c) {
    const Color lid = Color::FromHex(0xFF7590), ribbon = Color::FromHex(0xFFD24A);
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 40, 54, 16, 8); }, lid);
    c.Paint([](float x, float y) { return RoundBox(x, y, 64, 40, 9, 16, 2); }, ribbon);
    // The bow.
    c.Paint([](float x, float y) { return std::fabs(CircleD(x, y, 46, 72, 16)) - 6; }, ribbon);
    c.Paint([](float x, float y) { return std::fabs(CircleD(x, y, 82, 72, 16)) - 6; }, ribbon);
    c.Paint([](float x, float y) { return CircleD(x, y, 64, 62, 9); }, ribbon);
}

struct IconPainter {
    const char* name;
    void (*paint)(ArtCanvas&);  // on a 128 x 128 canvas
};
constexpr IconPainter kIcons[] = {
    {"play", PaintPlay}, {"gear", PaintGear},   {"shield", PaintShield},    {"shirt", PaintShirt},
    {"grid", PaintGrid}, {"close", PaintClose}, {"check", PaintCheck},      {"dot", PaintDot},
    {"hand", PaintHand}, {"lock", PaintLock},   {"coin", PaintCoin},        {"star", PaintStar},
    {"bolt", PaintBolt}, {"gift", PaintGift},   {"gift_lid", PaintGiftLid}, {"coat", PaintCoat},
};

std::shared_ptr<engine::Texture> DrawIcon(const std::string& p_name) {
    if (p_name == "rays") return DrawRays();
    if (p_name == "stripes") return DrawStripes();
    // An unknown name draws an empty icon.
    ArtCanvas c(128, 128);
    for (const IconPainter& icon : kIcons)
        if (p_name == icon.name) icon.paint(c);
    return c.ToTexture();
}

}  // namespace

// Panels and rings are drawn on the first lookup of their name, when a screen first shows one: the
// windows a scene builds hidden (the privacy questions of a launch that answered them) cost nothing.
std::string Box(int p_w, int p_h, int p_radius, bool p_lip) {
    // Every parameter is part of the name, so equal boxes share one texture and different ones
    // cannot collide.
    std::string name = "ui_box_" + std::to_string(p_w) + "x" + std::to_string(p_h) + "_" +
                       std::to_string(p_radius) + (p_lip ? "_lip" : "");
    if (Has(name)) return name;
    // The maker can run long after Box has returned, so it holds its parameters by value.
    engine::Resources::Instance().AddTextureMaker(name, [p_w, p_h, p_radius, p_lip] {
        // A box wider than its two rounded ends keeps one column of its straight middle, which the
        // interface stretches (the texture's slices): the same picture for far fewer texels.
        const int cap = p_radius + 2;
        // With radius 40 the cap is 42, so a box 600 wide is drawn with 85 columns; one of 85 or
        // less is drawn whole.
        const bool sliced = p_w > 2 * cap + 1;
        const int tw = sliced ? 2 * cap + 1 : p_w;
        float w = static_cast<float>(p_w), h = static_cast<float>(p_h), r = static_cast<float>(p_radius);
        // Where a texel of the narrow image lies in the whole box, by its centre.
        const float c0 = static_cast<float>(cap), shift = w - static_cast<float>(tw),
                    middle = std::floor(w / 2) + 0.5f;
        // Left cap texels keep their x, the single middle column samples the box's centre, and
        // right cap texels jump by the columns left out. For 600 wide and radius 40, 41.5 stays,
        // 42.5 becomes 300.5 and 43.5 becomes 558.5.
        auto at = [=](float x) { return !sliced || x < c0 ? x : x < c0 + 1 ? middle : x + shift; };
        ArtCanvas c(tw, p_h);
        if (p_lip) {
            // The face painted over the grey box starts this much further in on the low-y side
            // only: for a height of 100 the lip is 8, the grey starts at y 1 and the face at 9.
            float lip = std::max(2.0f, std::round(h * 0.08f));
            c.Paint(
                [=](float x, float y) { return RoundBox(at(x), y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r); },
                Color{0.68f, 0.68f, 0.68f, 1});
            c.Paint(
                [=](float x, float y) {
                    return RoundBox(at(x), y, w / 2, h / 2 + lip / 2, w / 2 - 1, h / 2 - 1 - lip / 2, r);
                },
                Color::White());
        } else {
            c.Paint(
                [=](float x, float y) { return RoundBox(at(x), y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, r); },
                Color::White());
        }
        auto texture = c.ToTexture();
        // Slices of cap texels on each side leave exactly the one middle column to stretch.
        if (sliced) texture->m_sliceLeft = texture->m_sliceRight = cap;
        return texture;
    });
    return name;
}

std::string Ring(int p_w, int p_h, int p_radius, int p_thickness) {
    std::string name = "ui_ring_" + std::to_string(p_w) + "x" + std::to_string(p_h) + "_" +
                       std::to_string(p_radius) + "_" + std::to_string(p_thickness);
    if (Has(name)) return name;
    engine::Resources::Instance().AddTextureMaker(name, [p_w, p_h, p_radius, p_thickness] {
        ArtCanvas c(p_w, p_h);
        float w = static_cast<float>(p_w), h = static_cast<float>(p_h), r = static_cast<float>(p_radius),
              t = static_cast<float>(p_thickness);
        c.Paint(
            [=](float x, float y) {
                // The box is pulled in by half the thickness plus 1, so the band's outer edge
                // stays one texel inside the image. For w 100 and t 8 the centre line lies 45 from
                // the middle and the band covers 41 to 49.
                return std::fabs(RoundBox(x, y, w / 2, h / 2, w / 2 - 1 - t / 2, h / 2 - 1 - t / 2, r)) -
                       t / 2;
            },
            Color::White());
        return c.ToTexture();
    });
    return name;
}

// Drawn on the first lookup of the name: a screen that never shows an icon never pays for it.
std::string Icon(const std::string& p_name) {
    // The prefix belongs to the texture name only; DrawIcon compares the bare name.
    std::string name = "ui_icon_" + p_name;
    if (!Has(name))
        engine::Resources::Instance().AddTextureMaker(name, [p_name] { return DrawIcon(p_name); });
    return name;
}

void RegisterAll() {
    for (const char* n : {"play", "gear", "shield", "shirt", "grid", "close", "hand", "lock", "check", "dot",
                          "coat", "coin", "star", "gift", "gift_lid", "stripes", "bolt"})
        Icon(n);
    const std::string rays = "ui_icon_rays";
    if (Has(rays)) return;
#ifdef SNOUT_ART_THREADS
    // The sunburst takes longer to draw than every other icon together, and a returning player's
    // first screen (the gift) opens on it: it is drawn on a thread of its own from here, while the
    // window and the first scene are made, and the first lookup takes the finished picture. Drawing
    // it again (once its pixels were let go) is done where it is asked for.
    auto early = std::make_shared<std::future<std::shared_ptr<engine::Texture>>>(
        std::async(std::launch::async, DrawRays));
    engine::Resources::Instance().AddTextureMaker(
        rays, [early] { return early->valid() ? early->get() : DrawRays(); });
#else
    Icon("rays");
#endif
}

}  // namespace Tarvo::UiArt
