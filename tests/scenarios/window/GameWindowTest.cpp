// The game's own window, built exactly as the program builds it, rendered offscreen (Mesa
// llvmpipe) into a PNG and read back: the picture is a real lit scene, the user's dog and the
// fence stand where the camera projects them, the ground has its environment's colour, and one
// seed gives the same bytes twice.
//
// No stored reference images: every check samples the picture at positions the game's own camera
// projects, and judges colours by family (hue, saturation), so new art does not break the tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "game/dog/Player.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/privacy/ConsentFile.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using engine::Color;
using engine::Vec3;

namespace {

constexpr int kWidth = 270, kHeight = 480;
constexpr int kSeed = 7;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    // Screen coordinates as Camera::WorldToScreenPoint gives them: pixels, y up from the bottom.
    [[nodiscard]] bool Contains(Vec3 p_screen, int p_margin) const {
        return p_screen.z > 0 && p_screen.x >= p_margin && p_screen.x < w - p_margin &&
               p_screen.y >= p_margin && p_screen.y < h - p_margin;
    }
    [[nodiscard]] Color At(int p_x, int p_yUp) const {
        int x = std::clamp(p_x, 0, w - 1), y = std::clamp(h - 1 - p_yUp, 0, h - 1);
        const unsigned char* c = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
    }
    [[nodiscard]] Color At(Vec3 p_screen) const {
        return At(static_cast<int>(p_screen.x), static_cast<int>(p_screen.y));
    }
};

Image LoadPng(const std::string& p_path) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(p_path.c_str(), &img.w, &img.h, &channels, 3);
    if (data) {
        img.rgb.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
        stbi_image_free(data);
    }
    return img;
}

std::string ReadBytes(const std::string& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Hsv {
    float h, s, v;  // hue in degrees, saturation and value in 0..1
};

Hsv ToHsv(Color p_c) {
    float mx = std::max({p_c.r, p_c.g, p_c.b}), mn = std::min({p_c.r, p_c.g, p_c.b}), d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        if (mx == p_c.r)
            h = 60 * std::fmod((p_c.g - p_c.b) / d + 6, 6.0f);
        else if (mx == p_c.g)
            h = 60 * ((p_c.b - p_c.r) / d + 2);
        else
            h = 60 * ((p_c.r - p_c.g) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

float Distance(Color p_a, Color p_b) {
    float dr = p_a.r - p_b.r, dg = p_a.g - p_b.g, db = p_a.b - p_b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The colour families of the grounds: grass (meadow, forest floor), sand, snow.
enum class Ground { Grass, Sand, Snow };

bool InFamily(Color p_c, Ground p_ground) {
    Hsv k = ToHsv(p_c);
    switch (p_ground) {
        case Ground::Grass:
            return k.h >= 65 && k.h <= 160 && k.s >= 0.2f && k.v >= 0.25f;
        case Ground::Sand:
            return k.h >= 25 && k.h <= 60 && k.s >= 0.1f && k.s <= 0.6f && k.v >= 0.55f;
        case Ground::Snow:
            return k.s <= 0.16f && k.v >= 0.7f;
    }
    return false;
}

struct Case {
    const char* name;
    int matchesPlayed;  // the profile's match count: 0 is the tutorial
    const char* groundTexture;
    Ground ground;
    // A cream fence on sand or snow is within the ground's own family, so it is only looked for
    // where it stands out.
    bool fenceStandsOut;
};

void PrintTo(const Case& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const Case kCases[] = {
    {"TutorialMeadow", 0, "tex_ground_meadow", Ground::Grass, true},
    {"Beach", 1, "tex_ground_beach", Ground::Sand, false},
    {"Snow", 2, "tex_ground_snow", Ground::Snow, false},
    {"Forest", 3, "tex_ground_forest", Ground::Grass, true},
};

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        char name[] = "/tmp/snout_game_window_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        _dir = name;
    }
    void TearDown() override {
        _world.reset();
        snout_test::ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // A profile that has played p_matches matches, so the next game scene is that match. False when
    // it could not be written: the caller must not go on to shoot the wrong match.
    [[nodiscard]] bool WriteProfile(const std::string& p_dataDir, int p_matches) {
        std::filesystem::create_directories(p_dataDir);
        engine::Device::SetStorageDir(p_dataDir);
        // The privacy questions were answered in an earlier launch: these pictures are of the game.
        std::ofstream(p_dataDir + "/" + Tarvo::ConsentFile::kFileName, std::ios::binary)
            << Tarvo::ConsentFile::Serialize({true, true, true});
        if (p_matches == 0) return true;
        Tarvo::Game::User() = Tarvo::UserData{};
        Tarvo::Game::User().m_gameCount = p_matches;
        return Tarvo::Game::SaveUser();
    }

    // Sets the world up as the program does (with --demo after the tutorial, so the match starts
    // by itself) and renders p_frames frames into p_png. The world stays alive for queries.
    engine::World& Shoot(const Case& p_case, const std::string& p_tag, int p_frames,
                         const std::string& p_png) {
        _world.reset();
        snout_test::ResetProcessState();  // before the storage folder is set: it is device state too
        const bool written = WriteProfile(_dir + "/data-" + p_tag, p_case.matchesPlayed);
        EXPECT_TRUE(written) << "the profile for " << p_tag;
        engine::Random::InitState(kSeed);
        _world = std::make_unique<engine::World>();
        engine::World& world = *_world;
        engine::SetGlContextGenerationSource(&engine::GlContextGeneration);
        world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world));
        world.AddSubsystem(std::make_unique<engine::BlurPass>(world));
        world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
        Tarvo::SceneOptions scene;
        scene.autoStart = p_case.matchesPlayed > 0;
        scene.scriptedPilot = p_case.matchesPlayed > 0;
        Tarvo::RegisterGameContent(world, scene);
        world.LoadSceneNow("SceneBoot");
        engine::DesktopOptions desktop;
        desktop.width = kWidth;
        desktop.height = kHeight;
        desktop.screenshotPath = p_png;
        desktop.screenshotFrames = p_frames;
        EXPECT_EQ(engine::RunDesktop(world, desktop), engine::kDesktopOk);
        return world;
    }

    std::string _dir;
    std::unique_ptr<engine::World> _world;
};

class GameWindowTest : public GameWindow, public ::testing::WithParamInterface<Case> {};

// The mean colour of the 3 x 3 pixels around a screen point.
Color Mean3x3(const Image& p_img, Vec3 p_screen) {
    Color sum{0, 0, 0, 1};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            Color c = p_img.At(static_cast<int>(p_screen.x) + dx, static_cast<int>(p_screen.y) + dy);
            sum.r += c.r / 9, sum.g += c.g / 9, sum.b += c.b / 9;
        }
    return sum;
}

TEST_P(GameWindowTest, DogFenceAndGroundAreDrawnWhereTheCameraProjectsThem) {
    const Case& c = GetParam();
    const std::string png = _dir + "/shot.png";
    engine::World& world = Shoot(c, "a", 30, png);
    Image img = LoadPng(png);
    ASSERT_EQ(img.w, kWidth);
    ASSERT_EQ(img.h, kHeight);
    ASSERT_NE(Tarvo::GameController::Instance(), nullptr);
    ASSERT_EQ(Tarvo::GameController::Instance()->CurrentEnvironment().m_groundTexture, c.groundTexture)
        << "the profile's match count did not reach the scene";
    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    auto project = [&](Vec3 p) { return camera->WorldToScreenPoint(p, kWidth, kHeight); };

    // A lit, textured scene has thousands of colours; a cleared or flat screen has a handful.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        colours.insert(uint32_t{img.rgb[i]} << 16 | uint32_t{img.rgb[i + 1]} << 8 | img.rgb[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // The interface (score board, clock, name tags) covers parts of the scene: samples skip it.
    const auto* ui = world.GetSubsystem<engine::UIRenderer>();
    ASSERT_NE(ui, nullptr);
    auto underUi = [&](Vec3 s) {
        const float x = s.x, yDown = static_cast<float>(kHeight) - s.y;
        const auto& items = ui->LastDrawList().items;
        return std::any_of(items.begin(), items.end(), [&](const engine::UIDrawItem& q) {
            return x >= std::min(q.x0, q.x1) - 2 && x <= std::max(q.x0, q.x1) + 2 &&
                   yDown >= std::min(q.y0, q.y1) - 2 && yDown <= std::max(q.y0, q.y1) + 2;
        });
    };

    // Everything drawn on the ground except the ground itself: ground samples keep away from it.
    std::vector<Vec3> props;
    for (const auto& o : world.Objects())
        if (o->ActiveInHierarchy() && o->Name() != "Ground" && o->GetComponent<engine::MeshRenderer>())
            props.push_back(o->transform().Position());
    auto clearGround = [&](float x, float z) {
        // The camera looks along +z from above, so a tall prop hides the ground just beyond it.
        return std::none_of(props.begin(), props.end(), [&](Vec3 p) {
            return std::abs(p.x - x) < 2.0f && z - p.z > -2.0f && z - p.z < 5.0f;
        });
    };

    // The ground inside the fence has the environment's colour wherever nothing stands on it.
    const float area = Tarvo::GameController::AreaSize();
    int samples = 0, inFamily = 0;
    for (float z = 1 - area; z <= area - 1; z += 1.0f)
        for (float x = 1 - area; x <= area - 1; x += 1.0f) {
            Vec3 s = project({x, 0, z});
            if (!img.Contains(s, 2) || !clearGround(x, z) || underUi(s)) continue;
            ++samples;
            if (InFamily(img.At(s), c.ground)) ++inFamily;
        }
    ASSERT_GE(samples, 40);
    EXPECT_GE(inFamily, samples * 95 / 100) << inFamily << " of " << samples << " ground samples in family";

    // The user's dog: its middle stands out from the ground beside it.
    Tarvo::Player* user = Tarvo::GameController::UserPlayer();
    ASSERT_NE(user, nullptr);
    auto* box = user->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vec3 feet = user->transform().Position();
    const Vec3 middle = project(feet + Vec3{0, box->Size().y / 2, 0});
    ASSERT_TRUE(img.Contains(middle, 4)) << "the camera keeps the user's dog in the picture";
    std::vector<Color> beside;
    for (float side : {-2.5f, 2.5f, -3.5f, 3.5f}) {
        Vec3 s = project(feet + Vec3{side, 0, 0});
        if (img.Contains(s, 2) && !underUi(s) && InFamily(img.At(s), c.ground))
            beside.push_back(Mean3x3(img, s));
    }
    ASSERT_FALSE(beside.empty()) << "no plain ground beside the dog";
    int dogPixels = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            Color px = img.At(static_cast<int>(middle.x) + dx, static_cast<int>(middle.y) + dy);
            if (Distance(px, beside.front()) > 0.15f) ++dogPixels;
        }
    EXPECT_GE(dogPixels, 18) << "of the 25 pixels round the dog's middle, at (" << middle.x << ", "
                             << middle.y << ")";

    // Every fence piece in view puts something other than ground where its middle projects.
    if (!c.fenceStandsOut) return;
    int piecesInView = 0, piecesDrawn = 0;
    for (const auto& o : world.Objects()) {
        if (o->Name() != "Fence" || !o->ActiveInHierarchy()) continue;
        auto* fenceBox = o->GetComponent<engine::BoxCollider>();
        if (!fenceBox) continue;
        const Vec3 base = o->transform().Position();
        Vec3 centre = project(base + Vec3{0, fenceBox->Size().y / 2, 0});
        if (!img.Contains(centre, 4) || underUi(centre)) continue;
        ++piecesInView;
        // The column through the piece's middle, from just above its foot to just below its top.
        Vec3 low = project(base + Vec3{0, 0.1f * fenceBox->Size().y, 0});
        Vec3 high = project(base + Vec3{0, 0.9f * fenceBox->Size().y, 0});
        int fencePixels = 0;
        for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
            if (!InFamily(img.At(static_cast<int>(centre.x), y), c.ground)) ++fencePixels;
        if (fencePixels >= 2) ++piecesDrawn;
    }
    EXPECT_GE(piecesInView, 3);
    EXPECT_EQ(piecesDrawn, piecesInView);
}

TEST_F(GameWindow, SameSeedGivesTheSamePicture) {
    // A regular match three seconds in: past the start, every dog running, the pilot steering.
    const Case& beach = kCases[1];
    const int frames = 180;
    Shoot(beach, "first", frames, _dir + "/first.png");
    Shoot(beach, "second", frames, _dir + "/second.png");
    const std::string first = ReadBytes(_dir + "/first.png"), second = ReadBytes(_dir + "/second.png");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "the two runs wrote different pictures";
}

INSTANTIATE_TEST_SUITE_P(Environments, GameWindowTest, ::testing::ValuesIn(kCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
