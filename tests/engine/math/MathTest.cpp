// The maths rules the game relies on: normalising a vector of length <= 0.00001 gives zero, Lerp
// clamps its factor while LerpUnclamped extrapolates, yaw turns +z towards +x and Euler applies z,
// then x, then y, and a curve is Hermite between its keys and holds its end values outside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/AngleLimit.h"
#include "engine/math/Curve.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

void ExpectNear(Vec3 got, Vec3 want, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(VecTest, NormalisingGivesZeroUpToTheThresholdAndAUnitVectorAbove) {
    struct Case {
        float length;
        bool unit;
    } cases[] = {
        {0.0f, false},     {0.000005f, false}, {kNormalizeEpsilon, false},
        {0.000011f, true}, {0.5f, true},       {300.0f, true},
    };
    const Vec3 dir3 = Vec3{2, -3, 6} * (1.0f / 7.0f);  // a unit vector off every axis
    const Vec2 dir2{0.6f, -0.8f};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // On an axis the length is exact, so the threshold itself is decided by the comparison.
        Vec3 x3 = Vec3{0, 0, -c.length}.Normalized();
        Vec2 x2 = Vec2{0, c.length}.Normalized();
        EXPECT_EQ(x3.z, c.unit ? -1.0f : 0.0f);
        EXPECT_EQ(x2.y, c.unit ? 1.0f : 0.0f);
        // Off the axes the length carries rounding, so the threshold row is left to the axes.
        if (c.length == kNormalizeEpsilon) continue;
        Vec3 n3 = (dir3 * c.length).Normalized();
        Vec2 n2 = (dir2 * c.length).Normalized();
        ExpectNear(n3, c.unit ? dir3 : Vec3::Zero(), 1e-4f);
        EXPECT_NEAR(n2.x, c.unit ? dir2.x : 0.0f, 1e-4f);
        EXPECT_NEAR(n2.y, c.unit ? dir2.y : 0.0f, 1e-4f);
    }
}

TEST(VecTest, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    struct Case {
        float t;
        float clamped;    // Lerp(2, 6, t)
        float unclamped;  // LerpUnclamped(2, 6, t)
    } cases[] = {
        {-1.0f, 2.0f, -2.0f}, {0.0f, 2.0f, 2.0f}, {0.25f, 3.0f, 3.0f}, {1.0f, 6.0f, 6.0f}, {1.5f, 6.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t));
        EXPECT_FLOAT_EQ(Lerp(2, 6, c.t), c.clamped);
        EXPECT_FLOAT_EQ(LerpUnclamped(2, 6, c.t), c.unclamped);
        Vec2 v2 = Vec2::Lerp({2, -2}, {6, -6}, c.t);
        EXPECT_FLOAT_EQ(v2.x, c.clamped);
        EXPECT_FLOAT_EQ(v2.y, -c.clamped);
        ExpectNear(Vec3::Lerp({2, 0, -2}, {6, 0, -6}, c.t), {c.clamped, 0, -c.clamped});
    }
}

TEST(QuatTest, RotationsFollowTheGamesAxes) {
    struct Case {
        const char* name;
        Quat q;
        Vec3 forward;  // where +z ends up
    } cases[] = {
        {"identity", Quat::Identity(), {0, 0, 1}},
        {"yaw 90 faces +x", Quat::Yaw(90), {1, 0, 0}},
        {"yaw -90 faces -x", Quat::Yaw(-90), {-1, 0, 0}},
        {"yaw 180 faces -z", Quat::Yaw(180), {0, 0, -1}},
        {"pitch 90 about +x", Quat::AngleAxis(90, Vec3::Right()), {0, -1, 0}},
        {"a long axis is normalised", Quat::AngleAxis(90, {0, 5, 0}), {1, 0, 0}},
        // z, then x, then y: pitching first points +z down, and yaw then leaves it there; the
        // other order would face +x.
        {"Euler applies x before y", Quat::Euler(90, 90, 0), {0, -1, 0}},
        {"Euler yaw alone", Quat::Euler(0, 90, 0), {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.q * Vec3::Forward(), c.forward);
        ExpectNear(c.q.Inverse() * (c.q * Vec3{1, 2, 3}), {1, 2, 3}, 1e-4f);
    }
}

TEST(QuatTest, YawDegreesReadsBackTheHeadingInMinus180To180) {
    struct Case {
        float degrees;
        float heading;
    } cases[] = {{0, 0}, {45, 45}, {-135, -135}, {179, 179}, {270, -90}, {-450, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.degrees));
        EXPECT_NEAR(Quat::Yaw(c.degrees).YawDegrees(), c.heading, 1e-3f);
    }
}

TEST(CurveTest, EvaluatesBetweenKeysAndHoldsTheEndsOutside) {
    // Flat tangents at both keys: the Hermite segment is smoothstep.
    const Curve eased({{1, 10, 0, 0}, {0, 0, 0, 0}});  // given out of order on purpose
    const Curve linear = Curve::Linear({{2, 4}, {0, 0}, {1, 2}});
    struct Case {
        const char* name;
        const Curve* curve;
        float t;
        float value;
    } cases[] = {
        {"eased before the first key", &eased, -5, 0},
        {"eased at the first key", &eased, 0, 0},
        {"eased a quarter in", &eased, 0.25f, 1.5625f},
        {"eased half way", &eased, 0.5f, 5},
        {"eased after the last key", &eased, 3, 10},
        {"linear through the sorted points", &linear, 0.5f, 1},
        {"linear on the second segment", &linear, 1.75f, 3.5f},
        {"linear after the end", &linear, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, kTol);
    }
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Curve::Constant(7).Evaluate(-1), 7.0f);
    EXPECT_EQ(Curve::Constant(7).Evaluate(100), 7.0f);
}

// Every answer of AngleBetween must be the plain comparison of Vec3::Angle with the limit, and
// most of all right at the limits, where the cosine band hands over to the angle itself.
TEST(AngleLimitTest, AnswersAsComparingAngleWithTheLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float limits[] = {20, 35, 60, 90, 0.05f, 179.95f, 0, 180, 200, -5, nan};
    const Vec3 heading = Vec3{0.3f, 0, 2.0f};  // not unit, turned a little off +z
    const float base = std::atan2(heading.x, heading.z);
    AngleLimit limit;
    for (float deg : limits) {
        limit.Set(deg);
        std::vector<float> angles;
        for (int k = -400; k <= 400; ++k) angles.push_back(deg + static_cast<float>(k) * 2e-6f);
        for (int k = -40; k <= 40; ++k) angles.push_back(deg + static_cast<float>(k) * 0.05f);
        for (float a : {0.0f, 1e-3f, 90.0f, 179.999f, 180.0f}) angles.push_back(a);
        for (float a : angles) {
            for (float length : {1.0f, 0.01f, 37.0f}) {
                const float t = base + a * kDegToRad;
                const Vec3 to{std::sin(t) * length, 0, std::cos(t) * length};
                const float plain = Vec3::Angle(heading, to);
                AngleBetween between(heading, to);
                ASSERT_EQ(between.Below(limit), plain < deg) << "limit " << deg << " angle " << plain;
                ASSERT_EQ(between.AtLeast(limit), plain >= deg) << "limit " << deg << " angle " << plain;
                const float again = between.Degrees();
                ASSERT_EQ(std::memcmp(&again, &plain, sizeof plain), 0) << "limit " << deg;
            }
        }
        // A (near) zero direction is at angle 0; one that is not a number is at no angle at all.
        for (Vec3 odd : {Vec3{}, Vec3{1e-20f, 0, 0}, Vec3{nan, 0, 1}}) {
            const float plain = Vec3::Angle(heading, odd);
            AngleBetween between(heading, odd);
            EXPECT_EQ(between.AtLeast(limit), plain >= deg) << "limit " << deg;
            EXPECT_EQ(between.Below(limit), plain < deg) << "limit " << deg;
        }
    }
}

}  // namespace
}  // namespace engine
