// Text shaping with the Debian fonts: every code point of the game's scripts finds a glyph (no
// missing-glyph boxes), lines grow with their text and wrap inside their box, and the anchored
// layout scales from the 1080 x 1920 reference to the real screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

TEST(TextLayoutTest, EveryScriptMapsEveryCodePointToAGlyph) {
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 2) << "fonts-dejavu-core and fonts-wqy-microhei must be installed";
    const char* samples[] = {"Buddy 12 points!",     "Пёс нашёл кость — ура",  "小狗找到了骨头",
                             "子犬が骨を見つけた",   "강아지가 뼈를 찾았어요", "Ça fête: Größe, ¿qué?",
                             "Köpek kemiği buldu İı"};
    std::vector<uint32_t> cps;
    for (const char* s : samples) {
        SCOPED_TRACE(s);
        Utf8::Decode(s, cps);
        for (uint32_t cp : cps) {
            if (cp == ' ') continue;
            int face = fonts.FaceFor(cp);
            ASSERT_GE(face, 0) << "U+" << std::hex << cp;
            EXPECT_NE(fonts.GlyphIndex(face, cp), 0);
        }
        std::vector<GlyphQuad> quads;
        TextLayoutResult r = LayoutText(s, 48, 0, TextAlign::Left, fonts, GlyphAtlas::Default(), quads);
        EXPECT_EQ(r.missing, 0);
        EXPECT_GT(r.width, 0);
    }
    // Latin comes from the primary face, CJK from the fallback.
    EXPECT_EQ(fonts.FaceFor('A'), 0);
    EXPECT_GT(fonts.FaceFor(0x72D7), 0);  // 狗
}

TEST(TextLayoutTest, WidthGrowsWithTextAndWrapsInsideTheBox) {
    FontSet& fonts = FontSet::Default();
    std::vector<GlyphQuad> quads;
    float previous = 0;
    for (const char* s : {"П", "Пё", "Пёс", "Пёс 小", "Пёс 小狗"}) {
        TextLayoutResult r = LayoutText(s, 40, 0, TextAlign::Left, fonts, GlyphAtlas::Default(), quads);
        EXPECT_GT(r.width, previous) << s;
        EXPECT_EQ(r.lines, 1);
        previous = r.width;
    }
    const std::string longText = "the quick dog digs up a golden bone and barks";
    TextLayoutResult one = LayoutText(longText, 40, 0, TextAlign::Left, fonts, GlyphAtlas::Default(), quads);
    TextLayoutResult wrapped =
        LayoutText(longText, 40, 300, TextAlign::Center, fonts, GlyphAtlas::Default(), quads);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 300);
    EXPECT_NEAR(wrapped.height, one.height * static_cast<float>(wrapped.lines), 1e-3f);
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.x0, -4);  // a glyph's left bearing may poke out by a pixel or two
        EXPECT_LE(q.x1, 304);
    }
    // CJK wraps between characters even without spaces.
    TextLayoutResult cjk = LayoutText("小狗找到了骨头小狗找到了骨头", 40, 200, TextAlign::Left, fonts,
                                      GlyphAtlas::Default(), quads);
    EXPECT_GT(cjk.lines, 1);
    EXPECT_LE(cjk.width, 200);
}

// A glyph baked before the atlas doubles its side still finds its own texels afterwards (its uvs
// follow the bigger texture), and the doubling tells cached layouts to lay out again.
TEST(TextLayoutTest, GlyphsKeepTheirTexelsWhenTheAtlasGrows) {
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 1);
    GlyphAtlas atlas(512, 64);
    // At the field's own size a quad is as many pixels as the texels it samples.
    const int px = GlyphAtlas::kFieldSize;
    auto texelsOf = [&](const GlyphAtlas::Glyph& g) {
        const int n = atlas.Size();
        const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(n)));
        const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(n)));
        EXPECT_EQ(std::lround(g.u1 * static_cast<float>(n)) - x0, g.width);
        EXPECT_EQ(std::lround(g.v1 * static_cast<float>(n)) - y0, g.height);
        std::vector<uint8_t> out;
        const std::vector<uint8_t>& texels = atlas.AtlasTexture()->Pixels();
        for (int y = y0; y < y0 + g.height; ++y)
            for (int x = x0; x < x0 + g.width; ++x) out.push_back(texels[static_cast<size_t>(y) * n + x]);
        return out;
    };
    const int face = fonts.FaceFor('W');
    const std::vector<uint8_t> before = texelsOf(atlas.Get(fonts, face, fonts.GlyphIndex(face, 'W'), px));
    ASSERT_FALSE(before.empty());
    const uint64_t generation = atlas.Generation();
    for (uint32_t cp = 'a'; cp <= 'z' && atlas.Size() == 64; ++cp)
        atlas.Get(fonts, fonts.FaceFor(cp), fonts.GlyphIndex(fonts.FaceFor(cp), cp), px);
    ASSERT_GT(atlas.Size(), 64);
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(texelsOf(atlas.Get(fonts, face, fonts.GlyphIndex(face, 'W'), px)), before);
}

// A glyph's texels are the distance to its outline: kOnEdge on it, more inside (the middle of a
// bold stroke well above it), less outside, down to next to nothing at the quad's margin.
TEST(TextLayoutTest, AGlyphIsBakedAsTheDistanceToItsOutline) {
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 1);
    GlyphAtlas atlas(512, 512);
    const int face = fonts.FaceFor('l');
    const GlyphAtlas::Glyph g = atlas.Get(fonts, face, fonts.GlyphIndex(face, 'l'), GlyphAtlas::kFieldSize);
    ASSERT_TRUE(g.valid);
    const int n = atlas.Size();
    const std::vector<uint8_t>& texels = atlas.AtlasTexture()->Pixels();
    const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(n)));
    const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(n)));
    const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
    auto at = [&](int x, int y) {
        return static_cast<int>(texels[static_cast<size_t>(y0 + y) * n + x0 + x]);
    };
    // Along the row through the middle: next to nothing at the margins, rising to the stroke's middle.
    const int y = h / 2;
    EXPECT_LT(at(0, y), GlyphAtlas::kOnEdge / 8);
    EXPECT_LT(at(w - 1, y), GlyphAtlas::kOnEdge / 8);
    int peak = 0, crossings = 0;
    for (int x = 0; x < w; ++x) {
        peak = std::max(peak, at(x, y));
        if (x > 0 && (at(x - 1, y) < GlyphAtlas::kOnEdge) != (at(x, y) < GlyphAtlas::kOnEdge)) ++crossings;
    }
    EXPECT_GT(peak, GlyphAtlas::kOnEdge + 40) << "the stroke's middle is well inside";
    EXPECT_EQ(crossings, 2) << "one stroke: in at its left edge, out at its right";
}

// A label that pulses or fits its width asks for a new size every frame; every size draws from the
// one field each glyph has, at its own height, so a whole pulse of a clock's digits (48 to 62
// pixels in tenths) and any small size bake ten fields and no more.
TEST(TextLayoutTest, EverySizeSharesOneBakeAndDrawsAtItsOwnSize) {
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 1);
    GlyphAtlas atlas(2048, 256);
    std::vector<GlyphQuad> quads;
    float lastHeight = 0;
    for (float px = 48; px <= 62; px += 0.1f) {
        LayoutText("0123456789", px, 0, TextAlign::Left, fonts, atlas, quads);
        ASSERT_EQ(quads.size(), 10u);
        EXPECT_GE(quads[0].y1 - quads[0].y0, lastHeight) << px << " px draws no smaller than a smaller size";
        lastHeight = quads[0].y1 - quads[0].y0;
    }
    const float sizes[] = {4, 9, 14, 24, 48, 100, 256};
    const int face = fonts.FaceFor('8');
    const GlyphAtlas::Glyph field =
        atlas.Get(fonts, face, fonts.GlyphIndex(face, '8'), GlyphAtlas::kFieldSize);
    for (float px : sizes) {
        SCOPED_TRACE(px);
        LayoutText("8", px, 0, TextAlign::Left, fonts, atlas, quads);
        ASSERT_EQ(quads.size(), 1u);
        const float k = px / static_cast<float>(GlyphAtlas::kFieldSize);
        EXPECT_NEAR(quads[0].y1 - quads[0].y0, field.height * k, 1e-3f);
        EXPECT_NEAR(quads[0].x1 - quads[0].x0, field.width * k, 1e-3f);
        EXPECT_EQ(quads[0].u0, field.u0);
        EXPECT_EQ(quads[0].v1, field.v1);
    }
    EXPECT_EQ(atlas.Bakes(), 10u);
    EXPECT_EQ(atlas.Restarts(), 0);
}

// Two labels in one frame, the second making the atlas grow: the first one's glyphs, laid out
// before, must still map onto the texels of the atlas the frame draws with.
TEST(UILayoutTest, LabelsLaidOutBeforeTheAtlasGrowsInTheSameFrameMapOntoItsNewSize) {
    World world;
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 1);
    GlyphAtlas atlas(512, 64);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    for (const char* text : {"Ab", "the quick brown fox jumps over the lazy dog 0123456789"}) {
        GameObject& go = GameObject::Create("Label");
        go.transform().SetParent(&root.transform(), false);
        go.AddComponent<UIRect>().m_sizeDelta = {1000, 200};
        auto& label = go.AddComponent<UILabel>();
        label.m_text = text;
        label.m_fontSize = 60;
        label.m_shadow = false;
    }
    UIDrawList list;
    BuildUIDrawList(world, 1080, 1920, list, fonts, atlas);
    ASSERT_GT(atlas.Size(), 64) << "the second label makes it grow";
    const float n = static_cast<float>(atlas.Size());
    // 60 pixels is drawn from the fields' size, scaled by the same factor everywhere.
    const float k = 60.0f / static_cast<float>(GlyphAtlas::kFieldSize);
    int glyphs = 0;
    for (const UIDrawItem& it : list.items) {
        if (it.texture != &atlas.AtlasTexture()) continue;
        ++glyphs;
        // A quad as wide as the texels it samples, at the fields' scale.
        EXPECT_NEAR((it.u1 - it.u0) * n * k, it.x1 - it.x0, 0.01f);
        EXPECT_NEAR((it.v1 - it.v0) * n * k, it.y1 - it.y0, 0.01f);
    }
    EXPECT_GT(glyphs, 40);
}

TEST(UILayoutTest, AnchorsScaleFromTheReferenceResolution) {
    World world;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& bar = GameObject::Create("TopBar");
    bar.transform().SetParent(&root.transform(), false);
    auto& r = bar.AddComponent<UIRect>();
    r.m_anchorMin = {0, 0};
    r.m_anchorMax = {1, 0};  // stretched along the top edge
    r.m_pivot = {0.5f, 0};
    r.m_sizeDelta = {-40, 200};
    r.m_anchoredPosition = {0, 20};
    auto& img = bar.AddComponent<UIImage>();
    img.m_color = {1, 0, 0, 1};
    GameObject& dot = GameObject::Create("Dot");
    dot.transform().SetParent(&bar.transform(), false);
    auto& d = dot.AddComponent<UIRect>();  // centred, 100 x 100 reference pixels
    dot.AddComponent<UIImage>();
    dot.AddComponent<UIGroup>().m_alpha = 0.5f;

    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {720, 1920, 0.816497f}};
    UIDrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        BuildUIDrawList(world, c.w, c.h, list);
        ASSERT_EQ(list.items.size(), 2u);
        const UIRectPx& br = r.ScreenRect();
        EXPECT_NEAR(br.x, 20 * c.scale, 1e-3f);
        EXPECT_NEAR(br.width, static_cast<float>(c.w) - 40 * c.scale, 1e-3f);
        EXPECT_NEAR(br.y, 20 * c.scale, 1e-3f);
        EXPECT_NEAR(br.height, 200 * c.scale, 1e-3f);
        const UIRectPx& dr = d.ScreenRect();
        EXPECT_NEAR(dr.x + dr.width / 2, br.x + br.width / 2, 1e-3f);
        EXPECT_NEAR(dr.width, 100 * c.scale, 1e-3f);
        EXPECT_FLOAT_EQ(list.items[1].color.a, 0.5f);
    }
    bar.SetActive(false);
    BuildUIDrawList(world, 1080, 1920, list);
    EXPECT_TRUE(list.items.empty());
}

// The ink is where the glyphs fall: inside the block, placed by the label's alignment, shorter than
// the line for lower-case letters (no capitals, no descenders), and nothing at all for no text.
TEST(UILayoutTest, ALabelsInkIsWhereItsGlyphsAreDrawn) {
    World world;
    ASSERT_GE(FontSet::Default().FaceCount(), 1);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& go = GameObject::Create("Label");
    go.transform().SetParent(&root.transform(), false);
    auto& rect = go.AddComponent<UIRect>();
    rect.m_sizeDelta = {800, 300};
    auto& label = go.AddComponent<UILabel>();
    label.m_fontSize = 100;
    struct Case {
        const char* text;
        TextAlign align;
        UILabel::VAlign valign;
    } cases[] = {{"one", TextAlign::Left, UILabel::VAlign::Top},
                 {"one", TextAlign::Right, UILabel::VAlign::Bottom},
                 {"none", TextAlign::Center, UILabel::VAlign::Middle}};
    UIDrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.m_text = c.text;
        label.m_align = c.align;
        label.m_verticalAlign = c.valign;
        BuildUIDrawList(world, 1080, 1920, list);
        const UIRectPx& r = rect.ScreenRect();
        const UIRectPx& ink = label.InkRect();
        const TextLayoutResult& block = label.Layout();
        EXPECT_GE(ink.x, r.x - 1);
        EXPECT_LE(ink.x + ink.width, r.x + r.width + 1);
        EXPECT_GT(ink.width, block.width * 0.6f);
        EXPECT_LE(ink.width, block.width + 1);
        EXPECT_GT(ink.height, 20.0f);
        EXPECT_LT(ink.height, block.height * 0.8f) << "x-height letters are shorter than the line";
        const float left = ink.x - r.x, right = r.x + r.width - (ink.x + ink.width);
        const float top = ink.y - r.y, bottom = r.y + r.height - (ink.y + ink.height);
        if (c.align == TextAlign::Left) EXPECT_LT(left, 20.0f);
        if (c.align == TextAlign::Right) EXPECT_LT(right, 20.0f);
        if (c.align == TextAlign::Center) EXPECT_NEAR(left, right, 4.0f);
        if (c.valign == UILabel::VAlign::Top) EXPECT_LT(top, bottom);
        if (c.valign == UILabel::VAlign::Bottom) EXPECT_GT(top, bottom);
    }
    label.m_text = "";
    BuildUIDrawList(world, 1080, 1920, list);
    EXPECT_EQ(label.InkRect().width, 0.0f);
}

// A glyph's quad is drawn only where the text program can colour a pixel: every pixel of the whole
// quad that the program's coverage (the field sampled bilinearly at the pixel's centre, as GL
// does, over a footprint of kFieldSize / size texels) leaves above zero lies in the part kept,
// at sizes from tiny to large and for Latin and CJK glyphs alike; and the part kept is smaller than
// the quad, by more at the sizes the HUD uses.
TEST(TextLayoutTest, GlyphQuadsKeepEveryPixelTheTextProgramColours) {
    FontSet& fonts = FontSet::Default();
    GlyphAtlas atlas(1024, 1024);
    const struct {
        float size;
        float maxKept;  // at most this share of the quads' area is kept
    } cases[] = {{4, 1}, {7, 1}, {11, 0.95f}, {16, 0.8f}, {23, 0.8f}, {24, 0.8f}, {40, 0.8f}, {130, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<GlyphQuad> quads;
        LayoutText("Og j小W,", c.size, 0, TextAlign::Left, fonts, atlas, quads);
        ASSERT_FALSE(quads.empty());
        const Texture& tex = *atlas.AtlasTexture();
        const std::vector<uint8_t>& texels = tex.Pixels();
        const int n = tex.Width();
        auto texel = [&](int x, int y) {
            return static_cast<float>(
                texels[static_cast<size_t>(std::clamp(y, 0, n - 1)) * n + std::clamp(x, 0, n - 1)]);
        };
        const float footprint =
            static_cast<float>(GlyphAtlas::kFieldSize) / static_cast<float>(TextPixelSize(c.size));
        const float perValue = static_cast<float>(GlyphAtlas::kSpread) / GlyphAtlas::kOnEdge;  // texels
        double whole = 0, kept = 0;
        int outside = 0, coloured = 0;
        for (const GlyphQuad& q : quads) {
            const float w = q.x1 - q.x0, h = q.y1 - q.y0;
            const float kx0 = q.x0 + w * q.reach[0], ky0 = q.y0 + h * q.reach[1], kx1 = q.x0 + w * q.reach[2],
                        ky1 = q.y0 + h * q.reach[3];
            whole += w * h;
            kept += std::max(0.0f, kx1 - kx0) * std::max(0.0f, ky1 - ky0);
            // Pixel centres a third of a pixel off the grid, where a label lands after rounding.
            for (float py = std::floor(q.y0) + 0.33f; py < q.y1; ++py)
                for (float px = std::floor(q.x0) + 0.33f; px < q.x1; ++px) {
                    if (px < q.x0 || py < q.y0) continue;
                    const float s = (q.u0 + (px - q.x0) / w * (q.u1 - q.u0)) * static_cast<float>(n) - 0.5f,
                                t = (q.v0 + (py - q.y0) / h * (q.v1 - q.v0)) * static_cast<float>(n) - 0.5f;
                    const int ix = static_cast<int>(std::floor(s)), iy = static_cast<int>(std::floor(t));
                    const float fx = s - static_cast<float>(ix), fy = t - static_cast<float>(iy);
                    const float top = texel(ix, iy) + (texel(ix + 1, iy) - texel(ix, iy)) * fx,
                                bottom = texel(ix, iy + 1) + (texel(ix + 1, iy + 1) - texel(ix, iy + 1)) * fx;
                    const float value = top + (bottom - top) * fy;
                    const float distance = (value - GlyphAtlas::kOnEdge) * perValue;  // texels
                    if (distance / footprint + 0.5f <= 0) continue;
                    ++coloured;
                    outside += px < kx0 || px >= kx1 || py < ky0 || py >= ky1;
                }
        }
        EXPECT_GT(coloured, 0);
        EXPECT_EQ(outside, 0) << "of " << coloured << " pixels coloured";
        EXPECT_LE(kept, whole * c.maxKept + 1e-3);
    }
}

}  // namespace
