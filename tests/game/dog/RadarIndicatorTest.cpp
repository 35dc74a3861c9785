// The radar indicator shows the level the nose reports: no rings without a scent, rings in the
// level's colour that swell out and fade, and a quicker rhythm the stronger the scent.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "game/dog/RadarIndicator.h"

namespace Tarvo {
namespace {

constexpr float kStep = 0.01f;  // seconds a frame

// Runs the indicator on a bare object in a world of its own. The tests play the part of the nose:
// they set the animator's "Radar" integer, step a frame and read the rings.
class RadarIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& dog = engine::GameObject::Create("Dog");
        // Attach hands back the animator that carries the level; the indicator sits on the same
        // object. One frame is run so that the tests begin with an indicator that has already
        // updated.
        animator = &RadarIndicator::Attach(dog);
        indicator = animator->GetComponent<RadarIndicator>();
        backend.Step(1);
    }
    // A ring's x scale is its radius, which allows a direct comparison with kInnerRadius and
    // kOuterRadius.
    float RingRadius(int i) const { return indicator->Ring(i)->transform().LocalScale().x; }
    bool RingShown(int i) const { return indicator->Ring(i)->gameObject().ActiveSelf(); }

    // Must stay above backend, which is constructed with a reference to it: members are built in
    // this order and destroyed in reverse.
    engine::World world;
    engine::HeadlessBackend backend{world, {.fixedDelta = kStep}};
    engine::Animator* animator = nullptr;
    RadarIndicator* indicator = nullptr;
};

// Without colour the levels still read apart: one ring, two rings, three.
TEST_F(RadarIndicatorTest, RingsShowTheLevelsColourAndCountOnlyWhileSomethingIsSensed) {
    ASSERT_NE(indicator, nullptr);
    for (int i = 0; i < RadarIndicator::kRings; ++i) EXPECT_FALSE(RingShown(i));
    // After climbing to 3 the level drops to 0 and jumps to 2, so all rings must go out and then
    // only the first two return.
    for (int level : {1, 2, 3, 0, 2}) {
        SCOPED_TRACE(level);
        animator->SetInteger("Radar", level);
        backend.Step(1);
        for (int i = 0; i < RadarIndicator::kRings; ++i) {
            EXPECT_EQ(RingShown(i), level > 0 && i < level) << "ring " << i;
            if (!RingShown(i)) continue;
            const engine::Color& c = indicator->Ring(i)->m_material.m_color;
            // The looks start at level 1, hence the minus one. Only shown rings get this far, so
            // level is at least 1 and the index can't go below zero.
            const engine::Color& want = RadarIndicator::kLooks[static_cast<size_t>(level - 1)].color;
            EXPECT_NEAR(c.r, want.r, 1e-5f);
            EXPECT_NEAR(c.g, want.g, 1e-5f);
            EXPECT_NEAR(c.b, want.b, 1e-5f);
            // Alpha changes as the ring fades, so it's only held to its upper limit while the
            // other channels must match.
            EXPECT_LE(c.a, 1.0f);
        }
    }
}

TEST_F(RadarIndicatorTest, ARingSwellsAndFadesThenStartsAgainOncePerPeriod) {
    animator->SetInteger("Radar", 1);
    backend.Step(1);
    const float period = RadarIndicator::kLooks[0].period;
    float lastRadius = RingRadius(0), lastAlpha = indicator->Ring(0)->m_material.m_color.a;
    EXPECT_NEAR(lastRadius, RadarIndicator::kInnerRadius, 0.1f) << "a new scent starts at the dog";
    int restarts = 0;
    // Restarts are due after one, two and three periods. Stopping half a period later keeps the
    // count at 3 even if rounding moves a restart by a frame.
    const int frames = static_cast<int>(period * 3.5f / kStep);  // three and a half periods
    for (int f = 0; f < frames; ++f) {
        backend.Step(1);
        float radius = RingRadius(0), alpha = indicator->Ring(0)->m_material.m_color.a;
        EXPECT_LE(radius, RadarIndicator::kOuterRadius + 1e-4f);
        // Within a period the radius only grows, so a smaller one than in the last frame means the
        // ring has begun again.
        if (radius < lastRadius) {
            ++restarts;
            EXPECT_GT(alpha, lastAlpha) << "a restarting ring is opaque again";
        } else {
            EXPECT_LE(alpha, lastAlpha + 1e-6f) << "a swelling ring only fades";
        }
        lastRadius = radius;
        lastAlpha = alpha;
    }
    EXPECT_EQ(restarts, 3);
}

// A ring at full strength is drawn with the opaque meshes, where faces turned away are culled: the
// band must face up, flat on the ground, or the strongest ring would vanish as it starts.
TEST_F(RadarIndicatorTest, TheRingIsAFlatBandFacingUpAroundTheDog) {
    const engine::Mesh& mesh = *indicator->Ring(0)->m_mesh;
    ASSERT_GT(mesh.TriangleCount(), 0u);
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const engine::Vec3& a = mesh.vertices[mesh.indices[3 * t]].position;
        const engine::Vec3& b = mesh.vertices[mesh.indices[3 * t + 1]].position;
        const engine::Vec3& c = mesh.vertices[mesh.indices[3 * t + 2]].position;
        EXPECT_GT(engine::Vec3::Cross(b - a, c - a).y, 0) << "triangle " << t;
        for (const engine::Vec3* p : {&a, &b, &c}) {
            EXPECT_EQ(p->y, 0.0f);
            const float r = std::hypot(p->x, p->z);
            EXPECT_GT(r, 0.9f);
            EXPECT_LT(r, 1.1f);
        }
    }
}

TEST_F(RadarIndicatorTest, StrongerScentsPulseFaster) {
    int restarts[3] = {};
    for (int level = 1; level <= 3; ++level) {
        // A frame at level 0 puts the rings out, so each level is measured from a new scent and
        // not from the phase the previous level left behind.
        animator->SetInteger("Radar", 0);
        backend.Step(1);
        animator->SetInteger("Radar", level);
        backend.Step(1);
        float last = RingRadius(0);
        for (int f = 0; f < 300; ++f) {  // 3 seconds
            backend.Step(1);
            // Level 1 counts in slot 0. Every level gets the same three seconds, so more restarts
            // mean a shorter period.
            if (RingRadius(0) < last) ++restarts[level - 1];
            last = RingRadius(0);
        }
    }
    EXPECT_LT(restarts[0], restarts[1]);
    EXPECT_LT(restarts[1], restarts[2]);
}

}  // namespace
}  // namespace Tarvo
