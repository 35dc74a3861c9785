/*
 * Checks how far the camera eases towards its goal in one step and where it lands when it is given
 * a dog to follow. The first test calls InertialFollow directly with chosen time steps, so no
 * frames are run. The second goes through the static SetTarget, which reaches the camera component
 * created in the test's own world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/dog/FollowCamera.h"
#include "game/dog/PlayerMove.h"

namespace Tarvo {
namespace {

TEST(FollowCameraTest, EaseClosesTheRightShareOfTheGapAndNeverOvershoots) {
    engine::World world;
    auto& cam = engine::GameObject::Create("cam").AddComponent<FollowCamera>();
    cam.m_offset = {0, 10, -8};
    struct Case {
        const char* name;
        float smoothTime, dt, factor;
        float share;  // fraction of the gap closed
    };
    // The share is dt / smoothTime * factor, capped at 1: (1/60) / 0.4 = 1/24, and half of that at
    // factor 0.5. A smoothTime of zero or less gives 1 even when the factor is 0.
    const Case cases[] = {
        {"60 fps, full speed", 0.4f, 1 / 60.0f, 1.0f, 1 / 24.0f},
        {"sniffing halves the pace", 0.4f, 1 / 60.0f, 0.5f, 1 / 48.0f},
        {"digging holds still", 0.4f, 1 / 60.0f, 0.0f, 0.0f},
        {"a long frame stops at the goal", 0.4f, 1.0f, 1.0f, 1.0f},
        {"no time constant snaps", 0.0f, 1 / 60.0f, 1.0f, 1.0f},
        {"negative time constant snaps", -1.0f, 1 / 60.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam.smoothTime = c.smoothTime;
        // Starting from the origin makes the goal equal to the gap, so the expected point is
        // simply goal * share: 24 / 24 = 1 in x for the first case.
        cam.transform().SetPosition({0, 0, 0});
        engine::Vec3 aim{24, 0, 0};
        engine::Vec3 goal = aim + cam.m_offset;
        engine::Vec3 p = cam.InertialFollow(aim, c.dt, c.factor);
        EXPECT_NEAR(p.x, goal.x * c.share, 1e-4);
        EXPECT_NEAR(p.y, goal.y * c.share, 1e-4);
        EXPECT_NEAR(p.z, goal.z * c.share, 1e-4);
    }
}

TEST(FollowCameraTest, SetTargetJumpsTwiceAsFarOut) {
    engine::World world;
    auto& cam = engine::GameObject::Create("cam").AddComponent<FollowCamera>();
    cam.m_offset = {0, 10, -8};
    const engine::Quat turned = engine::Quat::Yaw(30);
    cam.transform().SetRotation(turned);
    // The camera lands at dog + 2 * m_offset: {3, 0, -5} + {0, 20, -16} = {3, 20, -21}.
    struct Case {
        engine::Vec3 dog, camera;
    } cases[] = {{{0, 0, 0}, {0, 20, -16}}, {{3, 0, -5}, {3, 20, -21}}};
    for (const Case& c : cases) {
        auto& dog = engine::GameObject::Create("dog");
        dog.transform().SetPosition(c.dog);
        auto& move = dog.AddComponent<PlayerMove>();
        FollowCamera::SetTarget(&move);
        EXPECT_EQ(cam.Target(), &move);
        const engine::Vec3 at = cam.transform().Position();
        EXPECT_NEAR(at.x, c.camera.x, 1e-5);
        EXPECT_NEAR(at.y, c.camera.y, 1e-5);
        EXPECT_NEAR(at.z, c.camera.z, 1e-5);
        EXPECT_NEAR(cam.transform().Rotation().y, turned.y, 1e-6) << "the rotation stays";
    }
    FollowCamera::SetTarget(nullptr);
    EXPECT_EQ(cam.Target(), nullptr);
}

}  // namespace
}  // namespace Tarvo
