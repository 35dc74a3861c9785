// The UI pass draws an image's quad in pieces: trimmed of what samples only transparent texels, with
// a solid middle where every sample reads one texel value. Each case draws the quad both ways on a
// small CPU raster, sampling as GL does (bilinear at pixel centres, clamp or repeat), and checks
// that every pixel comes out the same and that the solid middle is really used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/QuadSplit.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;  // the raster, screen pixels

// A texture from a function of the texel's centre in 0..1 uv.
std::shared_ptr<Texture> Make(int w, int h, bool repeat, const std::function<Color(float, float)>& f) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        f((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
    t->m_repeat = repeat;
    t->m_mipmaps = false;
    return t;
}

Color Texel(const Texture& t, int x, int y) {
    auto wrap = [&](int i, int n) { return t.m_repeat ? ((i % n) + n) % n : std::clamp(i, 0, n - 1); };
    return t.GetPixel(wrap(x, t.Width()), wrap(y, t.Height()));
}

Color Bilinear(const Texture& t, float u, float v) {
    const float s = u * static_cast<float>(t.Width()) - 0.5f, r = v * static_cast<float>(t.Height()) - 0.5f;
    const int x = static_cast<int>(std::floor(s)), y = static_cast<int>(std::floor(r));
    const float fx = s - static_cast<float>(x), fy = r - static_cast<float>(y);
    auto mix = [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                     a.a + (b.a - a.a) * f};
    };
    return mix(mix(Texel(t, x, y), Texel(t, x + 1, y), fx),
               mix(Texel(t, x, y + 1), Texel(t, x + 1, y + 1), fx), fy);
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether the pixel centre (px, py) lies in the quad, and its uv there.
bool Covers(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, float px,
            float py, float& u, float& v) {
    if (px < std::min(x0, x1) || px >= std::max(x0, x1) || py < std::min(y0, y1) || py >= std::max(y0, y1))
        return false;
    u = u0 + (px - x0) / (x1 - x0) * (u1 - u0);
    v = v0 + (py - y0) / (y1 - y0) * (v1 - v0);
    return true;
}

struct Case {
    const char* name;
    std::shared_ptr<Texture> texture;
    UIDrawItem item;  // texture filled in by the test
    bool expectSolid;
};

// A pill as the HUD draws it: white, rounded ends, clamped.
std::shared_ptr<Texture> Pill(bool repeat = false) {
    return Make(64, 20, repeat, [](float u, float v) {
        const float x = u * 64, y = v * 20, cx = std::clamp(x, 10.0f, 54.0f);
        const float d = std::hypot(x - cx, y - 10);
        return Color{1, 1, 1, std::clamp(10.5f - d, 0.0f, 1.0f)};
    });
}

// A ring with a faint middle and a wide transparent margin.
std::shared_ptr<Texture> Ring() {
    return Make(32, 32, false, [](float u, float v) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 32;
        if (d > 12) return Color{1, 1, 1, 0};
        return d > 9 ? Color{0.2f, 0.6f, 1, 1} : Color{1, 1, 1, 0.18f};
    });
}

UIDrawItem Item(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    return {x0, y0, x1, y1, u0, v0, u1, v1, c, nullptr, nullptr, false};
}

class QuadSplitTest : public ::testing::TestWithParam<int> {};

std::vector<Case> Cases() {
    const Color ink{0.1f, 0.08f, 0.06f, 0.88f};
    auto gradient = Make(16, 16, false, [](float u, float v) { return Color{u, v, 0.5f, 1}; });
    auto clear = Make(8, 8, false, [](float, float) { return Color{1, 1, 1, 0}; });
    auto mipmapped = Pill();
    mipmapped->m_mipmaps = true;
    // Transparent in the middle of each side and opaque at the edges, repeating: the wrap must not be
    // trimmed.
    auto tile = Make(16, 16, true, [](float u, float) {
        return std::fabs(u - 0.5f) < 0.2f ? Color{1, 1, 1, 0} : Color{1, 0, 0, 1};
    });
    return {
        {"pill as drawn, v flipped", Pill(), Item(10.25f, 20.5f, 138.7f, 60.3f, 0, 1, 1, 0, ink), true},
        {"pill magnified", Pill(), Item(-20, 5, 150, 110, 0, 1, 1, 0, {1, 1, 1, 1}), true},
        {"pill minified", Pill(), Item(30.4f, 40.6f, 55.1f, 43.2f, 0, 1, 1, 0, {0, 0, 0, 1}), false},
        {"pill mirrored", Pill(), Item(140, 100, 12, 20, 0, 0, 1, 1, {0.9f, 0.2f, 0.2f, 0.5f}), true},
        {"rounded end alone", Pill(), Item(20, 10, 60, 90, 0, 1, 10.0f / 64, 0, ink), true},
        {"rounded end, mirrored", Pill(), Item(140, 10, 100.5f, 90, 54.0f / 64, 1, 1, 0, ink), true},
        {"pill repeating", Pill(true), Item(10, 20, 138, 60, 0, 1, 1, 0, {1, 1, 1, 1}), true},
        {"ring with margin", Ring(), Item(20.5f, 10.5f, 120.5f, 110.5f, 0, 1, 1, 0, {1, 1, 1, 1}), true},
        {"part of a ring", Ring(), Item(0, 0, 150, 100, 0.1f, 0.9f, 0.6f, 0.3f, {1, 1, 1, 1}), true},
        {"no uniform middle", gradient, Item(3, 3, 150, 100, 0, 1, 1, 0, {1, 1, 1, 1}), false},
        {"all transparent", clear, Item(3, 3, 150, 100, 0, 1, 1, 0, {1, 1, 1, 1}), false},
        {"mipmapped, not scanned", mipmapped, Item(10, 20, 138, 60, 0, 1, 1, 0, {1, 1, 1, 1}), false},
        {"repeating with edges", tile, Item(10, 20, 138, 90, 0, 1, 1, 0, {1, 1, 1, 1}), false},
    };
}

TEST_P(QuadSplitTest, PiecesDrawTheSamePixels) {
    const Case c = Cases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    const Texture& tex = *c.texture;
    UIDrawItem item = c.item;
    item.texture = &c.texture;
    const TextureShape shape = ScanTextureShape(tex);
    UIQuadPiece pieces[kMaxUIQuadPieces];
    const int n = SplitUIQuad(item, shape, pieces);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, kMaxUIQuadPieces);
    float solidArea = 0;
    for (int i = 0; i < n; ++i)
        if (pieces[i].solid)
            solidArea += std::fabs((pieces[i].x1 - pieces[i].x0) * (pieces[i].y1 - pieces[i].y0));
    EXPECT_EQ(solidArea > 0, c.expectSolid);

    int drawn = 0, mismatched = 0, doubled = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float u = 0, v = 0;
            Color want{0, 0, 0, 0};
            if (Covers(item.x0, item.y0, item.x1, item.y1, item.u0, item.v0, item.u1, item.v1, px, py, u, v))
                want = Times(item.color, Bilinear(tex, u, v));
            Color got{0, 0, 0, 0};
            int hits = 0;
            for (int i = 0; i < n; ++i) {
                const UIQuadPiece& p = pieces[i];
                if (!Covers(p.x0, p.y0, p.x1, p.y1, p.u0, p.v0, p.u1, p.v1, px, py, u, v)) continue;
                ++hits;
                got = p.solid ? p.color : Times(p.color, Bilinear(tex, u, v));
            }
            doubled += hits > 1;
            if (want.a == 0 && got.a == 0) continue;  // blending leaves the pixel as it was
            ++drawn;
            const float e = 1e-4f;
            if (std::fabs(want.r - got.r) > e || std::fabs(want.g - got.g) > e ||
                std::fabs(want.b - got.b) > e || std::fabs(want.a - got.a) > e)
                ++mismatched;
        }
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(mismatched, 0) << "of " << drawn << " pixels drawn";
}

INSTANTIATE_TEST_SUITE_P(Images, QuadSplitTest, ::testing::Range(0, static_cast<int>(Cases().size())));

// The trimmed pill keeps only what can show: no piece reaches past the pixels the image colours.
TEST(QuadSplit, TransparentMarginsAreLeftOut) {
    auto ring = Ring();
    UIDrawItem item = Item(0, 0, 128, 128, 0, 1, 1, 0, {1, 1, 1, 1});
    item.texture = &ring;
    UIQuadPiece pieces[kMaxUIQuadPieces];
    const int n = SplitUIQuad(item, ScanTextureShape(*ring), pieces);
    ASSERT_GT(n, 0);
    float x0 = 1e9f, x1 = -1e9f;
    for (int i = 0; i < n; ++i) {
        x0 = std::min({x0, pieces[i].x0, pieces[i].x1});
        x1 = std::max({x1, pieces[i].x0, pieces[i].x1});
    }
    // The ring spans texels 4..28 of 32, 16 to 112 screen pixels; half a texel (2 px) of filter reach.
    EXPECT_NEAR(x0, 14, 0.5f);
    EXPECT_NEAR(x1, 114, 0.5f);
}

}  // namespace

// A piece cut against an opaque cover drawn after it: the pieces left draw every pixel of it that
// the cover does not (by pixel centre, as the rasteriser decides), none twice and none under the
// cover. A textured piece is kept whole unless the cover hides all of it.
TEST(QuadSplit, CoverSubtractionDrawsExactlyThePixelsLeftShowing) {
    const Color red{1, 0, 0, 0.9f};
    const auto solid = [&](float x0, float y0, float x1, float y1) {
        return UIQuadPiece{x0, y0, x1, y1, 0, 0, 0, 0, red, true};
    };
    const struct {
        const char* name;
        UIQuadPiece piece, cover;
        int expected;  // SubtractCover's result
    } cases[] = {
        {"outline under its fill", solid(10, 10.5f, 150, 60.5f), solid(10, 12.5f, 150, 58.5f), 2},
        {"cover inside", solid(10, 10, 150, 100), solid(40.3f, 30.7f, 90.2f, 70.1f), 4},
        {"cover across the left end", solid(10, 10, 150, 100), solid(0, 20, 50, 60), 3},
        {"cover past the bottom", solid(10, 10, 150, 100), solid(0, 50, 200, 120), 1},
        {"mirrored piece", solid(150, 100, 10, 10), solid(20, 20, 60, 60), 4},
        {"wholly under", solid(20, 20, 60, 60), solid(20, 20, 60, 60), 0},
        {"apart", solid(10, 10, 50, 50), solid(50, 10, 90, 50), -1},
        {"textured, partly under", {10, 10, 150, 100, 0, 1, 1, 0, red, false}, solid(20, 20, 60, 60), -1},
        {"textured, wholly under", {30, 30, 50, 50, 0, 1, 1, 0, red, false}, solid(20, 20, 60, 60), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIQuadPiece out[4];
        const int n = SubtractCover(c.piece, c.cover, out);
        EXPECT_EQ(n, c.expected);
        auto in = [](const UIQuadPiece& p, float px, float py) {
            return px >= std::min(p.x0, p.x1) && px < std::max(p.x0, p.x1) && py >= std::min(p.y0, p.y1) &&
                   py < std::max(p.y0, p.y1);
        };
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const bool want = in(c.piece, px, py) && !in(c.cover, px, py);
                int hits = 0;
                if (n < 0) hits = in(c.piece, px, py);
                for (int i = 0; i < n; ++i) hits += in(out[i], px, py);
                // A piece kept whole may reach under the cover, which is drawn over it.
                if (n < 0 ? (want && hits != 1) : (hits != (want ? 1 : 0))) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        for (int i = 0; i < std::max(n, 0); ++i) {
            EXPECT_TRUE(out[i].solid);
            EXPECT_EQ(out[i].color.a, red.a);
        }
    }
}

// A pill's rounded end, as a sliced image draws it on its own: a large one is much of it solid (the
// band of rows its middle runs on along), a small one stays one textured piece with its strips,
// since the band's extra pieces would cost more than they save. The table above checks that the
// pieces draw the same pixels.
TEST(QuadSplit, ALargeRoundedEndIsMostlySolid) {
    auto pill = Pill();
    const TextureShape shape = ScanTextureShape(*pill);
    const struct {
        float w, h;      // screen pixels
        float minShare;  // of the end's area drawn solid
        float maxShare;
    } cases[] = {{40, 80, 0.35f, 1}, {20, 40, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        UIDrawItem item =
            Item(20, 10, 20 + c.w, 10 + c.h, 0, 1, 10.0f / 64, 0, {1, 1, 1, 1});  // texels 0..10
        item.texture = &pill;
        UIQuadPiece pieces[kMaxUIQuadPieces];
        const int n = SplitUIQuad(item, shape, pieces);
        float solid = 0;
        for (int i = 0; i < n; ++i)
            if (pieces[i].solid)
                solid += std::fabs((pieces[i].x1 - pieces[i].x0) * (pieces[i].y1 - pieces[i].y0));
        EXPECT_GE(solid, c.minShare * c.w * c.h);
        EXPECT_LE(solid, c.maxShare * c.w * c.h);
    }
}
