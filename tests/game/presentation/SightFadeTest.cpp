// A prop between the camera and the player's dog fades so the dog stays in sight; one beside the
// line of sight, behind the dog or low under the line does not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/dog/FollowCamera.h"
#include "game/presentation/SightFade.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

using engine::Vec3;

TEST(SightFadeBlocks, OnlyAPropInFrontOfTheDogAcrossTheLineBlocks) {
    // The game's view: the camera 16 up and 12 behind, looking at a dog half a unit up.
    const Vec3 eye{0, 16, -12}, dog{0, 0.5f, 0};
    const struct Case {
        const char* what;
        Vec3 base;
        float radius, height;
        bool blocks;
    } cases[] = {
        {"a tree just in front of the dog", {0, 0, -1.5f}, 1.2f, 3.0f, true},
        {"a tree touching the dog's front", {0, 0, -0.6f}, 1.0f, 3.0f, true},
        {"a tree in front, off to one side by less than its crown", {0.8f, 0, -1.5f}, 1.2f, 3.0f, true},
        {"a tree beside the dog", {3, 0, -1.5f}, 1.2f, 3.0f, false},
        {"a tree level with the dog, to its side", {2.5f, 0, 0}, 1.2f, 3.0f, false},
        {"a tree behind the dog", {0, 0, 2}, 1.2f, 3.0f, false},
        {"a tree right behind the dog, its crown over it", {0, 0, 0.8f}, 1.0f, 3.0f, false},
        {"a low prop in front: the view passes over it", {0, 0, -1.5f}, 0.6f, 0.5f, false},
        {"a tall prop far in front: the view passes over it", {0, 0, -6}, 1.2f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SightFade::Blocks(eye, dog, c.base, c.radius, c.height), c.blocks);
    }
    EXPECT_FALSE(SightFade::Blocks(dog, dog, {0, 0, 0}, 1, 3)) << "no line, nothing in the way";
}

// In a match, the real camera and the arena's own tree: the one in the way fades, the one beside
// stays whole, and both show whole again once the camera stops following.
class SightFadeSceneTest : public MatchFixture {};

TEST_F(SightFadeSceneTest, ATreeInTheWayFadesAndOneBesideDoesNot) {
    Game::m_forceStartGame = true;  // the match starts by itself: the camera follows the dog
    LoadMatch(2);
    backend->Step(10);
    ASSERT_NE(GameController::State(), GameState::Menu);
    Player* user = GameController::UserPlayer();
    engine::Camera* camera = engine::Camera::Main(*world);
    ASSERT_TRUE(user && camera);
    const Vec3 dog = user->transform().Position();
    Vec3 toCamera = camera->transform().Position() - dog;
    toCamera.y = 0;
    const float length = std::sqrt(toCamera.x * toCamera.x + toCamera.z * toCamera.z);
    ASSERT_GT(length, 1.0f);
    toCamera = toCamera * (1 / length);
    const Vec3 side{toCamera.z, 0, -toCamera.x};

    auto fadeOf = [&](engine::GameObject& p_prop) {
        engine::Transform* art = p_prop.transform().FindDeep("art");
        return art ? art->gameObject().GetComponent<SightFade>() : nullptr;
    };
    engine::GameObject& inWay = world->Instantiate("Tree", dog + toCamera * 1.5f);
    engine::GameObject& beside = world->Instantiate("Tree", dog + toCamera * 1.5f + side * 4.0f);
    SightFade* inWayFade = fadeOf(inWay);
    SightFade* besideFade = fadeOf(beside);
    ASSERT_TRUE(inWayFade && besideFade) << "a tree is tall enough to hide a dog";
    backend->Step(30);

    EXPECT_FLOAT_EQ(inWayFade->Alpha(), inWayFade->m_fadedAlpha);
    EXPECT_FLOAT_EQ(inWayFade->m_renderer->m_material.m_color.a, inWayFade->m_fadedAlpha);
    EXPECT_FLOAT_EQ(besideFade->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(besideFade->m_renderer->m_material.m_color.a, 1.0f);

    SightFade::ClearSight();
    FollowCamera::Instance()->SetEnabled(false);
    backend->Step(30);
    EXPECT_FLOAT_EQ(inWayFade->Alpha(), 1.0f) << "with nobody followed every prop shows whole";
    EXPECT_FLOAT_EQ(inWayFade->m_renderer->m_material.m_color.a, 1.0f);
}

}  // namespace
}  // namespace Tarvo
