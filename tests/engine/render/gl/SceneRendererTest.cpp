// The scene renderer draws what the cameras see: lit meshes where they project, the clear colour
// elsewhere, culling masks and render targets honoured.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "tests/engine/render/gl/GlTestContext.h"

using namespace engine;

namespace {

constexpr Color kClear{0.1f, 0.2f, 0.9f, 1};

class SceneRendererTest : public gltest::GlTest {
protected:
    Camera& MakeCamera(Vec3 pos, Quat rot) {
        GameObject& go = GameObject::Create("Camera");
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalRotation(rot);
        Camera& cam = go.AddComponent<Camera>();
        cam.m_clearColor = kClear;
        return cam;
    }
    MeshRenderer& MakeBox(Vec3 pos, Color color, int layer = 0) {
        auto mesh = std::make_shared<Mesh>();
        MeshBuilder(*mesh).Box(Mat4::Identity(), {1, 1, 1}, color);
        GameObject& go = GameObject::Create("Box");
        go.transform().SetLocalPosition(pos);
        go.SetLayer(layer);
        return go.AddComponent<MeshRenderer>(mesh);
    }
    static bool IsRed(Color c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; }
    static bool IsClear(Color c) {
        return std::abs(c.r - kClear.r) < 0.02f && std::abs(c.g - kClear.g) < 0.02f &&
               std::abs(c.b - kClear.b) < 0.02f;
    }
    World _world;
};

TEST_F(SceneRendererTest, RedBoxShowsAtItsProjectedCentreAndClearColourElsewhere) {
    // Looking down at an angle, as the follow camera does, and off to the side so the box is not at
    // the picture's centre: the projection and the renderer must agree.
    Camera& cam = MakeCamera({0, 6, -8}, Quat::Euler(35, 0, 0));
    MakeBox({1.5f, 0.5f, 1}, {1, 0, 0, 1});
    // Light straight from the eye and no ambient: only faces turned to the camera are lit, so
    // drawing the inside of the box (wrong culling) would show black.
    RenderSettings& rs = RenderSettings::Of(_world);
    rs.m_lightDirection = cam.transform().Forward();
    rs.m_ambientIntensity = 0;
    rs.m_rim = 0;
    auto& r = _world.AddSubsystem(std::make_unique<SceneRenderer>(_world));
    ASSERT_TRUE(r.Active());
    r.Render(gltest::kWidth, gltest::kHeight);
    Vec3 s = cam.WorldToScreenPoint({1.5f, 0.5f, 1}, gltest::kWidth, gltest::kHeight);
    ASSERT_GT(s.z, 0);
    EXPECT_GT(s.x, gltest::kWidth / 2.0f + 5);  // +x shows on the right
    EXPECT_TRUE(IsRed(Pixel(static_cast<int>(s.x), static_cast<int>(s.y))));
    EXPECT_TRUE(IsClear(Pixel(2, 2)));
    EXPECT_TRUE(IsClear(Pixel(gltest::kWidth - 3, gltest::kHeight - 3)));
    EXPECT_EQ(r.LastFrame().drawCalls, 1);
}

// A mesh that is not quite opaque lets what lies behind it show through, the more the lower its
// alpha, at any alpha short of whole; a whole one hides it. (A box shows its far side through its
// near one, so the share is not simply the alpha.)
TEST_F(SceneRendererTest, ATranslucentMeshLetsWhatLiesBehindItShowThrough) {
    float lastBlue = 1;
    for (float alpha : {0.3f, 0.6f, 0.9f, 1.0f}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        World w;
        Camera& cam = MakeCamera({0, 0, -5}, Quat::Identity());
        MeshRenderer& box = MakeBox({0, 0, 0}, {1, 1, 1, 1});
        box.m_material.m_color = {1, 0, 0, alpha};
        box.m_material.m_unlit = true;
        SceneRenderer r(w);
        r.Render(gltest::kWidth, gltest::kHeight);
        Vec3 s = cam.WorldToScreenPoint({0, 0, 0}, gltest::kWidth, gltest::kHeight);
        const Color c = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_GT(c.r, kClear.r + 0.2f) << "the mesh's red";
        if (alpha < 1) {
            EXPECT_GT(c.b, 0.0f) << "the clear's blue through it";
            EXPECT_LT(c.b, lastBlue) << "less of it than at a lower alpha";
        } else {
            EXPECT_EQ(c.b, 0.0f);
        }
        lastBlue = c.b;
    }
}

TEST_F(SceneRendererTest, CullingMaskHidesOtherLayersAndNoCameraMeansInactive) {
    SceneRenderer r(_world);
    EXPECT_FALSE(r.Active());
    Camera& cam = MakeCamera({0, 0, -5}, Quat::Identity());
    cam.m_cullingMask = 1u << 3;
    MakeBox({0, 0, 0}, {1, 0, 0, 1}, 0);
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_TRUE(IsClear(Pixel(gltest::kWidth / 2, gltest::kHeight / 2)));
    cam.m_cullingMask = 1u << 0;
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_TRUE(IsRed(Pixel(gltest::kWidth / 2, gltest::kHeight / 2)));
}

// The renderer walks the World's registries, not the scene: whatever stops a box being drawn
// takes it off the frame's draw list at once, and what undoes it puts it back.
TEST_F(SceneRendererTest, ARendererThatStopsBeingDrawableLeavesTheDrawList) {
    MakeCamera({0, 0, -8}, Quat::Identity());
    MeshRenderer* boxes[3] = {};
    SceneRenderer r(_world);
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> off, on;  // `on` empty: it cannot come back
    };
    const Case cases[] = {
        {"renderer disabled", [](MeshRenderer& m) { m.SetEnabled(false); },
         [](MeshRenderer& m) { m.SetEnabled(true); }},
        {"object deactivated", [](MeshRenderer& m) { m.gameObject().SetActive(false); },
         [](MeshRenderer& m) { m.gameObject().SetActive(true); }},
        {"mesh taken away", [](MeshRenderer& m) { m.m_mesh.reset(); }, {}},
        {"renderer destroyed", [](MeshRenderer& m) { Destroy(m); }, {}},
        {"object destroyed", [](MeshRenderer& m) { Destroy(m.gameObject()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            if (!boxes[i] || !boxes[i]->IsActiveAndEnabled() || !boxes[i]->m_mesh)
                boxes[i] = &MakeBox({static_cast<float>(i - 1) * 1.5f, 0, 0}, {1, 0, 0, 1});
        r.Render(gltest::kWidth, gltest::kHeight);
        ASSERT_EQ(r.LastFrame().drawCalls, 3);
        MeshRenderer& middle = *boxes[1];
        c.off(middle);
        r.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_EQ(r.LastFrame().drawCalls, 2);
        _world.Step(0);  // the destroy point frees what was destroyed
        r.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_EQ(r.LastFrame().drawCalls, 2);
        if (c.on) {
            c.on(middle);
            r.Render(gltest::kWidth, gltest::kHeight);
            EXPECT_EQ(r.LastFrame().drawCalls, 3);
        }
        boxes[1] = nullptr;
        if (!c.on) continue;
        Destroy(middle.gameObject());
        _world.Step(0);
    }
}

TEST_F(SceneRendererTest, TargetCameraDrawsIntoItsTextureNotTheScreen) {
    Camera& screen = MakeCamera({0, 0, -5}, Quat::Identity());
    screen.m_cullingMask = 0;  // sees nothing: the screen stays clear
    Camera& preview = MakeCamera({0, 0, -5}, Quat::Identity());
    preview.m_targetTexture = "preview";
    preview.m_targetWidth = preview.m_targetHeight = 32;
    preview.m_depth = -1;
    MakeBox({0, 0, 0}, {1, 0, 0, 1});
    SceneRenderer r(_world);
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_TRUE(IsClear(Pixel(gltest::kWidth / 2, gltest::kHeight / 2)));
    GLuint tex = GlResources::Of(_world).TargetTexture("preview");
    ASSERT_NE(tex, 0u);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    EXPECT_TRUE(IsRed(Pixel(16, 16)));
    EXPECT_TRUE(IsClear(Pixel(0, 0)));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
}

TEST_F(SceneRendererTest, ShadowsAndParticlesDarkenAndColourTheGround) {
    Camera& cam = MakeCamera({0, 10, 0}, Quat::Euler(90, 0, 0));  // straight down
    auto ground = std::make_shared<Mesh>();
    MeshBuilder(*ground).Plane(Mat4::Identity(), {40, 40}, Color::White());
    GameObject& g = GameObject::Create("Ground");
    auto& gr = g.AddComponent<MeshRenderer>(ground);
    gr.m_material.m_unlit = true;
    GameObject& caster = GameObject::Create("Caster");
    caster.transform().SetLocalPosition({-2, 0, 0});
    auto& cr = caster.AddComponent<MeshRenderer>(std::make_shared<Mesh>());  // invisible, casts only
    cr.m_castShadow = true;
    cr.m_shadowRadius = 1;
    GameObject& fx = GameObject::Create("Sparkle");
    fx.transform().SetLocalPosition({2, 0.5f, 0});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.m_startColor = ps.m_startColor2 = {1, 0.8f, 0, 1};
    ps.m_startSpeed = {0, 0};
    ps.m_gravity = {};
    ps.m_startSize = {1.5f, 1.5f};
    ps.m_playOnAwake = false;
    ps.Emit(1);
    SceneRenderer r(_world);
    r.Render(gltest::kWidth, gltest::kHeight);
    Vec3 sp = cam.WorldToScreenPoint({-2, 0, 0}, gltest::kWidth, gltest::kHeight);
    Vec3 pp = cam.WorldToScreenPoint({2, 0.5f, 0}, gltest::kWidth, gltest::kHeight);
    Color shadow = Pixel(static_cast<int>(sp.x), static_cast<int>(sp.y));
    Color spark = Pixel(static_cast<int>(pp.x), static_cast<int>(pp.y));
    Color plain = Pixel(static_cast<int>(sp.x), static_cast<int>(sp.y) + 50);
    EXPECT_GT(plain.r, 0.95f);
    EXPECT_LT(shadow.r, 0.8f);
    EXPECT_GT(shadow.r, 0.4f);  // soft, not black
    EXPECT_LT(spark.b, 0.3f);
    EXPECT_GT(spark.r, 0.8f);
    EXPECT_EQ(r.LastFrame().shadows, 1);
    EXPECT_EQ(r.LastFrame().particles, 1);
}

TEST_F(SceneRendererTest, MeshesWhollyOutsideTheViewAreCulledAndScaleIsHonoured) {
    MakeCamera({0, 0, -5}, Quat::Identity());
    MakeBox({0, 0, 0}, {1, 0, 0, 1});
    MakeBox({0, 0, -10}, {1, 0, 0, 1});  // behind the camera
    MakeBox({60, 0, 0}, {1, 0, 0, 1});   // far off to the side
    // Its centre is out of view, but scaled up it reaches the picture's right edge.
    MakeBox({8, 0, 0}, {1, 0, 0, 1}).gameObject().transform().SetLocalScale({10, 10, 10});
    SceneRenderer r(_world);
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_EQ(r.LastFrame().drawCalls, 2);
    EXPECT_EQ(r.LastFrame().culled, 2);
    EXPECT_TRUE(IsRed(Pixel(gltest::kWidth / 2, gltest::kHeight / 2)));
    EXPECT_TRUE(IsRed(Pixel(gltest::kWidth - 2, gltest::kHeight / 2)));
}

TEST_F(SceneRendererTest, MipmappedTextureSeenFromAfarAveragesItsTexels) {
    // A one-texel black and white checker far away: with a complete mip chain the distance shows
    // grey; a missing level would sample black, no mipmaps at all a noisy black and white.
    auto checker = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color{0, 0, 0, 1});
    MakeCamera({0, 0, -60}, Quat::Identity());
    auto plane = std::make_shared<Mesh>();
    MeshBuilder(*plane).Plane(Mat4::TRS({}, Quat::Euler(-90, 0, 0), {1, 1, 1}), {20, 20}, Color::White(),
                              {8, 8});
    GameObject& go = GameObject::Create("Checker");
    auto& mr = go.AddComponent<MeshRenderer>(plane);
    mr.m_material.m_mainTexture = checker;
    mr.m_material.m_unlit = true;
    SceneRenderer r(_world);
    r.Render(gltest::kWidth, gltest::kHeight);
    ASSERT_EQ(r.LastFrame().drawCalls, 1);
    for (int dx : {-6, 0, 6}) {
        SCOPED_TRACE(dx);
        Color c = Pixel(gltest::kWidth / 2 + dx, gltest::kHeight / 2 + dx);
        EXPECT_NEAR(c.r, 0.5f, 0.12f);
        EXPECT_NEAR(c.g, 0.5f, 0.12f);
    }
}

// Pixels where more than one fragment passed the depth test while p_draw ran: the stencil counts
// them, then a full-view triangle marks every pixel whose count is 2 or more.
int OverdrawnPixels(const std::function<void()>& p_draw) {
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    p_draw();
    const char* vs =
        "void main() { gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, "
        "gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }";
    const char* fs = "out vec4 oColor; void main() { oColor = vec4(1.0, 0.0, 1.0, 1.0); }";
    GLuint program = GlResources::BuildProgram("marker", vs, fs);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_LESS, 1, 0xFF);  // 1 < count
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    std::vector<uint8_t> px(static_cast<size_t>(gltest::kWidth) * gltest::kHeight * 4);
    glReadPixels(0, 0, gltest::kWidth, gltest::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int marked = 0;
    for (size_t i = 0; i < px.size(); i += 4) marked += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
    return marked;
}

// The ground in one large piece, which its size alone puts behind everything, or in small tiles
// marked as a backdrop: a narrow tile whose middle is nearer than the near box, though the box
// stands on it, would otherwise be shaded first and then again under the box.
struct GroundCase {
    const char* name;
    bool tiled;
};

class SceneRendererGroundTest : public SceneRendererTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(SceneRendererGroundTest, OpaqueMeshesAreShadedOnceFrontToBackWithTheGroundLast) {
    // Created in the worst order: the ground that fills the view, then a far box, then a near box
    // in front of it. Front to back, the depth test rejects every hidden fragment before shading.
    Camera& cam = MakeCamera({0, 6, -8}, Quat::Euler(35, 0, 0));
    cam.m_far = 500;
    int pieces = 1;
    if (GetParam().tiled) {
        // 2 x 4 tiles over [-40, 40] x [-40, 40], so the tile under the near box reaches
        // nearer to the camera than the box.
        pieces = 0;
        for (float x = -40; x < 40; x += 2)
            for (float z = -40; z < 40; z += 4) {
                auto tile = std::make_shared<Mesh>();
                MeshBuilder(*tile).Plane(Translate({x + 1, 0, z + 2}), {2, 4}, Color::White());
                GameObject::Create("Ground").AddComponent<MeshRenderer>(tile).m_backdrop = true;
                ++pieces;
            }
    } else {
        auto ground = std::make_shared<Mesh>();
        MeshBuilder(*ground).Plane(Mat4::Identity(), {200, 200}, Color::White());
        GameObject::Create("Ground").AddComponent<MeshRenderer>(ground);
    }
    MakeBox({0, 1.5f, 2}, {0, 0, 1, 1}).gameObject().transform().SetLocalScale({3, 3, 3});
    MakeBox({0, 0.5f, -1}, {1, 0, 0, 1});
    SceneRenderer r(_world);
    const int overdrawn = OverdrawnPixels([&] { r.Render(gltest::kWidth, gltest::kHeight); });
    ASSERT_EQ(r.LastFrame().drawCalls + r.LastFrame().culled, pieces + 2);
    EXPECT_EQ(overdrawn, 0);
    // And the picture is the same as in any order: the near red box in front of the blue one.
    Vec3 s = cam.WorldToScreenPoint({0, 0.5f, -1}, gltest::kWidth, gltest::kHeight);
    EXPECT_TRUE(IsRed(Pixel(static_cast<int>(s.x), static_cast<int>(s.y))));
}

// The poses in which a 40 m square ground at the origin may stand for the clear, and those in which
// some pixel would be left to whatever the last frame drew there.
TEST(SceneRendererCoverTest, TheGroundCoversTheViewOnlyWhenEveryCornerRayMeetsItsFrontInRange) {
    struct Case {
        const char* name;
        Vec3 position;
        float pitch;  // degrees down from the horizon
        std::function<void(Camera&, Mat4&)> adjust;
        bool covered;
    };
    const auto none = [](Camera&, Mat4&) {};
    const Case cases[] = {
        {"follow camera over the middle", {0, 10, -8}, 60, none, true},
        {"turned a quarter",
         {0, 10, -8},
         60,
         [](Camera&, Mat4& m) {
             m = Mat4::TRS({}, Quat::Euler(0, 90, 0), {1, 1, 1});
         },
         true},
        {"orthographic, straight down",
         {0, 10, 0},
         90,
         [](Camera& c, Mat4&) { c.m_projection = Camera::Projection::Orthographic; },
         true},
        {"a square target, though the screen is wide",
         {0, 10, 0},
         90,
         [](Camera& c, Mat4&) {
             c.m_targetTexture = "preview";
             c.m_targetWidth = c.m_targetHeight = 64;
         },
         true},
        {"a corner off the ground", {17, 10, -8}, 60, none, false},
        {"the ground moved away",
         {0, 10, -8},
         60,
         [](Camera&, Mat4& m) {
             m = Translate({100, 0, 0});
         },
         false},
        {"looking at the horizon", {0, 10, -8}, 10, none, false},
        {"from below", {0, -10, -8}, -60, none, false},
        {"mirrored, its back up",
         {0, 10, -8},
         60,
         [](Camera&, Mat4& m) {
             m = Mat4::TRS({}, Quat::Identity(), {-1, 1, 1});
         },
         false},
        {"far plane short of it", {0, 10, -8}, 60, [](Camera& c, Mat4&) { c.m_far = 5; }, false},
        {"near plane past it", {0, 0.1f, 0}, 90, none, false},
    };
    Mesh ground;
    MeshBuilder(ground).Plane(Mat4::Identity(), {40, 40}, Color::White(), {1, 1}, 4);
    ASSERT_TRUE(ground.FillsLevelRectangle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& go = GameObject::Create("Camera");
        go.transform().SetLocalPosition(c.position);
        go.transform().SetLocalRotation(Quat::Euler(c.pitch, 0, 0));
        Camera& cam = go.AddComponent<Camera>();
        Mat4 model = Mat4::Identity();
        c.adjust(cam, model);
        // A screen ten times wider than tall: only the target's own size can be covered.
        const bool wide = !cam.m_targetTexture.empty();
        EXPECT_EQ(SceneRenderer::RectangleCoversView(cam, wide ? 1000 : 540, wide ? 100 : 960, model,
                                                     ground.ComputeBounds()),
                  c.covered);
    }
}

// Where the ground covers the view it is the clear, drawn first without a depth test; elsewhere
// the camera clears. The screen and its depth start as a stale frame would leave them: magenta,
// and nearer than anything.
TEST_F(SceneRendererTest, AGroundThatFillsTheViewReplacesTheClearAndOtherwiseTheClearStays) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder(*mesh).Plane(Mat4::Identity(), {40, 40}, Color::White(), {1, 1}, 4);
    auto& ground = GameObject::Create("Ground").AddComponent<MeshRenderer>(mesh);
    ground.m_backdrop = true;
    ground.m_material.m_unlit = true;
    MakeBox({0, 0.5f, 0}, {1, 0, 0, 1});
    Camera& cam = MakeCamera({0, 6, -5}, Quat::Euler(60, 0, 0));
    SceneRenderer r(_world);
    struct Case {
        const char* name;
        float pitch;
        bool backdrop;
        bool skipped;
    };
    const Case cases[] = {
        {"covered", 60, true, true},
        {"sky in view", 25, true, false},
        {"not a backdrop", 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.transform().SetLocalRotation(Quat::Euler(c.pitch, 0, 0));
        ground.m_backdrop = c.backdrop;
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(1, 0, 1, 1);
        glClearDepthf(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepthf(1);
        r.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_EQ(r.LastFrame().clearsSkipped, c.skipped ? 1 : 0);
        const std::vector<uint8_t> px = ReadAll();
        int stale = 0;
        for (size_t i = 0; i < px.size(); i += 4) stale += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
        EXPECT_EQ(stale, 0);
        Vec3 s = cam.WorldToScreenPoint({0, 0.5f, 0}, gltest::kWidth, gltest::kHeight);
        EXPECT_TRUE(IsRed(Pixel(static_cast<int>(s.x), static_cast<int>(s.y))));
    }
}

// A ground that fills the view needs no depth: drawn without, over a depth clear (the stale depth,
// nearer than anything, must not hide the box), it still hides what is buried under it, which is
// drawn clipped at its plane.
TEST_F(SceneRendererTest, AGroundIsDrawnWithoutDepthAndStillHidesWhatIsBuried) {
    auto mesh = std::make_shared<Mesh>();
    MeshBuilder(*mesh).Plane(Mat4::Identity(), {40, 40}, Color::White(), {1, 1}, 4);
    auto& ground = GameObject::Create("Ground").AddComponent<MeshRenderer>(mesh);
    ground.m_backdrop = true;
    ground.m_material.m_unlit = true;
    MeshRenderer& box = MakeBox({0, 0.5f, 0}, {1, 0, 0, 1});
    Camera& cam = MakeCamera({0, 6, -5}, Quat::Euler(60, 0, 0));
    SceneRenderer r(_world);
    struct Case {
        const char* name;
        float boxY;  // of its centre; its half side is 0.5
        bool boxShows;
    };
    const Case cases[] = {
        {"standing on it", 0.5f, true},
        {"floating over it", 2, true},
        {"buried under it", -0.6f, false},
        {"half sunk", 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.transform().SetLocalPosition({0, c.boxY, 0});
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearDepthf(0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepthf(1);
        r.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_EQ(r.LastFrame().clearsSkipped, 1);
        EXPECT_EQ(r.LastFrame().groundsWithoutDepth, 1);
        Vec3 s = cam.WorldToScreenPoint({0, std::max(c.boxY, 0.0f), 0}, gltest::kWidth, gltest::kHeight);
        const Color at = Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_EQ(IsRed(at), c.boxShows);
        if (!c.boxShows) {
            EXPECT_GT(at.g, 0.9f) << "the white ground";
        }
    }
}

// Drawn at a smaller scale, the scene still fills the screen, placed as at full size. Only a
// first camera that clears the whole screen may draw smaller: what it leaves would be stretched.
TEST_F(SceneRendererTest, AScaledSceneFillsTheScreenWhenItsFirstCameraClearsAllOfIt) {
    Camera& cam = MakeCamera({0, 0, -5}, Quat::Identity());
    MakeBox({0, 0, 0}, {1, 0, 0, 1}).m_material.m_unlit = true;
    SceneRenderer r(_world);
    r.Scaler().Fix(0.5f);
    struct Case {
        const char* name;
        ViewportRect viewport;
        Camera::ClearMode clear;
        float expectScale;
    };
    const Case cases[] = {
        {"whole screen", {0, 0, 1, 1}, Camera::ClearMode::Color, 0.5f},
        {"left half", {0, 0, 0.5f, 1}, Camera::ClearMode::Color, 1},
        {"depth only", {0, 0, 1, 1}, Camera::ClearMode::Depth, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.m_viewport = c.viewport;
        cam.m_clearMode = c.clear;
        glDisable(GL_SCISSOR_TEST);
        glClearColor(kClear.r, kClear.g, kClear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        r.Render(gltest::kWidth, gltest::kHeight);
        EXPECT_FLOAT_EQ(r.LastFrame().scale, c.expectScale);
        const int vw = static_cast<int>(c.viewport.width * gltest::kWidth);
        const Vec3 s = cam.WorldToScreenPoint({0, 0, 0}, gltest::kWidth, gltest::kHeight);
        EXPECT_TRUE(IsRed(Pixel(static_cast<int>(s.x), static_cast<int>(s.y))));
        EXPECT_TRUE(IsClear(Pixel(1, 1)));
        EXPECT_TRUE(IsClear(Pixel(vw - 2, gltest::kHeight - 2)));
        // The box's edge lies where it does at full size, within a pixel of the coarser grid.
        const Vec3 edge = cam.WorldToScreenPoint({0.5f, 0, -0.5f}, gltest::kWidth, gltest::kHeight);
        EXPECT_TRUE(IsRed(Pixel(static_cast<int>(edge.x) - 3, static_cast<int>(edge.y))));
        EXPECT_TRUE(IsClear(Pixel(static_cast<int>(edge.x) + 3, static_cast<int>(edge.y))));
    }
}

// A camera on part of the screen clears only its own rectangle; the whole screen is cleared in one
// fill without the scissor, but a part must not become the whole.
TEST_F(SceneRendererTest, ACameraOnTheLeftHalfClearsOnlyThatHalf) {
    Camera& cam = MakeCamera({0, 0, -5}, Quat::Identity());
    cam.m_viewport = {0, 0, 0.5f, 1};
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SceneRenderer r(_world);
    r.Render(gltest::kWidth, gltest::kHeight);
    EXPECT_TRUE(IsClear(Pixel(2, gltest::kHeight / 2)));
    EXPECT_TRUE(IsClear(Pixel(gltest::kWidth / 2 - 2, gltest::kHeight / 2)));
    const Color right = Pixel(gltest::kWidth / 2 + 2, gltest::kHeight / 2);
    EXPECT_TRUE(right.r > 0.95f && right.g < 0.05f && right.b > 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, SceneRendererGroundTest,
                         ::testing::Values(GroundCase{"OnePiece", false}, GroundCase{"BackdropTiles", true}),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
