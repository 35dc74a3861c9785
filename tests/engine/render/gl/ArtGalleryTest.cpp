// The game's procedural art drawn for real: every dog model, hat, glasses and prop puts visible,
// lit pixels on screen in front of the camera. With SNOUT_ART_PREVIEW=FILE.png set, the gallery
// is also written out to look at.
#include <cstdlib>
#include <memory>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "game/presentation/Art.h"
#include "game/presentation/Ground.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

class ArtGalleryTest : public gltest::GlTest {};

TEST_F(ArtGalleryTest, EveryModelDrawsInFrontOfTheCamera) {
    World world;
    Tarvo::RegisterArt();
    GameObject& camGo = GameObject::Create("Camera");
    camGo.transform().SetLocalPosition({0, 9, -11});
    camGo.transform().SetLocalRotation(Quat::Euler(38, 0, 0));
    Camera& cam = camGo.AddComponent<Camera>();
    cam.m_fieldOfView = 50;
    for (int i = 0; i < Tarvo::kDogModelCount; ++i) {
        GameObject& dog = world.Instantiate(*world.FindTemplate("Dog_0" + std::to_string(i + 1)),
                                            {-5.25f + 1.5f * static_cast<float>(i), 0, 0}, Quat::Yaw(200));
        std::vector<MeshRenderer*> rs;
        dog.GetComponentsInChildren(rs);
        for (auto* r : rs) r->m_material.SetMainTexture("tex_dog_" + std::to_string(11 + i));
        Transform* hat = dog.transform().FindDeep("ROOT_HAT");
        ASSERT_NE(hat, nullptr);
        if (i % 2 == 0) {
            GameObject& h = world.Instantiate(*world.FindTemplate("Hat_0" + std::to_string(i + 1)));
            h.transform().SetParent(hat, false);
            dog.transform().FindDeep("dog_ear")->gameObject().SetActive(false);
        }
        GameObject& g = world.Instantiate(*world.FindTemplate("Glasses_0" + std::to_string(i + 1)));
        g.transform().SetParent(dog.transform().FindDeep("ROOT_GLASSES"), false);
    }
    const auto& props = Tarvo::PropNames();
    for (size_t i = 0; i < props.size(); ++i) {
        float x = -9 + 18.0f * static_cast<float>(i % 10) / 9.0f, z = i < 10 ? 4.0f : 8.0f;
        world.Instantiate(*world.FindTemplate(props[i]), {x, 0, z});
    }
    // The gallery is laid out for a landscape picture: drawn into one, every model is in view.
    cam.m_targetTexture = "gallery";
    cam.m_targetWidth = 360;
    cam.m_targetHeight = 240;
    SceneRenderer r(world);
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(r.LastFrame().culled, 0);
    EXPECT_GT(r.LastFrame().drawCalls, 80);
    EXPECT_GT(r.LastFrame().shadows, 10);
    if (const char* path = std::getenv("SNOUT_ART_PREVIEW")) {
        // A bigger picture for people, on the meadow (whose speckles out of view are culled).
        Tarvo::BuildGround("tex_ground_meadow", 12);
        cam.m_targetWidth = 1080;
        cam.m_targetHeight = 720;
        r.Render(gltest::kWidth, gltest::kHeight);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               GlResources::Of(world).TargetTexture("gallery"), 0);
        std::vector<uint8_t> px(1080 * 720 * 4);
        glReadPixels(0, 0, 1080, 720, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        stbi_flip_vertically_on_write(1);
        stbi_write_png(path, 1080, 720, 4, px.data(), 1080 * 4);
    }
}

}  // namespace
