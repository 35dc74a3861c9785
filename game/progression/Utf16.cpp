/*
 * Converts text between UTF-8 and UTF-16LE one code point at a time, collecting the output in a
 * CodecResult. The first malformed sequence ends the conversion through Fail, which discards what
 * was built so far and names the byte offset in the input.
 */
#include "game/progression/Utf16.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace Tarvo::Utf16 {
namespace {

void PutUnit(std::string& p_out, uint32_t p_unit) {
    p_out.push_back(static_cast<char>(p_unit & 0xFF));
    p_out.push_back(static_cast<char>(p_unit >> 8));
}

CodecResult Fail(std::string p_reason) {
    return {{}, std::move(p_reason)};
}

}  // namespace

bool IsValidUtf8(std::string_view p_utf8) {
    return engine::Utf8::IsValid(p_utf8);
}

CodecResult FromUtf8(std::string_view p_utf8) {
    CodecResult r;
    r.value.reserve(p_utf8.size() * 2);
    for (size_t pos = 0; pos < p_utf8.size();) {
        const engine::Utf8::CodePoint decoded = engine::Utf8::DecodeAt(p_utf8, pos);
        if (!decoded.valid) return Fail("invalid UTF-8 at byte " + std::to_string(pos));
        pos += decoded.length;
        uint32_t cp = decoded.value;
        if (cp < 0x10000) {
            PutUnit(r.value, cp);
        } else {
            // U+1F436 leaves 0xF436: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x36,
            // give 0xDC36.
            cp -= 0x10000;
            PutUnit(r.value, 0xD800 | (cp >> 10));
            PutUnit(r.value, 0xDC00 | (cp & 0x3FF));
        }
    }
    return r;
}

CodecResult ToUtf8(std::string_view p_utf16le) {
    // An even size lets unit() read byte i + 1 without a bounds check.
    if (p_utf16le.size() % 2 != 0) return Fail("odd UTF-16 byte count " + std::to_string(p_utf16le.size()));
    const auto unit = [&](size_t i) {
        // Going through uint8_t keeps bytes of 0x80 and up from sign-extending into the high bits.
        return static_cast<uint32_t>(static_cast<uint8_t>(p_utf16le[i])) |
               (static_cast<uint32_t>(static_cast<uint8_t>(p_utf16le[i + 1])) << 8);
    };
    CodecResult r;
    r.value.reserve(p_utf16le.size());
    for (size_t i = 0; i < p_utf16le.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) return Fail("lone low surrogate at byte " + std::to_string(i));
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= p_utf16le.size()) return Fail("lone high surrogate at byte " + std::to_string(i));
            uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return Fail("lone high surrogate at byte " + std::to_string(i));
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half too, so a low surrogate met at the top of the loop has no
            // partner.
            i += 2;
        }
        engine::Utf8::Append(r.value, u);
    }
    return r;
}

}  // namespace Tarvo::Utf16
