// Reduced motion: confetti thins out and slows each time it is switched on while the setting
// holds (and comes back whole when it is off again), the camera eases more gently, pops hardly grow.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/dog/FollowCamera.h"
#include "game/presentation/ReducedMotion.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Flips the user's reduced-motion flag and compares the results with it on and off. One test
// switches a particle object off and on and reads its settings after each activation, the other
// measures a single camera step from the same start under both settings. The flag is reached
// through the static Game::User(), so process state is reset around each test. The backend holds
// on to the world, so the world is declared first.
class ReducedMotionTest : public ::testing::Test {
protected:
    void SetUp() override { snout_test::ResetProcessState(); }
    void TearDown() override { snout_test::ResetProcessState(); }
    engine::World world;
    engine::HeadlessBackend backend{world};
};

TEST_F(ReducedMotionTest, ConfettiCalmsDownWhileTheSettingHolds) {
    engine::GameObject& fx = engine::GameObject::Create("confetti");
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.m_bursts = {{0.0f, 60}, {0.4f, 40}};
    ps.m_startSpeed = {4, 7};
    ps.m_randomRotation = true;
    fx.AddComponent<CalmParticles>().m_particles = &ps;
    // Starts switched off, so the loop's first SetActive(true) is a real activation.
    fx.SetActive(false);

    // The third case repeats the first to show that calming starts from the authored values: 60
    // becomes 18 again, where scaling the already calmed 18 would give about 5.
    struct Case {
        bool reduced;
        int first, second;
        float fastest;
        bool spins;
    } cases[] = {{true, 18, 12, 2.8f, false}, {false, 60, 40, 7, true}, {true, 18, 12, 2.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced ? "reduced" : "full");
        Game::User().m_reducedMotion = c.reduced;
        fx.SetActive(true);
        EXPECT_EQ(ps.m_bursts[0].count, c.first);
        EXPECT_EQ(ps.m_bursts[1].count, c.second);
        EXPECT_FLOAT_EQ(ps.m_startSpeed.max, c.fastest);
        EXPECT_EQ(ps.m_randomRotation, c.spins);
        fx.SetActive(false);
    }
}

TEST_F(ReducedMotionTest, TheCameraGlidesAndPopsHardlyGrow) {
    auto& camera = engine::GameObject::Create("camera").AddComponent<FollowCamera>();
    // Puts the camera back at the origin before each measurement, so the returned distance is that
    // one frame's travel and the two settings compare fairly.
    auto step = [&](bool p_reduced) {
        Game::User().m_reducedMotion = p_reduced;
        camera.transform().SetPosition({});
        engine::Vec3 next = camera.InertialFollow({10, 0, 0}, 1.0f / 60, 1.0f);
        return engine::Vec3::Distance(next, {});
    };
    float full = step(false), calm = step(true);
    EXPECT_GT(calm, 0.0f);
    EXPECT_LT(calm, full * 0.6f);
    EXPECT_FLOAT_EQ(ReducedMotion::Calm(1.0f), ReducedMotion::kCalmFactor);
    Game::User().m_reducedMotion = false;
    EXPECT_FLOAT_EQ(ReducedMotion::Calm(1.0f), 1.0f);
}

}  // namespace
}  // namespace Tarvo
