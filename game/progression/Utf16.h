// UTF-8 <-> UTF-16LE, the text encoding inside the profile file. Strict both ways: lone or
// misordered surrogates, an odd byte count, overlong or truncated UTF-8 and code points past
// U+10FFFF are reported as errors, never replaced or passed through.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo {

// Bytes (or text) with the reason when a step failed. `value` is empty on failure.
struct CodecResult {
    std::string value;
    std::string error;  // empty on success; a short plain reason otherwise
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

namespace Utf16 {

// UTF-8 text to UTF-16 little-endian bytes, two per code unit, no byte-order mark.
[[nodiscard]] CodecResult FromUtf8(std::string_view p_utf8);
// UTF-16 little-endian bytes (no byte-order mark expected) to UTF-8 text.
[[nodiscard]] CodecResult ToUtf8(std::string_view p_utf16le);
// True when the text is well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(std::string_view p_utf8);

}  // namespace Utf16
}  // namespace Tarvo
