// Tarvo::Utils: small stateless operations shared by the whole game - time stamps and date
// conversion, number and clock formatting, rich-text colour and size tags, a segment test in the
// arena's x-z plane, an in-place shuffle on the engine's random source, and a tablet test.
//
// Time stamps are whole seconds since 1970-01-01 00:00:00 UTC in a signed 32-bit integer; instants
// past 2038-01-19 03:14:07 UTC saturate to INT32_MAX instead of wrapping. A DateTime is seconds
// since the epoch read on its own clock (UTC or local wall clock) plus that kind; arithmetic on two
// date-times ignores the kind, as a wall-clock reading is measured by its face value.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace Tarvo {

enum class DateTimeKind { Utc, Local };

struct DateTime {
    int64_t seconds = 0;  // whole seconds since 1970-01-01 00:00:00 on the clock named by kind
    DateTimeKind kind = DateTimeKind::Utc;
    constexpr bool operator==(const DateTime&) const = default;
};

// What the tablet test needs to know about the device; Utils::IsTablet() fills it from engine::Device.
struct ScreenInfo {
    engine::Platform platform = engine::Platform::Desktop;
    int width = 0;     // pixels
    int height = 0;    // pixels
    float dpi = 0.0f;  // dots per inch; 0 or less when unknown
};

class Utils {
public:
    Utils() = delete;

    static constexpr int32_t DAY = 86400;  // seconds
    static constexpr int32_t HOUR = 3600;  // seconds

    // Time stamps
    [[nodiscard]] static int32_t Timestamp();  // now, UTC
    // Now on the device's wall clock: the UTC stamp plus the current UTC offset.
    [[nodiscard]] static int32_t TimestampLocal();
    [[nodiscard]] static double TimestampDouble();  // now, UTC, with the fraction
    // Seconds since the epoch truncated toward zero into 32 bits; saturates at both ends, NaN gives 0.
    [[nodiscard]] static int32_t ToTimestamp(double p_seconds);

    [[nodiscard]] static DateTime LinuxEpochToDateTime(int32_t p_unixTime);  // kind Utc
    // Seconds from the epoch to p_input as its clock reads; the kind is not considered.
    [[nodiscard]] static int64_t DateTimeToTimestamp(const DateTime& p_input);

    // Text
    // Digit groups of three separated by one space: 1234567 -> "1 234 567", -1500 -> "-1 500".
    [[nodiscard]] static std::string FormatNumber(int32_t p_value);
    // Hours (within the day), minutes, seconds as "1h02m" / "2m05s" / "42s" when p_litteral, else
    // "01:02" / "02:05" / "00:42". A negative count is read as 0.
    [[nodiscard]] static std::string FormatTime(int32_t p_seconds, bool p_litteral);
    // The first p_maxLength characters (UTF-8 code points, never a partial one); a negative length
    // gives "".
    [[nodiscard]] static std::string Truncate(std::string_view p_text, int32_t p_maxLength);

    // a mod |b| in 0 .. |b| - 1 for any a and any b other than 0 (no overflow at the extremes);
    // 0 when b is 0.
    [[nodiscard]] static int32_t ModPositive(int32_t a, int32_t b);

    // "#RRGGBB", upper case, each channel x 255 truncated and held to 0..255; alpha ignored.
    [[nodiscard]] static std::string GetHexStringFromColor(const engine::Color& p_color);
    [[nodiscard]] static std::string GetColorString(const engine::Color& p_color, std::string_view p_text);
    [[nodiscard]] static std::string GetSizeString(int32_t p_size, std::string_view p_text);

    // Geometry
    // True when segment p1-p2 meets segment p3-p4 in the x-z plane (end points count, parallel and
    // collinear segments never meet); then writes the meeting point's x and z into intersection and
    // leaves its y alone. On false, intersection is untouched.
    static bool LineIntersection(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                                 engine::Vec3& intersection);

    // Random
    // Fisher-Yates from the back on the engine's source: one Range(0, n) draw per element beyond the
    // first, so lists of zero or one element draw nothing. Any container with std::size and [].
    template <class List>
    static void Shuffle(List& list) {
        auto count = std::size(list);
        assert(count <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
        auto n = static_cast<int32_t>(count);
        while (n > 1) {
            int32_t k = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
    static void SetRandomSeed(int32_t seed);

    // Device
    // Phones (Android, iPhone) count as tablets from a 6-inch diagonal; an unknown density (<= 0)
    // means not a tablet. Every other platform is a tablet.
    [[nodiscard]] static bool IsTablet(const ScreenInfo& p_screen);
    [[nodiscard]] static bool IsTablet();  // the running device, from engine::Device
};

// Shows or hides an object, touching it only when that changes (activation runs lifecycle
// hooks). Null does nothing.
inline void SetActiveIfChanged(engine::GameObject* p_object, bool p_active) {
    if (p_object && p_object->ActiveSelf() != p_active) p_object->SetActive(p_active);
}

}  // namespace Tarvo
