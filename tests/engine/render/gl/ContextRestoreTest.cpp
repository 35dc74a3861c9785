// A lost context given back (gl::ContextLost, then gl::ContextRestored): every renderer drops the
// GL names it held without deleting them and makes everything again from the engine's own copies,
// so the picture after the restore is the picture before it. The loss is real: the old context is
// deleted and a fresh one made current, whose names start over, so a renderer that kept a name
// draws with nothing or with another renderer's object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Frame.h"
#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Resources.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

struct Case {
    const char* name;
    bool blur;  // a popup's blur is on: its still image has to be grabbed again
};

class ContextRestoreTest : public gltest::GlTest, public ::testing::WithParamInterface<Case> {
protected:
    // The textured box's texture, which the store can draw again: it lets its pixels go once the
    // GPU has them, so only its maker can bring them back for the new context.
    static std::shared_ptr<Texture> Checker() {
        auto t = std::make_shared<Texture>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                t->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color{1, 0.8f, 0.1f, 1} : Color{0.2f, 0.3f, 1, 1});
        return t;
    }

    void BuildScene(bool blur) {
        world.AddSubsystem(std::make_unique<SceneRenderer>(world));
        world.AddSubsystem(std::make_unique<BlurPass>(world));
        world.AddSubsystem(std::make_unique<UIRenderer>(world));

        GameObject& eye = GameObject::Create("Camera");
        eye.transform().SetLocalPosition({0, 3, -6});
        eye.transform().SetLocalRotation(Quat::Euler(25, 0, 0));
        auto& camera = eye.AddComponent<Camera>();
        camera.m_clearColor = {0.3f, 0.6f, 0.9f, 1};
        if (blur) eye.AddComponent<BlurEffect>().m_multiplyColor = {0.6f, 0.9f, 1, 1};

        Resources::Instance().AddTextureMaker("tex_context_check", &Checker);
        auto mesh = std::make_shared<Mesh>();
        MeshBuilder(*mesh).Box(Mat4::Identity(), {2, 2, 2}, Color::White());
        GameObject& box = GameObject::Create("Box");
        box.transform().SetLocalPosition({0.5f, 1, 1});
        box.transform().SetLocalRotation(Quat::Yaw(30));
        auto& renderer = box.AddComponent<MeshRenderer>(mesh);
        renderer.m_material.SetMainTexture("tex_context_check");
        renderer.m_castShadow = true;
        texture = renderer.m_material.m_mainTexture;

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<UICanvas>();
        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvas.transform(), false);
        auto& pr = panel.AddComponent<UIRect>();
        pr.m_anchorMin = {0.1f, 0.05f};
        pr.m_anchorMax = {0.9f, 0.3f};
        panel.AddComponent<UIImage>().m_color = {0.1f, 0.5f, 0.1f, 0.8f};
        GameObject& text = GameObject::Create("Label");
        text.transform().SetParent(&panel.transform(), false);
        auto& tr = text.AddComponent<UIRect>();
        tr.m_anchorMin = {0, 0};
        tr.m_anchorMax = {1, 1};
        auto& label = text.AddComponent<UILabel>();
        label.m_text = "Рекс 小狗 Buddy";  // glyphs from the distance-field atlas
        label.m_fontSize = 120;
        label.m_color = {1, 1, 0, 1};
    }

    std::vector<uint8_t> Draw(Frame& frame, int frames) {
        for (int i = 0; i < frames; ++i) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            world.Step(1.0f / 60);
            frame.Render(world, gltest::kWidth, gltest::kHeight);
        }
        return ReadAll();
    }

    // What a browser or a GPU reset does: every object of the old context is gone, and the context
    // that comes back starts empty.
    static void LoseAndRestore() {
        gl::ContextLost();
        ASSERT_TRUE(gl::ContextIsLost());
        SDL_GLContext fresh = SDL_GL_CreateContext(s_window);
        ASSERT_NE(fresh, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(s_window, fresh);
        SDL_GL_DeleteContext(s_context);
        s_context = fresh;
        gl::ContextRestored();
        EXPECT_FALSE(gl::ContextIsLost());
    }

    void TearDown() override {
        Resources::Instance().Clear();
        if (s_context) GlResources::Of(world).ReleaseGl();
    }

    World world;
    std::shared_ptr<Texture> texture;
};

TEST_P(ContextRestoreTest, PictureAfterARestoreIsThePictureBefore) {
    BuildScene(GetParam().blur);
    Frame frame({.bindScreen = BindScreen});
    const std::vector<uint8_t> before = Draw(frame, 3);
    ASSERT_NE(texture, nullptr);
    ASSERT_FALSE(texture->HoldsPixels()) << "uploaded, the store's texture let its pixels go";
    int lit = 0;
    for (size_t i = 0; i < before.size(); i += 4) lit += before[i] + before[i + 1] + before[i + 2] > 0;
    ASSERT_GT(lit, static_cast<int>(before.size() / 8)) << "the first picture is not blank";

    LoseAndRestore();
    // The blur spends the first frame after a restore grabbing the scene again.
    const std::vector<uint8_t> after = Draw(frame, 3);
    EXPECT_TRUE(after == before) << "the picture changed across the restore";
    EXPECT_FALSE(texture->HoldsPixels()) << "drawn again for the upload, then let go again";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContextRestoreTest,
                         ::testing::Values(Case{"SceneAndInterface", false}, Case{"UnderABlur", true}),
                         [](const ::testing::TestParamInfo<Case>& p_info) { return p_info.param.name; });

}  // namespace
