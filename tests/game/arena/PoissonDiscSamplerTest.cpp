/*
 * Checks that the sampler scatters points inside the domain, at least one radius apart and without
 * large gaps, and that bad domains yield nothing. The sampler draws from the engine's shared
 * generator, so each test sets that generator's state before it asks for samples. Some tests use
 * plain seeds; others craft a state that dictates the first four draws, read them back to confirm
 * them, and then follow the sampler's first steps with known numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/arena/PoissonDiscSampler.h"

using engine::Vec2;
using Tarvo::PoissonDiscSampler;

namespace {

struct Domain {
    float width, height, radius;
};

std::vector<Vec2> Sample(Domain p_domain, int32_t p_seed) {
    engine::Random::InitState(p_seed);
    return PoissonDiscSampler(p_domain.width, p_domain.height, p_domain.radius).SampleAll();
}

// The engine's generator is xorshift128; this builds the state whose next four raw draws are
// exactly p_draws, so a test can dictate what Value() returns. The tests check the result by reading
// the draws back, so a change of generator fails loudly instead of silently testing nothing.
uint32_t UndoOutputMix(uint32_t y) {
    // Each inverse repeats its shift until nothing is left of the word: four shifts of 8 move bits
    // by 32 and three shifts of 11 by 33, so both series can stop where they do.
    uint32_t t = y ^ (y >> 8) ^ (y >> 16) ^ (y >> 24);  // undoes t ^ (t >> 8)
    return t ^ (t << 11) ^ (t << 22);                   // undoes x ^ (x << 11)
}
engine::Random::State StateDrawing(std::array<uint32_t, 4> p_draws) {
    // The part of the next draw that comes from the newest word alone. XORing it out of a wanted
    // draw leaves the mixed old word, which UndoOutputMix turns back into a state word.
    auto carry = [](uint32_t x) { return x ^ (x >> 19); };
    const auto& y = p_draws;
    engine::Random::State state{};
    state.s[3] = UndoOutputMix(y[3] ^ carry(y[2]));
    state.s[2] = UndoOutputMix(y[2] ^ carry(y[1]));
    state.s[1] = UndoOutputMix(y[1] ^ carry(y[0]));
    // The first draw combines s[0] with the newest state word s[3], so s[3] has to be known by
    // now. The later draws carry from the draw before them, which is why they use y instead.
    state.s[0] = UndoOutputMix(y[0] ^ carry(state.s[3]));
    return state;
}
// The raw draw for which Value() gives p_steps / 0x7FFFFF (so 0x7FFFFF gives exactly 1).
constexpr uint32_t RawForValueSteps(uint32_t p_steps) {
    // The step count has to fit in 23 bits, or its top bits are shifted out. 0x7FFFFF becomes
    // 0xFFFFFE00.
    return p_steps << 9;
}
constexpr uint32_t kRawOne = RawForValueSteps(0x7FFFFF);
constexpr uint32_t kRawZero = 0;
// 0x400000 / 0x7FFFFF is slightly more than one half, so tests compare with the value read back
// and not with 0.5.
constexpr uint32_t kRawHalf = RawForValueSteps(0x400000);

std::array<float, 4> PeekValues(const engine::Random::State& p_state) {
    engine::Random::SetState(p_state);
    std::array<float, 4> v{};
    for (float& x : v) x = engine::Random::Value();
    // Reading used up the draws, so the state is put back. Callers rely on this: they build the
    // sampler next, and it must see the same four values.
    engine::Random::SetState(p_state);
    return v;
}

void ExpectInsideAndApart(const std::vector<Vec2>& p_samples, Domain p_domain, const char* p_what) {
    const float r2 = p_domain.radius * p_domain.radius;
    for (std::size_t i = 0; i < p_samples.size(); ++i) {
        const Vec2 a = p_samples[i];
        // The far edges are excluded and the near ones allowed. A NaN coordinate fails as well,
        // since its comparisons are false.
        ASSERT_TRUE(a.x >= 0 && a.x < p_domain.width && a.y >= 0 && a.y < p_domain.height)
            << p_what << ": sample " << i << " at " << a.x << "," << a.y;
        // Starting at i + 1 visits each pair once. Squared distances are compared without a
        // tolerance, so for radius 4 a pair must reach 16 exactly or more.
        for (std::size_t j = i + 1; j < p_samples.size(); ++j)
            ASSERT_GE((a - p_samples[j]).SqrMagnitude(), r2) << p_what << ": samples " << i << " and " << j;
    }
}

TEST(PoissonDiscSampler, SamplesStayInsideAndApart) {
    const Domain domains[] = {{32, 32, 4}, {36, 36, 4}, {50, 12, 3}, {20, 20, 1}, {7, 40, 2.5f}};
    for (const Domain& d : domains) {
        for (int32_t seed : {1, 2, 3, 42, 2024}) {
            std::vector<Vec2> s = Sample(d, seed);
            // With a single sample the distance check would pass without comparing anything.
            ASSERT_GT(s.size(), 1u);
            ExpectInsideAndApart(s, d, "random seed");
        }
    }
}

TEST(PoissonDiscSampler, LeavesNoEmptyDiscOfTwiceTheRadius) {
    const Domain domains[] = {{32, 32, 4}, {64, 64, 4}, {50, 12, 3}};
    for (const Domain& d : domains) {
        for (int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
            std::vector<Vec2> s = Sample(d, seed);
            // The square of twice the radius, 64 for radius 4. A probe point with no sample that
            // near would mean the sampler stopped while there was still room.
            const float reach2 = 4 * d.radius * d.radius;
            for (float y = 0; y < d.height; y += 1.0f) {
                for (float x = 0; x < d.width; x += 1.0f) {
                    bool covered = false;
                    for (const Vec2& p : s) {
                        if ((p - Vec2{x, y}).SqrMagnitude() <= reach2) {
                            covered = true;
                            break;
                        }
                    }
                    ASSERT_TRUE(covered)
                        << d.width << "x" << d.height << " seed " << seed << ": hole at " << x << "," << y;
                }
            }
        }
    }
}

TEST(PoissonDiscSampler, IsReproducibleAndLazy) {
    const Domain d{36, 36, 4};
    std::vector<Vec2> a = Sample(d, 7);
    EXPECT_EQ(Sample(d, 7), a);
    EXPECT_NE(Sample(d, 8), a);

    // Seeding again also returns the draw count to 0, so the next check sees only what the
    // constructor draws.
    engine::Random::InitState(7);
    PoissonDiscSampler sampler(d.width, d.height, d.radius);
    EXPECT_EQ(engine::Random::DrawCount(), 0u) << "nothing is drawn before the first sample is asked for";
    std::vector<Vec2> pulled;
    Vec2 p;
    while (sampler.Next(p)) pulled.push_back(p);
    EXPECT_EQ(pulled, a);

    uint64_t draws = engine::Random::DrawCount();
    // A point outside the domain, so a write by the finished sampler could not pass for a sample.
    Vec2 untouched{-1, -1};
    EXPECT_FALSE(sampler.Next(untouched));
    EXPECT_TRUE(sampler.SampleAll().empty());
    EXPECT_EQ(untouched, (Vec2{-1, -1}));
    EXPECT_EQ(engine::Random::DrawCount(), draws) << "a finished sampler draws nothing more";
}

TEST(PoissonDiscSampler, DegenerateDomainsYieldNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative, NaN and infinite values, followed by finite ones whose grid cannot be built:
    // 10 / 1e-30 alone asks for about 1e31 radii along one side.
    const Domain domains[] = {
        {0, 10, 4},
        {10, 0, 4},
        {-1, 10, 4},
        {10, -5, 4},
        {10, 10, 0},
        {10, 10, -4},
        {nan, 10, 4},
        {10, 10, nan},
        {inf, 10, 4},
        {10, 10, inf},
        {1e9f, 1e9f, 4},  // a grid far beyond
                          // memory
        {10, 10, 1e-30f},
    };
    for (const Domain& d : domains) {
        // Capturing starts before construction, so the single expected line may come from the
        // constructor or from the first request, but a later call must not repeat it.
        engine::log::Capture log;
        engine::Random::InitState(1);
        PoissonDiscSampler sampler(d.width, d.height, d.radius);
        Vec2 p;
        EXPECT_FALSE(sampler.Next(p)) << d.width << "x" << d.height << " r " << d.radius;
        EXPECT_TRUE(sampler.SampleAll().empty());
        EXPECT_EQ(engine::Random::DrawCount(), 0u);
        EXPECT_EQ(log.Count("Poisson:"), 1) << d.width << "x" << d.height << " r " << d.radius;
    }
}

TEST(PoissonDiscSampler, DomainSmallerThanTheRadiusHoldsOneSample) {
    // Even the longest diagonal, about 3.04 for 3 by 0.5, is shorter than the radius 4, so a
    // second sample has no place.
    for (Domain d : {Domain{1, 1, 4}, Domain{0.001f, 0.001f, 4}, Domain{3, 0.5f, 4}}) {
        std::vector<Vec2> s = Sample(d, 9);
        ASSERT_EQ(s.size(), 1u);
        ExpectInsideAndApart(s, d, "tiny domain");
    }
}

TEST(PoissonDiscSampler, ActiveIndexStaysBelowTheCount) {
    struct Case {
        float u;
        std::size_t count, expected;
    };
    // 0.5 * 5 = 2.5 is cut to 2. With u = 1 the product equals the count, one past the last slot,
    // and has to be brought back to count - 1.
    const Case cases[] = {
        {0.0f, 1, 0},    {1.0f, 1, 0}, {0.0f, 5, 0},      {0.5f, 5, 2},
        {0.9999f, 5, 4}, {1.0f, 5, 4}, {1.0f, 1000, 999},
    };
    for (const Case& c : cases) EXPECT_EQ(PoissonDiscSampler::ActiveIndex(c.u, c.count), c.expected) << c.u;
}

TEST(PoissonDiscSampler, DrawsOfExactlyOneStayInRange) {
    const Domain d{32, 24, 4};
    {
        // First sample from x = y = 1.0: it must not land on the far edges.
        auto state = StateDrawing({kRawOne, kRawOne, kRawHalf, kRawHalf});
        auto v = PeekValues(state);
        ASSERT_EQ(v[0], 1.0f);
        ASSERT_EQ(v[1], 1.0f);
        std::vector<Vec2> s = PoissonDiscSampler(d.width, d.height, d.radius).SampleAll();
        ASSERT_FALSE(s.empty());
        EXPECT_LT(s[0].x, d.width);
        // 1.0 * 32 would be the excluded edge itself. The sample must be pulled in only slightly,
        // not moved elsewhere or wrapped to 0.
        EXPECT_GT(s[0].x, d.width - 0.001f);
        EXPECT_LT(s[0].y, d.height);
        EXPECT_GT(s[0].y, d.height - 0.001f);
        ExpectInsideAndApart(s, d, "first draws at 1");
    }
    {
        // The first step picks among one active sample with u = 1.0 (slot 0, not slot 1), then tries
        // angle 0: the second sample must lie on the first one's horizontal, radius to twice the
        // radius to its right. That also pins the order: index, then angle, then distance.
        auto state = StateDrawing({kRawHalf, kRawHalf, kRawOne, kRawZero});
        auto v = PeekValues(state);
        ASSERT_EQ(v[2], 1.0f);
        ASSERT_EQ(v[3], 0.0f);
        std::vector<Vec2> s = PoissonDiscSampler(d.width, d.height, d.radius).SampleAll();
        ASSERT_GE(s.size(), 2u);
        // The first sample is near (16, 12), so a step of 4 to 8 to the right ends at x between 20
        // and 24. That is inside the domain, so the first candidate has room.
        EXPECT_EQ(s[0], (Vec2{v[0] * d.width, v[1] * d.height}));
        EXPECT_EQ(s[1].y, s[0].y);
        EXPECT_GE(s[1].x - s[0].x, d.radius * 0.9999f);
        EXPECT_LE(s[1].x - s[0].x, 2 * d.radius * 1.0001f);
        ExpectInsideAndApart(s, d, "index draw at 1");
    }
}

TEST(PoissonDiscSampler, ASampleAtTheOriginStillKeepsOthersAway) {
    // Both first draws 0 put the first sample exactly at (0, 0); it must block candidates like any other.
    const Domain d{32, 32, 4};
    // These words feed the third and fourth draws. All 25 pairs are tried, so the first step
    // leaves the origin in varied ways.
    const uint32_t others[] = {0x12345678u, 0x9ABCDEF0u, 0x0F1E2D3Cu, 0xCAFEBABEu, 0x31415926u};
    for (uint32_t a : others) {
        for (uint32_t b : others) {
            auto state = StateDrawing({kRawZero, kRawZero, a, b});
            auto v = PeekValues(state);
            ASSERT_EQ(v[0], 0.0f);
            ASSERT_EQ(v[1], 0.0f);
            std::vector<Vec2> s = PoissonDiscSampler(d.width, d.height, d.radius).SampleAll();
            ASSERT_EQ(s.front(), (Vec2{0, 0}));
            ExpectInsideAndApart(s, d, "first sample at the origin");
        }
    }
}

}  // namespace
