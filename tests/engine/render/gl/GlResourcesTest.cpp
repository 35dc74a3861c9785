// Uploading a texture: one the resource store's maker can draw again lets its CPU pixels go once
// the GPU has them, and a new GL context (its textures gone) still shows it as it was; a texture
// added outright and the glyph atlas, which changes in place, keep theirs.
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Resources.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

uint64_t g_generation = 1;
uint64_t Generation() {
    return g_generation;
}

class GlResourcesTest : public gltest::GlTest {
protected:
    void SetUp() override {
        gltest::GlTest::SetUp();
        SetGlContextGenerationSource(&Generation);
    }
    void TearDown() override { SetGlContextGenerationSource(nullptr); }
};

// Red on the left half, blue on the right: a texture uploaded without its pixels shows neither.
std::shared_ptr<Texture> Halves() {
    auto t = std::make_shared<Texture>(8, 8, Color{1, 0, 0, 1});
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) t->SetPixel(x, y, Color{0, 0, 1, 1});
    t->m_repeat = false;
    t->m_mipmaps = false;
    t->m_filter = false;
    return t;
}

TEST_F(GlResourcesTest, MadeTextureLetsItsPixelsGoAndShowsTheSameAfterANewContext) {
    World world;
    int made = 0;
    Resources& store = Resources::Instance();
    store.AddTextureMaker("glr_made", [&made] {
        ++made;
        return Halves();
    });
    store.AddTexture("glr_added", Halves());
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    // Two images, one above the other, each the full width; a label for the glyph atlas.
    auto image = [&](const char* texture, float top) -> UIRect& {
        GameObject& go = GameObject::Create("Image");
        go.transform().SetParent(&root.transform(), false);
        auto& r = go.AddComponent<UIRect>();
        r.m_anchorMin = {0, 1};
        r.m_anchorMax = {1, 1};
        r.m_pivot = {0.5f, 1};
        r.m_anchoredPosition = {0, -top};
        r.m_sizeDelta = {0, 400};
        go.AddComponent<UIImage>().m_texture = texture;
        return r;
    };
    UIRect& madeRect = image("glr_made", 0);
    UIRect& addedRect = image("glr_added", 500);
    GameObject& text = GameObject::Create("Label");
    text.transform().SetParent(&root.transform(), false);
    text.AddComponent<UIRect>().m_sizeDelta = {600, 200};
    text.AddComponent<UILabel>().m_text = "Ab";

    UIRenderer ui(world);
    ASSERT_TRUE(ui.Active());
    // The colour at a fraction of a rect's width, halfway down it.
    auto at = [](const UIRect& r, float fx) {
        const UIRectPx& p = r.ScreenRect();
        return Pixel(static_cast<int>(p.x + p.width * fx),
                     gltest::kHeight - 1 - static_cast<int>(p.y + p.height * 0.5f));
    };
    auto expectHalves = [&](const char* when) {
        for (const UIRect* r : {&madeRect, &addedRect}) {
            SCOPED_TRACE(std::string(when) + (r == &madeRect ? ", made" : ", added"));
            const Color left = at(*r, 0.25f), right = at(*r, 0.75f);
            EXPECT_GT(left.r, 0.9f);
            EXPECT_LT(left.b, 0.1f);
            EXPECT_GT(right.b, 0.9f);
            EXPECT_LT(right.r, 0.1f);
        }
    };
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    expectHalves("first upload");
    auto madeTexture = store.FindTexture("glr_made");
    EXPECT_FALSE(madeTexture->HoldsPixels()) << "the GPU has them";
    EXPECT_TRUE(store.FindTexture("glr_added")->HoldsPixels()) << "nothing could draw them again";
    EXPECT_TRUE(GlyphAtlas::Default().AtlasTexture()->HoldsPixels()) << "glyphs are added in place";
    EXPECT_EQ(made, 1);

    // A new context: every GL name is forgotten and each texture is uploaded again.
    const uint64_t uploads = GlResources::Of(world).UploadCount();
    ++g_generation;
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_GT(GlResources::Of(world).UploadCount(), uploads);
    expectHalves("after a new context");
    EXPECT_EQ(made, 2) << "drawn again for the new upload";
    EXPECT_FALSE(madeTexture->HoldsPixels());
}

// The UI pass draws a made image's uniform middle without sampling it, which takes a look at its
// pixels: that look comes before the upload lets them go, and never keeps them.
TEST_F(GlResourcesTest, MadeUiImageIsSplitOnItsFirstFrameAndStillLetsItsPixelsGo) {
    World world;
    int made = 0;
    Resources::Instance().AddTextureMaker("glr_panel", [&made] {
        ++made;
        // White with a transparent rim one texel wide: a solid middle inside textured edges.
        auto t = std::make_shared<Texture>(32, 32, Color{1, 1, 1, 0});
        for (int y = 1; y < 31; ++y)
            for (int x = 1; x < 31; ++x) t->SetPixel(x, y, Color::White());
        t->m_repeat = false;
        t->m_mipmaps = false;
        return t;
    });
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>();
    GameObject& go = GameObject::Create("Image");
    go.transform().SetParent(&root.transform(), false);
    go.AddComponent<UIRect>().m_sizeDelta = {300, 300};
    go.AddComponent<UIImage>().m_texture = "glr_panel";
    UIRenderer ui(world);
    ui.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(ui.LastDrawCalls(), 2) << "the textured edges, then the middle as a solid colour";
    EXPECT_FALSE(Resources::Instance().FindTexture("glr_panel")->HoldsPixels());
    ui.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(ui.LastDrawCalls(), 2);
    EXPECT_EQ(made, 1) << "drawn once, for the scan and the upload together";
    // A renderer that meets it already uploaded splits it the same way (the same picture in every
    // run) and does not keep the pixels it drew again to look.
    UIRenderer later(world);
    later.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(later.LastDrawCalls(), 2);
    EXPECT_FALSE(Resources::Instance().FindTexture("glr_panel")->HoldsPixels());
    EXPECT_EQ(made, 2);
}

}  // namespace

// The glyph atlas goes to the GPU as one byte a texel and, once there, only the texels of the
// glyphs added since are sent again. What an image of it shows (white, with the texel as alpha,
// over black) must equal the CPU texels after every addition, across the atlas doubling its
// side and starting again when full at its largest.
TEST_F(GlResourcesTest, GlyphAtlasOnScreenMatchesItsTexelsAcrossPartialUploadsGrowthAndRestart) {
    World world;
    FontSet& fonts = FontSet::Default();
    if (fonts.FaceCount() == 0) GTEST_SKIP() << "no font faces";
    GlyphAtlas atlas(128, 32);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<UICanvas>().m_referenceResolution = {gltest::kWidth, gltest::kHeight};
    GameObject& go = GameObject::Create("Atlas");
    go.transform().SetParent(&root.transform(), false);
    auto& rect = go.AddComponent<UIRect>();
    rect.m_anchorMin = rect.m_anchorMax = {0, 0};
    rect.m_pivot = {0, 0};
    auto& image = go.AddComponent<UIImage>();
    UIRenderer ui(world);
    GlResources& gl = GlResources::Of(world);

    // Each glyph is baked once, whatever the size asked for; a 128-texel atlas holds a dozen or so.
    struct Step {
        const char* what;
        uint32_t from, to;  // code points added
    };
    const Step steps[] = {
        {"a first glyph", 'A', 'A'},
        {"a few more on the first shelf", 'B', 'C'},
        {"enough to grow", 'D', 'H'},
        {"more after growing", '0', '4'},
        {"enough to fill the largest and start again", 'a', 'z'},
    };
    uint64_t uploads = gl.UploadCount();
    bool grew = false, restarted = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t generation = atlas.Generation();
        const int size = atlas.Size();
        for (uint32_t cp = step.from; cp <= step.to; ++cp)
            atlas.Get(fonts, fonts.FaceFor(cp), fonts.GlyphIndex(fonts.FaceFor(cp), cp), 20);
        grew = grew || atlas.Size() > size;
        restarted = restarted || (atlas.Generation() != generation && atlas.Size() <= size);
        const std::shared_ptr<Texture>& texture = atlas.AtlasTexture();
        ASSERT_EQ(texture->Format(), TexelFormat::Coverage8);
        // A name of its own each time: an image keeps the texture it found under a name.
        image.m_texture = "glr_atlas_" + std::to_string(&step - steps);
        Resources::Instance().AddTexture(image.m_texture, texture);
        const int n = texture->Width();
        rect.m_sizeDelta = {static_cast<float>(n), static_cast<float>(n)};
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_GT(gl.UploadCount(), uploads);
        uploads = gl.UploadCount();
        ASSERT_EQ(rect.ScreenRect().width, static_cast<float>(n)) << "drawn one texel a pixel";
        const std::vector<uint8_t> shown = ReadAll();
        const std::vector<uint8_t>& texels = texture->Pixels();
        // The image's top-left is the screen's (the GL rows at the top); texel row 0 is its bottom row.
        const int bottom = gltest::kHeight - n;
        int wrong = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const uint8_t* p = &shown[(static_cast<size_t>(bottom + y) * gltest::kWidth + x) * 4];
                const int want = texels[static_cast<size_t>(y) * n + x];
                if (std::abs(p[0] - want) > 1 || p[0] != p[1] || p[1] != p[2]) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of " << n * n << " texels";
    }
    EXPECT_TRUE(grew);
    EXPECT_TRUE(restarted);
}

// A render target lives while a pass draws into it or samples it; one left alone for a whole sweep
// (its screen closed) is deleted, and the next use makes it again, drawable and sampled as before.
TEST_F(GlResourcesTest, RenderTargetUnusedForASweepIsFreedAndMadeAgainOnItsNextUse) {
    World world;
    GlResources& gl = GlResources::Of(world);
    gl.BeginFrame();  // takes up the context's generation
    auto drawRed = [&] {
        const RenderTarget* rt = gl.Target("glr_preview", 32, 32);
        ASSERT_NE(rt, nullptr);
        EXPECT_NE(rt->depth, 0u) << "asked with depth";
        glBindFramebuffer(GL_FRAMEBUFFER, rt->fbo);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        uint8_t p[4] = {};
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        EXPECT_EQ(p[0], 255);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    drawRed();
    const RenderTarget* flat = gl.Target("glr_flat", 16, 16, false);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->depth, 0u);
    // Sampled every frame (an image showing it): kept through several sweeps.
    for (uint64_t i = 0; i < 3 * GlResources::kTargetIdleFrames; ++i) {
        gl.BeginFrame();
        ASSERT_NE(gl.TargetTexture("glr_preview"), 0u) << "frame " << i;
    }
    EXPECT_EQ(gl.TargetTexture("glr_flat"), 0u) << "left alone since it was made";
    EXPECT_EQ(gl.TargetCount(), 1u);
    for (uint64_t i = 0; i < 2 * GlResources::kTargetIdleFrames; ++i) gl.BeginFrame();
    EXPECT_EQ(gl.TargetTexture("glr_preview"), 0u);
    EXPECT_EQ(gl.TargetCount(), 0u);
    drawRed();
    EXPECT_NE(gl.TargetTexture("glr_preview"), 0u);
    gl.FreeTarget("glr_preview");
    EXPECT_EQ(gl.TargetTexture("glr_preview"), 0u);
    gl.ReleaseGl();
}

// An icon is drawn once and shown when its cell scrolls into view, perhaps many sweeps later: a
// kept target stays unsampled, next to a preview's that goes, until it is freed by name.
TEST_F(GlResourcesTest, AKeptRenderTargetOutlivesIdleSweepsUntilFreed) {
    World world;
    GlResources& gl = GlResources::Of(world);
    gl.BeginFrame();
    ASSERT_NE(gl.Target("glr_icon", 16, 16, true, true), nullptr);
    ASSERT_NE(gl.Target("glr_passing", 16, 16), nullptr);
    for (uint64_t i = 0; i < 4 * GlResources::kTargetIdleFrames; ++i) gl.BeginFrame();
    EXPECT_NE(gl.TargetTexture("glr_icon"), 0u);
    EXPECT_EQ(gl.TargetTexture("glr_passing"), 0u);
    // Drawn into again without the wish, it stays kept.
    ASSERT_NE(gl.Target("glr_icon", 16, 16), nullptr);
    for (uint64_t i = 0; i < 2 * GlResources::kTargetIdleFrames; ++i) gl.BeginFrame();
    EXPECT_NE(gl.TargetTexture("glr_icon"), 0u);
    gl.FreeTarget("glr_icon");
    EXPECT_EQ(gl.TargetTexture("glr_icon"), 0u);
    gl.ReleaseGl();
}

// A kept target has no CPU copy to upload again: a new context tells its remaker, once, at the next
// frame, and tells nobody about a target that was not kept, was freed, or had no remaker.
TEST_F(GlResourcesTest, ANewContextTellsTheRemakerOfEachKeptTargetItLost) {
    struct Case {
        const char* name;
        bool keep;
        bool freeFirst;
        bool newContext;
        int told;
    };
    const Case cases[] = {
        {"kept", true, false, true, 1},
        {"passing", false, false, true, 0},
        {"freed", true, true, true, 0},
        {"same context", true, false, false, 0},
    };
    for (const Case& c : cases) {
        World world;
        GlResources& gl = GlResources::Of(world);
        gl.BeginFrame();
        int told = 0;
        Resources::Instance().SetTargetRemaker("glr_icon", [&told] { ++told; });
        Resources::Instance().SetTargetRemaker("glr_orphan", [&told] { told += 100; });  // never drawn
        ASSERT_NE(gl.Target("glr_icon", 16, 16, true, c.keep), nullptr) << c.name;
        if (c.freeFirst) gl.FreeTarget("glr_icon");
        if (c.newContext) ++g_generation;
        gl.BeginFrame();
        gl.BeginFrame();
        EXPECT_EQ(told, c.told) << c.name;
        // Drawing it again is the remaker's business: the renderer makes nothing by itself.
        if (c.newContext || c.freeFirst) EXPECT_EQ(gl.TargetTexture("glr_icon"), 0u) << c.name;
        Resources::Instance().Clear();
        gl.ReleaseGl();
    }
}
