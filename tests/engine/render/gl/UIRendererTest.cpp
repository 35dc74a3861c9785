// The UI pass over the scene: a Cyrillic and Chinese label draws glyph pixels inside its rect and
// leaves the rest of the screen alone; glyphs drawn from their distance fields cover what the
// font's own rasteriser covers at every size, with edges as sharp; solid images draw their colour.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Resources.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/gl/GlTestContext.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

class UIRendererTest : public gltest::GlTest {};

// An image under the canvas p_root, its top-left corner p_x, p_y reference pixels from the
// screen's top left.
UIRect& PlaceImage(GameObject& p_root, const char* p_texture, Color p_color, float p_x, float p_y, float p_w,
                   float p_h) {
    GameObject& go = GameObject::Create("Image");
    go.transform().SetParent(&p_root.transform(), false);
    auto& r = go.AddComponent<UIRect>();
    r.m_anchorMin = r.m_anchorMax = {0, 1};
    r.m_pivot = {0, 1};
    r.m_anchoredPosition = {p_x, -p_y};
    r.m_sizeDelta = {p_w, p_h};
    auto& img = go.AddComponent<UIImage>();
    img.m_texture = p_texture;
    img.m_color = p_color;
    return r;
}

TEST_F(UIRendererTest, LabelWithCyrillicAndChineseDrawsGlyphPixels) {
    World world;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform(), false);
    auto& pr = panel.AddComponent<UIRect>();
    pr.m_anchorMin = {0, 1};
    pr.m_anchorMax = {1, 1};
    pr.m_pivot = {0.5f, 1};
    pr.m_sizeDelta = {0, 300};
    panel.AddComponent<UIImage>().m_color = {0, 0.6f, 0, 1};
    GameObject& text = GameObject::Create("Label");
    text.transform().SetParent(&root.transform(), false);
    auto& tr = text.AddComponent<UIRect>();
    tr.m_sizeDelta = {1000, 400};
    auto& label = text.AddComponent<UILabel>();
    label.m_text = "Пёс 小狗";
    label.m_fontSize = 200;
    label.m_color = {1, 1, 0, 1};
    label.m_shadow = false;

    UIRenderer ui(world);
    ASSERT_TRUE(ui.Active());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    auto px = ReadAll();
    const UIRectPx& r = tr.ScreenRect();
    int inside = 0, outsideText = 0;
    for (int y = 0; y < gltest::kHeight; ++y)
        for (int x = 0; x < gltest::kWidth; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * gltest::kWidth + static_cast<size_t>(x)) * 4];
            bool yellow = p[0] > 128 && p[1] > 128 && p[2] < 80;
            float sy = static_cast<float>(gltest::kHeight - 1 - y);  // screen y down
            bool inRect = r.Contains({static_cast<float>(x), sy});
            if (yellow) (inRect ? inside : outsideText)++;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outsideText, 0);
    EXPECT_EQ(label.Layout().missing, 0);
    // The panel across the bottom: green there, black above it.
    Color bottom = Pixel(gltest::kWidth / 2, 2), top = Pixel(gltest::kWidth / 2, gltest::kHeight - 3);
    EXPECT_GT(bottom.g, 0.5f);
    EXPECT_LT(top.g, 0.05f);
    EXPECT_LE(ui.LastDrawCalls(), 3);
}

// Rows of panel, icon and second panel, as a leaderboard lays them out: one call per texture. Where
// quads overlap, the later one still lands on top.
// How much a glyph covers and how many pixels are part-covered (its soft edge), as stb_truetype
// rasterises it straight at a size: what the distance field must reproduce.
struct Ink {
    double total = 0;  // pixels' worth of coverage
    int partial = 0;   // pixels between a tenth and nine tenths covered
};
void Count(Ink& p_ink, float p_coverage) {
    p_ink.total += p_coverage;
    if (p_coverage > 0.1f && p_coverage < 0.9f) ++p_ink.partial;
}

TEST_F(UIRendererTest, GlyphsCoverWhatTheRasteriserCoversAndStaySharpAtEverySize) {
    const struct {
        const char* font;
        const char* text;  // one glyph
        uint32_t codepoint;
        float px;
    } cases[] = {
        {"dejavu/DejaVuSans-Bold.ttf", "a", 'a', 12},  {"dejavu/DejaVuSans-Bold.ttf", "a", 'a', 14},
        {"dejavu/DejaVuSans-Bold.ttf", "R", 'R', 28},  {"dejavu/DejaVuSans-Bold.ttf", "g", 'g', 64},
        {"dejavu/DejaVuSans-Bold.ttf", "S", 'S', 150}, {"wqy/wqy-microhei.ttc", "骨", 0x9AA8, 14},
        {"wqy/wqy-microhei.ttc", "骨", 0x9AA8, 28},    {"wqy/wqy-microhei.ttc", "骨", 0x9AA8, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.px) + " px");
        std::ifstream file(std::string("/usr/share/fonts/truetype/") + c.font, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
        stbtt_fontinfo info{};
        if (bytes.empty() ||
            !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
            GTEST_SKIP() << "no " << c.font;
        Ink want;
        int w = 0, h = 0;
        const float scale = stbtt_ScaleForPixelHeight(&info, c.px);
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, scale, scale, static_cast<int>(c.codepoint),
                                                         &w, &h, nullptr, nullptr);
        for (int i = 0; i < w * h; ++i) Count(want, static_cast<float>(bitmap[i]) / 255.0f);
        stbtt_FreeBitmap(bitmap, nullptr);

        World world;
        GameObject& root = GameObject::Create("Canvas");
        root.AddComponent<UICanvas>().m_referenceResolution = {gltest::kWidth, gltest::kHeight};
        GameObject& text = GameObject::Create("Label");
        text.transform().SetParent(&root.transform(), false);
        text.AddComponent<UIRect>().m_sizeDelta = {gltest::kWidth, gltest::kHeight};
        auto& label = text.AddComponent<UILabel>();
        label.m_text = c.text;
        label.m_fontSize = c.px;
        label.m_shadow = false;
        UIRenderer ui(world);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Render(gltest::kWidth, gltest::kHeight);
        ASSERT_EQ(label.Layout().missing, 0);
        Ink shown;
        const std::vector<uint8_t> px = ReadAll();
        for (size_t i = 0; i < px.size(); i += 4) Count(shown, static_cast<float>(px[i]) / 255.0f);
        // As much ink, give or take a few hundredths, and no wider an edge: a blurred glyph has far
        // more part-covered pixels, a thinned or a fattened one less or more ink.
        EXPECT_NEAR(shown.total, want.total, want.total * 0.08) << "pixels' worth of coverage";
        EXPECT_LE(shown.partial, want.partial * 1.25 + 2) << "part-covered pixels, against " << want.partial;
    }
}

TEST_F(UIRendererTest, QuadsBatchByTextureAndOverlapsKeepTheirOrder) {
    World world;
    // A faint checker, so no texel run is uniform enough to be drawn as a solid quad.
    auto solid = [](Color c) {
        auto t = std::make_shared<Texture>(4, 4, c);
        for (int y = 0; y < 4; ++y)
            for (int x = (y & 1); x < 4; x += 2) t->SetPixel(x, y, c.Scaled(0.95f));
        t->m_repeat = false;
        t->m_mipmaps = false;
        return t;
    };
    Resources::Instance().AddTexture("ui_test_red", solid({1, 0, 0, 1}));
    Resources::Instance().AddTexture("ui_test_blue", solid({0, 0, 1, 1}));
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    auto image = [&](const char* tex, float x, float y, float w, float h) -> UIRect& {
        return PlaceImage(root, tex, Color::White(), x, y, w, h);
    };
    // The colour at a point of a rect, by fractions of its size from its top-left corner.
    auto at = [](const UIRect& r, float fx, float fy) {
        const UIRectPx& p = r.ScreenRect();
        return Pixel(static_cast<int>(p.x + p.width * fx),
                     gltest::kHeight - 1 - static_cast<int>(p.y + p.height * fy));
    };
    UIRect* first = nullptr;
    for (int row = 0; row < 4; ++row) {
        const float y = 80.0f + 240.0f * static_cast<float>(row);  // reference pixels
        UIRect& red = image("ui_test_red", 80, y, 160, 160);
        if (!first) first = &red;
        image("ui_test_blue", 320, y, 160, 160);
        image("", 560, y, 160, 160);
    }
    UIRenderer ui(world);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(ui.LastDrawCalls(), 3);
    EXPECT_GT(at(*first, 0.5f, 0.5f).r, 0.85f);

    // Red, blue over it, red over that: the last red is on top where all three meet.
    UIRect& over = image("ui_test_blue", 120, 120, 80, 80);
    image("ui_test_red", 144, 144, 32, 32);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(ui.LastDrawCalls(), 4);  // the blue joins its batch; the last red cannot
    const Color mid = at(over, 0.5f, 0.5f), blue = at(over, 0.1f, 0.1f);
    EXPECT_GT(mid.r, 0.85f);
    EXPECT_LT(mid.b, 0.1f);
    EXPECT_GT(blue.b, 0.85f);
    EXPECT_LT(blue.r, 0.1f);
}

// A pill's middle is drawn by the solid program and its rounded ends by the textured one, in
// batches of their own; what is drawn over the middle (a textured icon, then a solid mark) must
// still land on top of it, the pill's corners must stay as transparent as its texture, and a
// translucent solid must still blend while opaque ones are written without blending.
TEST_F(UIRendererTest, SolidMiddlesKeepTheirPlaceInTheDrawOrder) {
    World world;
    auto pill = std::make_shared<Texture>(64, 16, Color{1, 1, 1, 0});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, 8.0f, 56.0f);
            if (std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - 8) <= 8)
                pill->SetPixel(x, y, Color::White());
        }
    pill->m_repeat = false;
    pill->m_mipmaps = false;
    auto checker = std::make_shared<Texture>(4, 4, Color{0, 0, 1, 1});
    for (int y = 0; y < 4; ++y)
        for (int x = (y & 1); x < 4; x += 2) checker->SetPixel(x, y, Color{0, 0, 0.95f, 1});
    checker->m_repeat = false;
    checker->m_mipmaps = false;
    Resources::Instance().AddTexture("ui_test_pill", pill);
    Resources::Instance().AddTexture("ui_test_checker", checker);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    auto image = [&](const char* tex, Color c, float x, float y, float w, float h) -> UIRect& {
        return PlaceImage(root, tex, c, x, y, w, h);
    };
    auto at = [](const UIRect& r, float fx, float fy) {
        const UIRectPx& p = r.ScreenRect();
        return Pixel(static_cast<int>(p.x + p.width * fx),
                     gltest::kHeight - 1 - static_cast<int>(p.y + p.height * fy));
    };
    UIRect& under = image("ui_test_pill", {1, 0, 0, 1}, 100, 400, 880, 220);
    UIRect& icon = image("ui_test_checker", Color::White(), 400, 420, 180, 180);
    UIRect& mark = image("", {0, 1, 0, 1}, 460, 480, 60, 60);
    UIRect& veil = image("", {0, 0, 1, 0.5f}, 700, 420, 100, 180);  // translucent: blended still
    UIRenderer ui(world);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    // The pill's middle and ends, the icon over the middle, the mark over the icon.
    EXPECT_GT(at(under, 0.25f, 0.5f).r, 0.95f);
    EXPECT_GT(at(under, 0.03f, 0.5f).r, 0.95f);
    EXPECT_LT(at(under, 0.003f, 0.02f).r, 0.05f);
    const Color onIcon = at(icon, 0.1f, 0.1f), onMark = at(mark, 0.5f, 0.5f);
    EXPECT_GT(onIcon.b, 0.9f);
    EXPECT_LT(onIcon.r, 0.05f);
    EXPECT_GT(onMark.g, 0.95f);
    EXPECT_LT(onMark.b, 0.05f);
    const Color onVeil = at(veil, 0.5f, 0.5f);
    EXPECT_NEAR(onVeil.r, 0.5f, 0.03f);
    EXPECT_NEAR(onVeil.b, 0.5f, 0.03f);
    // Opaque middle, textured ends, icon, opaque mark (which cannot join the middle's batch), and
    // the veil, blended, in a batch of its own.
    EXPECT_EQ(ui.LastDrawCalls(), 5);
}

// What an opaque fill hides of the outline under it is not drawn, and the picture stays as it was:
// the same images with the fills a hair short of opaque (so nothing is left out) come out the same
// to a level or two of blending, pixel by pixel, rings, strips and corners included.
TEST_F(UIRendererTest, WhatOpaqueFillsHideIsLeftOutWithoutChangingThePicture) {
    auto picture = [](float p_fillAlpha) {
        World world;
        GameObject& root = GameObject::Create("Canvas");
        root.AddComponent<UICanvas>();
        for (int row = 0; row < 3; ++row) {
            const float y = 100.5f + 300.0f * static_cast<float>(row),
                        inset = 3.3f * static_cast<float>(row + 1);
            PlaceImage(root, "", {1, 0.2f, 0, 0.9f}, 100, y, 700, 200);  // the outline
            PlaceImage(root, "", {0, 0.3f, 1, p_fillAlpha}, 100 + inset, y + inset, 700 - 2 * inset,
                       200 - 2 * inset);
            PlaceImage(root, "", {0, 1, 0, 0.5f}, 60, y + 50, 200, 100);  // over both, and past them
        }
        PlaceImage(root, "", {1, 1, 0, 0.6f}, 300, 200, 100, 100);  // wholly under a fill
        PlaceImage(root, "", {0, 0, 1, p_fillAlpha}, 280, 180, 140, 140);
        UIRenderer ui(world);
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Render(gltest::kWidth, gltest::kHeight);
        return ReadAll();
    };
    const std::vector<uint8_t> cut = picture(1), whole = picture(0.999f);
    ASSERT_EQ(cut.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < cut.size(); ++i) differing += std::abs(int{cut[i]} - int{whole[i]}) > 2;
    EXPECT_EQ(differing, 0);
}

}  // namespace
