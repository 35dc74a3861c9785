/*
 * Checks the general helpers: number, time and colour text, cutting UTF-8, remainders, segment
 * intersection, shuffling, tablet detection and clock conversion. Nearly every test is a table of
 * inputs and exact results, weighted towards the limits of 32-bit integers, NaN and infinities,
 * where a plain cast or division would be undefined. The random tests first set a seed, which also
 * resets the engine's draw counter, so their results repeat from run to run. The time zone tests
 * change the process environment and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Utils.h"

using namespace Tarvo;
using engine::Vec3;

namespace {

// The sign is not a digit, so -999 gets no space. INT_MIN is the hard case, because its absolute
// value does not fit in 32 bits.
TEST(UtilsFormatNumber, GroupsDigitsByThreeWithSpaces) {
    struct Case {
        int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {1234, "1 234"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-7, "-7"},
        {-999, "-999"},
        {-1500, "-1 500"},
        {INT_MAX, "2 147 483 647"},
        {INT_MIN, "-2 147 483 648"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatNumber(c.value), c.expected) << c.value;
}

// With hours present the seconds are dropped: 3725 is 1 h 2 min 5 s and gives "1h02m". Whole days
// go first, so 90000 leaves 3600 and gives one hour, while INT_MAX leaves 11647, which is 3 h 14
// min 7 s. The flag picks unit letters or a colon; in the colon form "01:00" can mean an hour or a
// minute.
TEST(UtilsFormatTime, PicksTheLargestNonZeroUnitAndDropsWholeDays) {
    struct Case {
        int32_t seconds;
        bool litteral;
        const char* expected;
    };
    const Case cases[] = {
        {3725, true, "1h02m"},
        {3725, false, "01:02"},
        {125, true, "2m05s"},
        {125, false, "02:05"},
        {42, true, "42s"},
        {42, false, "00:42"},
        {3600, true, "1h00m"},
        {59, false, "00:59"},
        {60, true, "1m00s"},
        {0, true, "0s"},
        {0, false, "00:00"},
        {90000, false, "01:00"},
        {90000, true, "1h00m"},
        {86400, true, "0s"},
        {86400, false, "00:00"},
        {86399, true, "23h59m"},
        {INT_MAX, false, "03:14"},
        // Callers pass non-negative counts; anything below zero reads as zero.
        {-5, true, "0s"},
        {-5, false, "00:00"},
        {-3725, true, "0s"},
        {INT_MIN, false, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatTime(c.seconds, c.litteral), c.expected) << c.seconds << " " << c.litteral;
}

// The limit counts code points, not bytes, and a character that does not fit is left out whole:
// with a limit of 1, "a" plus an emoji gives just "a". Zero and negative limits give an empty
// string.
TEST(UtilsTruncate, CutsOnWholeCodePoints) {
    struct Case {
        std::string text;
        int32_t maxLength;
        std::string expected;
    };
    const Case cases[] = {
        {"hello", 5, "hello"},  // exactly the limit: unchanged
        {"hello", 10, "hello"},
        {"hello", 3, "hel"},
        {"hello", 0, ""},
        {"hello", -1, ""},
        {"", 3, ""},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9"},     // é is two bytes, one character
        {"h\xC3\xA9llo", 5, "h\xC3\xA9llo"},  // five characters, six bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, "\xE6\x97\xA5\xE6\x9C\xAC"},  // three CJK characters
        {"a\xF0\x9F\x98\x80"
         "b",
         2, "a\xF0\x9F\x98\x80"},  // four-byte emoji kept whole
        {"a\xF0\x9F\x98\x80"
         "b",
         1, "a"},
        {"\x80\x80"
         "ab",
         2,
         "\x80\x80"
         "a"},  // stray continuation bytes lead one character
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::Truncate(c.text, c.maxLength), c.expected) << c.text;
}

// C++ division keeps the sign of the left side, so -3 % 5 is -3 and has to be moved up to 2.
// INT_MIN with -1 needs its own care, since that division overflows and can trap. With INT_MIN as
// the divisor, |b| itself does not fit in 32 bits, yet -1 must still give INT_MAX.
TEST(UtilsModPositive, GivesTheNonNegativeRemainderWithoutOverflow) {
    struct Case {
        int32_t a, b, expected;
    };
    const Case cases[] = {
        {-3, 5, 2},
        {-1, 4, 3},
        {8, 4, 0},
        {7, 4, 3},
        {0, 3, 0},
        {-4, 4, 0},
        {5, 1, 0},
        // Where a * b would overflow 32 bits.
        {INT_MIN, INT_MAX, INT_MAX - 1},
        {INT_MAX, INT_MAX, 0},
        {INT_MIN, 2, 0},
        {INT_MAX, 2, 1},
        {-1, INT_MAX, INT_MAX - 1},
        {INT_MIN + 1, INT_MAX, 0},
        {INT_MIN, 3, 1},
        // A negative divisor gives a mod |b|, still in 0 .. |b| - 1.
        {-3, -5, 2},
        {3, -5, 3},
        {INT_MIN, -1, 0},
        {-1, INT_MIN, INT_MAX},
        {5, INT_MIN, 5},
        // No divisor: a clean 0 rather than a division by zero.
        {7, 0, 0},
        {INT_MIN, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ModPositive(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

// Channels are multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.999 gives
// 254.7 and so FE, 0.0039 gives 0.99 and so 00. NaN counts as 0, because converting it to an
// integer is undefined.
TEST(UtilsColor, HexTruncatesEachChannelAndIgnoresAlpha) {
    struct Case {
        engine::Color color;
        const char* expected;
    };
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "#FF7F00"},
        {{1.0f, 0.5f, 0.0f, 0.0f}, "#FF7F00"},
        {{0.0f, 0.0f, 0.0f, 0.3f}, "#000000"},
        {{1.0f, 1.0f, 1.0f}, "#FFFFFF"},
        {{0.999f, 0.004f, 0.0039f}, "#FE0100"},
        // Out-of-range channels are held to 0..255 so the tag keeps six digits.
        {{2.0f, -1.0f, NAN}, "#FF0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetHexStringFromColor(c.color), c.expected);
}

TEST(UtilsColor, TagsWrapTheText) {
    EXPECT_EQ(Utils::GetColorString({1.0f, 0.5f, 0.0f}, "Hi"), "<color=#FF7F00>Hi</color>");
    EXPECT_EQ(Utils::GetColorString({0, 0, 0}, ""), "<color=#000000></color>");
    EXPECT_EQ(Utils::GetSizeString(42, "Big"), "<size=42>Big</size>");
    EXPECT_EQ(Utils::GetSizeString(-3, "x"), "<size=-3>x</size>");
}

// Each case is checked with both segments in both directions and in both argument orders: the
// answer and the meeting point must not depend on how a caller orders its end points.
TEST(UtilsLineIntersection, MeetsInTheXzPlaneOnly) {
    struct Case {
        const char* name;
        Vec3 p1, p2, p3, p4;
        // No value means that the segments must not meet. Parallel and overlapping segments count
        // as a miss, since they have no single meeting point.
        std::optional<std::array<float, 2>> meet;  // x, z
    };
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, {{1, 1}}},
        {"shared end point", {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}, {{1, 1}}},
        {"end point on the other's middle", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 5}, {{1, 0}}},
        {"different heights", {0, 5, 0}, {2, 5, 2}, {0, -3, 2}, {2, -3, 0}, {{1, 1}}},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, std::nullopt},
        {"parallel, boxes overlap", {0, 0, 0}, {2, 0, 2}, {1, 0, 0}, {3, 0, 2}, std::nullopt},
        {"disjoint boxes", {0, 0, 0}, {1, 0, 1}, {5, 0, 5}, {6, 0, 4}, std::nullopt},
        {"boxes overlap, lines meet outside", {0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0.6f, 0, 0.4f}, std::nullopt},
        {"both segments are single points in x-z", {0, 0, 0}, {0, 9, 0}, {0, -9, 0}, {0, 3, 0}, std::nullopt},
    };
    // In the case where the lines meet outside, the first segment runs along x = z and the second
    // along x + z = 1. The lines cross at (0.5, 0.5), but the second segment stops at x = 0.6, so
    // overlapping boxes alone don't prove a hit.
    for (const Case& c : cases) {
        const Vec3 ends[4][4] = {
            {c.p1, c.p2, c.p3, c.p4},
            {c.p2, c.p1, c.p4, c.p3},
            {c.p3, c.p4, c.p1, c.p2},
            {c.p4, c.p3, c.p2, c.p1},
        };
        for (const auto& e : ends) {
            // The start values lie far from every expected point, so any write to them shows: y
            // must stay 7 in all cases, x and z must stay -100 on a miss.
            Vec3 hit{-100, 7, -100};
            bool met = Utils::LineIntersection(e[0], e[1], e[2], e[3], hit);
            // ASSERT, not EXPECT, because the checks below assume that the outcome is the one the
            // table gives.
            ASSERT_EQ(met, c.meet.has_value()) << c.name;
            EXPECT_EQ(hit.y, 7) << c.name << ": y is the caller's";
            if (c.meet) {
                EXPECT_NEAR(hit.x, (*c.meet)[0], 1e-5f) << c.name;
                EXPECT_NEAR(hit.z, (*c.meet)[1], 1e-5f) << c.name;
            } else {
                EXPECT_EQ(hit.x, -100) << c.name << ": untouched on a miss";
                EXPECT_EQ(hit.z, -100) << c.name;
            }
        }
    }
}

TEST(UtilsShuffle, ShortListsDrawNothing) {
    // Seeding sets the draw count back to 0, so the counts below belong to these two shuffles
    // alone.
    Utils::SetRandomSeed(5);
    std::vector<int> empty;
    Utils::Shuffle(empty);
    EXPECT_EQ(engine::Random::DrawCount(), 0u);

    // Filled at run time: GCC 12 at -O3 warns falsely about a swap it never reaches in a list built
    // from one literal.
    std::vector<std::string> one;
    one.emplace_back("only");
    Utils::Shuffle(one);
    EXPECT_EQ(engine::Random::DrawCount(), 0u);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

// Fixed seeds turn "the order changed" and "another seed gives another order" into repeatable
// checks instead of matters of luck.
TEST(UtilsShuffle, IsADeterministicPermutation) {
    std::vector<int> original(50);
    std::iota(original.begin(), original.end(), 0);

    auto shuffled = [&](int32_t seed) {
        Utils::SetRandomSeed(seed);
        std::vector<int> v = original;
        Utils::Shuffle(v);
        EXPECT_EQ(engine::Random::DrawCount(), 49u) << "one draw per element beyond the first";
        return v;
    };
    std::vector<int> a = shuffled(11);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings back the original list only if no element was lost or repeated.
    EXPECT_EQ(sorted, original);
    EXPECT_NE(a, original);
    EXPECT_EQ(shuffled(11), a);
    EXPECT_NE(shuffled(12), a);

    // Any indexable container, fixed-size ones included.
    int plain[4] = {1, 2, 3, 4};
    std::array<int, 4> fixed{1, 2, 3, 4};
    // Both containers start from the same seed and hold the same values, so their orders can
    // differ only if the container type affects the shuffle.
    Utils::SetRandomSeed(3);
    Utils::Shuffle(plain);
    Utils::SetRandomSeed(3);
    Utils::Shuffle(fixed);
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), plain));
}

TEST(UtilsShuffle, EveryOrderIsAboutEquallyLikely) {
    // An off-by-one in the draw range (a Sattolo shuffle, or never swapping with itself) would make
    // some of the six orders of three elements impossible or twice as frequent.
    Utils::SetRandomSeed(2024);
    // Keyed by the resulting order, so an order that never occurs leaves the map with fewer than
    // six entries.
    std::map<std::array<int, 3>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::array<int, 3> v{0, 1, 2};
        Utils::Shuffle(v);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) {
        // 6000 shuffles over six orders average 1000 each, with a standard deviation of about 29.
        // The bounds are some five deviations away, wide enough for a fair shuffle and far too
        // narrow for an order that comes up twice as often.
        EXPECT_GT(n, 850);
        EXPECT_LT(n, 1150);
    }
}

TEST(UtilsRandom, SetRandomSeedRestartsTheEngineSequence) {
    Utils::SetRandomSeed(77);
    float a = engine::Random::Value();
    // Moves the sequence on by one more draw, so that the second seeding has a position to reset.
    engine::Random::Value();
    Utils::SetRandomSeed(77);
    EXPECT_EQ(engine::Random::DrawCount(), 0u);
    EXPECT_EQ(engine::Random::Value(), a);
}

// Width and height in pixels are divided by the dpi: 1080 x 1920 at 440 has a diagonal of about
// 2203 pixels, or 5.0 inches. The cases with width 0 make the diagonal equal to the height, so the
// limit can be hit exactly: 1200 / 200 is 6.0 and counts as a tablet, 1199 / 200 does not. Desktop
// and Web are true whatever their size or density.
TEST(UtilsIsTablet, PhonesNeedASixInchDiagonal) {
    using engine::Platform;
    struct Case {
        ScreenInfo screen;
        bool expected;
    };
    const Case cases[] = {
        {{Platform::Desktop, 0, 0, 0.0f}, true},
        {{Platform::Web, 1080, 1920, 440.0f}, true},
        {{Platform::Android, 1080, 1920, 440.0f}, false},  // about 5 inches
        {{Platform::IPhone, 1080, 1920, 440.0f}, false},
        {{Platform::Android, 1600, 2560, 320.0f}, true},  // 5 x 8 inches
        {{Platform::IPhone, 1536, 2048, 256.0f}, true},   // 6 x 8 inches
        {{Platform::Android, 0, 1200, 200.0f}, true},     // exactly 6.0
        {{Platform::Android, 0, 1199, 200.0f}, false},
        // Unknown density: never divide by it, and assume a phone.
        {{Platform::Android, 1600, 2560, 0.0f}, false},
        {{Platform::IPhone, 1600, 2560, -1.0f}, false},
        {{Platform::Android, 1600, 2560, NAN}, false},
        {{Platform::Desktop, 1600, 2560, 0.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::IsTablet(c.screen), c.expected)
            << static_cast<int>(c.screen.platform) << " " << c.screen.width << "x" << c.screen.height << " @"
            << c.screen.dpi;
}

// Fractions are cut towards zero, so -1.9 gives -1, not -2. Values past either end stick to that
// end, because casting a double that does not fit is undefined. NaN fails every comparison with
// the limits and so needs its own answer, 0.
TEST(UtilsTime, ToTimestampTruncatesAndSaturates) {
    struct Case {
        double seconds;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {4.0e9, INT_MAX},  // 2096: past what 32 bits hold
        {-2147483648.0, INT_MIN},
        {-4.0e9, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::ToTimestamp(c.seconds), c.expected) << c.seconds;
}

TEST(UtilsTime, StampsFollowTheSystemClock) {
    // The same clock as the game's: time() reads a coarse copy that can lag a second boundary.
    auto wholeSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Whole seconds are read before and after the two calls, so the results are checked against a
    // range and the test still holds when a second ticks over in between.
    int64_t before = wholeSeconds();
    int32_t stamp = Utils::Timestamp();
    double precise = Utils::TimestampDouble();
    int64_t after = wholeSeconds();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_GE(precise, static_cast<double>(stamp));
    // The end reading has lost its fraction, so the precise value may lie up to one second above
    // it.
    EXPECT_LT(precise, static_cast<double>(after) + 1.0);
}

// TZ belongs to the whole process, so a zone left behind would leak into later tests. TearDown
// restores it even when a test fails.
class UtilsLocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copies the text, since a later setenv may make the pointer from getenv invalid.
        if (tz != nullptr) _saved = tz;
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things, so the unset case is put back by
        // removing the variable.
        if (_saved) {
            setenv("TZ", _saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it last read; tzset makes it take up the changed variable.
        tzset();
    }
    static void UseZone(const char* p_tz) {
        setenv("TZ", p_tz, 1);
        tzset();
    }

private:
    std::optional<std::string> _saved;
};

TEST_F(UtilsLocalTime, AddsTheCurrentUtcOffset) {
    struct Case {
        const char* tz;  // POSIX TZ: the sign is west-positive
        int32_t offset;  // seconds east of UTC
    };
    // The signs look reversed because of the POSIX rule: "XYZ-3" is three hours east, +10800
    // seconds, and "ABC+5:30" is west, -19800 seconds.
    const Case cases[] = {{"UTC0", 0}, {"XYZ-3", 3 * Utils::HOUR}, {"ABC+5:30", -(5 * Utils::HOUR + 1800)}};
    for (const Case& c : cases) {
        UseZone(c.tz);
        // UTC is read first, so a tick between the calls can only make the difference one second
        // larger. That is why the upper bound has the extra second and the lower one does not.
        int32_t utc = Utils::Timestamp();
        int32_t local = Utils::TimestampLocal();
        // The two reads may straddle a second boundary.
        EXPECT_GE(local - utc, c.offset) << c.tz;
        EXPECT_LE(local - utc, c.offset + 1) << c.tz;
    }
}

TEST(UtilsTime, DateTimeRoundTripsThroughTheEpoch) {
    // -1 is the last second of 1969, so times before the epoch must survive the round trip as well
    // as both 32-bit limits.
    for (int32_t stamp : {0, 1, -1, Utils::DAY, 1700000000, INT_MAX, INT_MIN}) {
        DateTime dt = Utils::LinuxEpochToDateTime(stamp);
        EXPECT_EQ(dt.kind, DateTimeKind::Utc);
        EXPECT_EQ(Utils::DateTimeToTimestamp(dt), stamp);
    }
    // A wall-clock reading is measured by its face value, and 64 bits reach past 2038.
    EXPECT_EQ(Utils::DateTimeToTimestamp({3600, DateTimeKind::Local}), 3600);
    // This value does not fit in 32 bits, so the check would fail if the result were narrowed on
    // the way.
    EXPECT_EQ(Utils::DateTimeToTimestamp({5000000000, DateTimeKind::Utc}), 5000000000);
}

}  // namespace
