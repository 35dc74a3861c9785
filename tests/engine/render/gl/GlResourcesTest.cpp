// Uploading a texture: one the resource store's maker can draw again lets its CPU pixels go once
// the GPU has them, and a new GL context (its textures gone) still shows it as it was; a texture
// added outright and the glyph atlas, which changes in place, keep theirs.
#include <memory>
#include <utility>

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
