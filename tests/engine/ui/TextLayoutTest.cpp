// Text shaping with the Debian fonts: every code point of the game's scripts finds a glyph (no
// missing-glyph boxes), lines grow with their text and wrap inside their box, and the anchored
// layout scales from the 1080 x 1920 reference to the real screen.
#include <gtest/gtest.h>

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
    GlyphAtlas atlas(256, 32);
    auto texelsOf = [&](const GlyphAtlas::Glyph& g) {
        const int n = atlas.Size();
        const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(n)));
        const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(n)));
        EXPECT_EQ(std::lround(g.u1 * static_cast<float>(n)) - x0, g.width);
        EXPECT_EQ(std::lround(g.v1 * static_cast<float>(n)) - y0, g.height);
        std::vector<uint8_t> out;
        const std::vector<uint8_t>& px = atlas.AtlasTexture()->Pixels();
        for (int y = y0; y < y0 + g.height; ++y)
            for (int x = x0; x < x0 + g.width; ++x) out.push_back(px[static_cast<size_t>(y) * n + x]);
        return out;
    };
    const int face = fonts.FaceFor('W');
    const std::vector<uint8_t> before = texelsOf(atlas.Get(fonts, face, fonts.GlyphIndex(face, 'W'), 20));
    const uint64_t generation = atlas.Generation();
    for (uint32_t cp = 'a'; cp <= 'z' && atlas.Size() == 32; ++cp)
        atlas.Get(fonts, fonts.FaceFor(cp), fonts.GlyphIndex(fonts.FaceFor(cp), cp), 20);
    ASSERT_GT(atlas.Size(), 32);
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(texelsOf(atlas.Get(fonts, face, fonts.GlyphIndex(face, 'W'), 20)), before);
}

// A label that pulses or fits its width asks for a new size every frame; on the ladder a whole
// pulse of a clock's digits (48 to 62 pixels in tenths) bakes a few sizes, not one per pixel, and
// each size still draws at its own height.
TEST(TextLayoutTest, NearSizesShareABakeAndDrawAtTheirOwnSize) {
    FontSet& fonts = FontSet::Default();
    ASSERT_GE(fonts.FaceCount(), 1);
    GlyphAtlas atlas(2048, 2048);
    std::vector<GlyphQuad> quads;
    float lastHeight = 0;
    for (float px = 48; px <= 62; px += 0.1f) {
        LayoutText("0123456789", px, 0, TextAlign::Left, fonts, atlas, quads);
        ASSERT_EQ(quads.size(), 10u);
        EXPECT_GE(quads[0].y1 - quads[0].y0, lastHeight) << px << " px draws no smaller than a smaller size";
        lastHeight = quads[0].y1 - quads[0].y0;
    }
    // 48, 52, 57 and 62: four bakes of each digit where one a whole pixel size would be fifteen.
    EXPECT_LE(atlas.Bakes(), 10u * 4);
    EXPECT_EQ(atlas.Restarts(), 0);
    // Small text keeps a bake of its own at each size.
    for (int px = 4; px < GlyphAtlas::kExactBelow; ++px) EXPECT_EQ(GlyphAtlas::BakedSize(px), px);
    for (int px = GlyphAtlas::kExactBelow; px <= 256; ++px) {
        EXPECT_GE(GlyphAtlas::BakedSize(px), px);
        EXPECT_LE(GlyphAtlas::BakedSize(px), px * 1.1f) << px << " px would shrink more than 9%";
    }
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
    // 60 pixels is drawn from a larger bake, shrunk by the same factor everywhere.
    const float k = 60.0f / static_cast<float>(GlyphAtlas::BakedSize(60));
    ASSERT_LT(k, 1.0f);
    int glyphs = 0;
    for (const UIDrawItem& it : list.items) {
        if (it.texture != &atlas.AtlasTexture()) continue;
        ++glyphs;
        // A quad as wide as the texels it samples, at the bake's scale.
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

}  // namespace
