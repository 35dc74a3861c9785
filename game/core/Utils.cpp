#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"

namespace Tarvo {
namespace {

// The engine's wall clock: the system's, or simulated time in headless runs.
int64_t NowUtcWholeSeconds() {
    return static_cast<int64_t>(std::floor(engine::clock::UtcNow()));
}

// The device's UTC offset at p_utc, in seconds (daylight saving included).
int64_t UtcOffsetAt(int64_t p_utc) {
    std::time_t t = static_cast<std::time_t>(p_utc);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

int32_t SaturateToInt32(int64_t p_value) {
    if (p_value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (p_value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p_value);
}

bool IsContinuationByte(unsigned char p_byte) {
    return (p_byte & 0xC0) == 0x80;
}

}  // namespace

int32_t Utils::ToTimestamp(double p_seconds) {
    if (std::isnan(p_seconds)) return 0;
    // Compare before converting: a double outside int32's range converts with undefined behaviour.
    if (p_seconds >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (p_seconds <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p_seconds);  // truncates toward zero
}

int32_t Utils::Timestamp() {
    return ToTimestamp(TimestampDouble());
}

int32_t Utils::TimestampLocal() {
    int64_t utc = NowUtcWholeSeconds();
    return SaturateToInt32(utc + UtcOffsetAt(utc));
}

double Utils::TimestampDouble() {
    return engine::clock::UtcNow();
}

DateTime Utils::LinuxEpochToDateTime(int32_t p_unixTime) {
    return DateTime{p_unixTime, DateTimeKind::Utc};
}

int64_t Utils::DateTimeToTimestamp(const DateTime& p_input) {
    return p_input.seconds;
}

std::string Utils::FormatNumber(int32_t p_value) {
    // Widen first: the magnitude of INT32_MIN does not fit in 32 bits.
    int64_t value = p_value;
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Utils::FormatTime(int32_t p_seconds, bool p_litteral) {
    int32_t total = p_seconds < 0 ? 0 : p_seconds;
    int32_t hours = (total / HOUR) % 24;  // whole days are not shown
    int32_t minutes = (total / 60) % 60;
    int32_t seconds = total % 60;
    char buffer[32];
    if (hours >= 1) {
        std::snprintf(buffer, sizeof buffer, p_litteral ? "%dh%02dm" : "%02d:%02d", hours, minutes);
    } else if (minutes >= 1) {
        std::snprintf(buffer, sizeof buffer, p_litteral ? "%dm%02ds" : "%02d:%02d", minutes, seconds);
    } else if (p_litteral) {
        std::snprintf(buffer, sizeof buffer, "%ds", seconds);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    }
    return buffer;
}

std::string Utils::Truncate(std::string_view p_text, int32_t p_maxLength) {
    if (p_maxLength <= 0) return {};
    // A character starts at every byte that is not a UTF-8 continuation byte (and at byte 0, so a
    // stray continuation byte at the front still counts as one character).
    int32_t started = 0;
    for (std::size_t i = 0; i < p_text.size(); ++i) {
        if (i == 0 || !IsContinuationByte(static_cast<unsigned char>(p_text[i]))) {
            if (started == p_maxLength) return std::string(p_text.substr(0, i));
            ++started;
        }
    }
    return std::string(p_text);
}

int32_t Utils::ModPositive(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // 64-bit so that |INT32_MIN| and INT32_MIN % -1 are defined.
    int64_t m = b < 0 ? -static_cast<int64_t>(b) : static_cast<int64_t>(b);
    int64_t r = static_cast<int64_t>(a) % m;
    if (r < 0) r += m;
    return static_cast<int32_t>(r);
}

std::string Utils::GetHexStringFromColor(const engine::Color& p_color) {
    auto channel = [](float p_value) -> int {
        float scaled = p_value * 255.0f;
        if (!(scaled > 0.0f)) return 0;  // negatives and NaN
        if (scaled >= 255.0f) return 255;
        return static_cast<int>(scaled);
    };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channel(p_color.r), channel(p_color.g),
                  channel(p_color.b));
    return buffer;
}

std::string Utils::GetColorString(const engine::Color& p_color, std::string_view p_text) {
    std::string out = "<color=";
    out += GetHexStringFromColor(p_color);
    out += '>';
    out += p_text;
    out += "</color>";
    return out;
}

std::string Utils::GetSizeString(int32_t p_size, std::string_view p_text) {
    std::string out = "<size=";
    out += std::to_string(p_size);
    out += '>';
    out += p_text;
    out += "</size>";
    return out;
}

bool Utils::LineIntersection(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 p4,
                             engine::Vec3& intersection) {
    float ax = p2.x - p1.x;
    float az = p2.z - p1.z;
    float bx = p3.x - p4.x;
    float bz = p3.z - p4.z;
    float cx = p1.x - p3.x;
    float cz = p1.z - p3.z;

    // Cheap rejection on the bounding boxes first (PlayerAISteering::AvoidWalls repeats it before
    // calling, to skip the far walls: keep the two alike).
    float x1lo = std::min(p1.x, p2.x);
    float x1hi = std::max(p1.x, p2.x);
    if (bx > 0.0f) {
        if (x1hi < p4.x || p3.x < x1lo) return false;
    } else {
        if (x1hi < p3.x || p4.x < x1lo) return false;
    }
    float z1lo = std::min(p1.z, p2.z);
    float z1hi = std::max(p1.z, p2.z);
    if (bz > 0.0f) {
        if (z1hi < p4.z || p3.z < z1lo) return false;
    } else {
        if (z1hi < p3.z || p4.z < z1lo) return false;
    }

    float f = az * bx - ax * bz;  // shared denominator
    float d = cx * bz - cz * bx;  // numerator along p1-p2
    float e = ax * cz - az * cx;  // numerator along p3-p4
    // Both parameters d/f and e/f must lie in [0, 1]; end points count as touching.
    if (f > 0.0f) {
        if (d < 0.0f || d > f) return false;
        if (e < 0.0f || e > f) return false;
    } else {
        if (d > 0.0f || d < f) return false;
        if (e > 0.0f || e < f) return false;
    }
    // Parallel or nearly so; compared in double precision.
    double fd = f;
    if (fd > -0.000001 && fd < 0.000001) return false;

    intersection.x = p1.x + (ax * d) / f;
    intersection.z = p1.z + (az * d) / f;
    return true;
}

void Utils::SetRandomSeed(int32_t seed) {
    engine::Random::InitState(seed);
}

bool Utils::IsTablet(const ScreenInfo& p_screen) {
    if (p_screen.platform != engine::Platform::Android && p_screen.platform != engine::Platform::IPhone)
        return true;
    // Also catches NaN: an unknown density says nothing about the size, so assume a phone.
    if (!(p_screen.dpi > 0.0f)) return false;
    double w = p_screen.width / static_cast<double>(p_screen.dpi);
    double h = p_screen.height / static_cast<double>(p_screen.dpi);
    return std::sqrt(w * w + h * h) >= 6.0;
}

bool Utils::IsTablet() {
    return IsTablet(ScreenInfo{engine::Device::GetPlatform(), engine::Device::ScreenWidth(),
                               engine::Device::ScreenHeight(), engine::Device::Dpi()});
}

}  // namespace Tarvo
