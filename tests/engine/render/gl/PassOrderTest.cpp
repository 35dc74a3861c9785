// The shipped passes draw in the one order the picture needs: the 3-D scene, then the blur's still
// image of it, then the interface on top, whatever order they were registered in. Seen both in the
// order the frame ran them and in the picture: the scene shows only through the blur's tint, and
// the interface shows untinted over it.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/Frame.h"
#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

class PassOrderTest : public gltest::GlTest {};

TEST_F(PassOrderTest, SceneThenBlurThenInterface) {
    World world;
    // Registered back to front, so only the passes' own orders can put them right.
    world.AddSubsystem(std::make_unique<UIRenderer>(world));
    world.AddSubsystem(std::make_unique<BlurPass>(world));
    world.AddSubsystem(std::make_unique<SceneRenderer>(world));

    GameObject& eye = GameObject::Create("Camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.m_clearColor = {1, 0, 0, 1};
    auto& blur = eye.AddComponent<BlurEffect>();
    blur.m_multiplyColor = {0.5f, 1, 1, 1};
    // A white panel over the middle of the screen.
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<UICanvas>();
    GameObject& panel = GameObject::Create("Panel");
    panel.transform().SetParent(&canvas.transform(), false);
    auto& rect = panel.AddComponent<UIRect>();
    rect.m_anchorMin = {0.25f, 0.25f};
    rect.m_anchorMax = {0.75f, 0.75f};
    panel.AddComponent<UIImage>().m_color = Color::White();

    Frame frame({.bindScreen = BindScreen});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame.Render(world, gltest::kWidth, gltest::kHeight);

    std::vector<const std::type_info*> ran;
    for (RenderPass* pass : frame.Passes()) ran.push_back(&typeid(*pass));
    const std::vector<const std::type_info*> expected = {&typeid(SceneRenderer), &typeid(BlurPass),
                                                         &typeid(UIRenderer)};
    EXPECT_EQ(ran, expected) << "scene, blur, interface";

    const Color corner = Pixel(4, 4), middle = Pixel(gltest::kWidth / 2, gltest::kHeight / 2);
    EXPECT_NEAR(corner.r, 0.5f, 0.03f) << "the scene, under the blur's tint";
    EXPECT_LT(corner.g, 0.05f);
    EXPECT_GT(middle.r, 0.95f) << "the interface, over the blur and untinted";
    EXPECT_GT(middle.g, 0.95f);
    GlResources::Of(world).ReleaseGl();
}

}  // namespace
