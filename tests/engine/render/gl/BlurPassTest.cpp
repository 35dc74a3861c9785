// The popup blur: its still image is the scene as it was, tinted; the work image and the screen
// capture are gone once it is made, and the still image itself goes when nothing shows it.
// Switching the effect off and on makes the same picture again (its programs are built anew for
// each still image).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

class BlurPassTest : public gltest::GlTest {};

TEST_F(BlurPassTest, StillImageIsRemadeAlikeAfterASwitchOffAndOnAndKeepsOnlyItsOwnTarget) {
    World world;
    GameObject& eye = GameObject::Create("Camera");
    eye.AddComponent<Camera>();
    auto& effect = eye.AddComponent<BlurEffect>();
    effect.m_multiplyColor = {0.5f, 1, 1, 1};
    effect.m_downsample = 2;
    BlurPass pass(world);
    ASSERT_TRUE(pass.Active());
    GlResources& gl = GlResources::Of(world);
    // The "scene": a left half red, a right half blue, drawn before the pass as a camera would:
    // into the pass's scene target on the frame a still is due.
    auto drawScene = [&pass] {
        const RenderTarget* scene = pass.SceneTarget(gltest::kWidth, gltest::kHeight);
        ASSERT_NE(scene, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, gltest::kWidth / 2, gltest::kHeight);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(gltest::kWidth / 2, 0, gltest::kWidth / 2, gltest::kHeight);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    drawScene();
    pass.Render(gltest::kWidth, gltest::kHeight);
    ASSERT_EQ(pass.Builds(), 1);
    const std::vector<uint8_t> first = ReadAll();
    const Color left = Pixel(10, gltest::kHeight / 2),
                right = Pixel(gltest::kWidth - 10, gltest::kHeight / 2);
    EXPECT_NEAR(left.r, 0.5f, 0.02f) << "red, halved by the tint";
    EXPECT_GT(right.b, 0.9f);
    EXPECT_EQ(gl.TargetCount(), 1u) << "only the still image is kept";
    EXPECT_EQ(pass.SceneTarget(gltest::kWidth, gltest::kHeight), nullptr)
        << "no scene target once the still is made";
    // Shown frame after frame, through sweeps: kept, and the screen shows it unchanged.
    for (uint64_t i = 0; i < 2 * GlResources::kTargetIdleFrames; ++i) {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.Render(gltest::kWidth, gltest::kHeight);
    }
    EXPECT_EQ(ReadAll(), first);
    EXPECT_EQ(pass.Builds(), 1);

    effect.SetEnabled(false);
    effect.SetEnabled(true);
    drawScene();
    pass.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(pass.Builds(), 2);
    EXPECT_EQ(ReadAll(), first) << "the same scene blurs to the same still image";

    // Off for a whole sweep: its image goes.
    effect.SetEnabled(false);
    for (uint64_t i = 0; i < 2 * GlResources::kTargetIdleFrames; ++i) gl.BeginFrame();
    EXPECT_EQ(gl.TargetCount(), 0u);
    gl.ReleaseGl();
}

// A frame whose scene went to the screen (nothing asked for the scene target) makes no still image
// and leaves the screen as it is; the next frame's scene, drawn into the target, makes it.
TEST_F(BlurPassTest, AFrameDrawnToTheScreenKeepsItAndTheNextMakesTheStill) {
    World world;
    GameObject& eye = GameObject::Create("Camera");
    eye.AddComponent<Camera>();
    auto& effect = eye.AddComponent<BlurEffect>();
    BlurPass pass(world);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pass.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(pass.Builds(), 0);
    EXPECT_FALSE(effect.StillCaptured());
    EXPECT_GT(Pixel(10, 10).g, 0.99f) << "the screen's own scene stays";

    const RenderTarget* scene = pass.SceneTarget(gltest::kWidth, gltest::kHeight);
    ASSERT_NE(scene, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    pass.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(pass.Builds(), 1);
    EXPECT_TRUE(effect.StillCaptured());
    EXPECT_GT(Pixel(10, 10).r, 0.99f) << "the still is the scene target's picture";
    EXPECT_LT(Pixel(10, 10).g, 0.01f);
    GlResources::Of(world).ReleaseGl();
}

}  // namespace
