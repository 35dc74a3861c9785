/*
 * Converts text between UTF-8 and UTF-16LE one code point at a time, refusing malformed input.
 * FromUtf8 and IsValidUtf8 share NextCodePoint, so both accept exactly the same text; ToUtf8
 * checks the surrogates itself before handing a code point to PutUtf8. The two Put helpers check
 * nothing and rely on that. The first bad sequence ends a conversion through Fail, which drops the
 * output built so far.
 */
#include "game/progression/Utf16.h"

#include <cstdint>

namespace Tarvo::Utf16 {
namespace {

// Reads one code point at p_pos and moves past it; false on a malformed sequence.
bool NextCodePoint(std::string_view p_s, size_t& p_pos, uint32_t& p_cp) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(p_s[i]); };
    uint8_t b0 = byte(p_pos);
    int extra;
    // Smallest code point that needs this many bytes; a lower result is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    uint32_t min;
    if (b0 < 0x80) {
        p_cp = b0;
        ++p_pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, p_cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, p_cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, p_cp = b0 & 0x07;
    } else {
        return false;
    }
    // p_pos + extra is the index of the last byte needed, so this keeps the loop's reads in
    // bounds.
    if (p_pos + extra >= p_s.size()) return false;  // truncated sequence
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(p_pos + i);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        p_cp = (p_cp << 6) | (b & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past the last plane are not UTF-8.
    if (p_cp < min || p_cp > 0x10FFFF || (p_cp >= 0xD800 && p_cp <= 0xDFFF)) return false;
    p_pos += extra + 1;
    return true;
}

void PutUnit(std::string& p_out, uint32_t p_unit) {
    p_out.push_back(static_cast<char>(p_unit & 0xFF));
    p_out.push_back(static_cast<char>(p_unit >> 8));
}

void PutUtf8(std::string& p_out, uint32_t p_cp) {
    if (p_cp < 0x80) {
        p_out.push_back(static_cast<char>(p_cp));
    } else if (p_cp < 0x800) {
        p_out.push_back(static_cast<char>(0xC0 | (p_cp >> 6)));
        p_out.push_back(static_cast<char>(0x80 | (p_cp & 0x3F)));
    } else if (p_cp < 0x10000) {
        p_out.push_back(static_cast<char>(0xE0 | (p_cp >> 12)));
        p_out.push_back(static_cast<char>(0x80 | ((p_cp >> 6) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | (p_cp & 0x3F)));
    } else {
        p_out.push_back(static_cast<char>(0xF0 | (p_cp >> 18)));
        p_out.push_back(static_cast<char>(0x80 | ((p_cp >> 12) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | ((p_cp >> 6) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | (p_cp & 0x3F)));
    }
}

CodecResult Fail(std::string p_reason) {
    return {{}, std::move(p_reason)};
}

}  // namespace

bool IsValidUtf8(std::string_view p_utf8) {
    size_t pos = 0;
    uint32_t cp = 0;
    while (pos < p_utf8.size())
        if (!NextCodePoint(p_utf8, pos, cp)) return false;
    return true;
}

CodecResult FromUtf8(std::string_view p_utf8) {
    CodecResult r;
    // Two bytes out per byte in is the upper bound, reached by ASCII, so the string never has to
    // grow.
    r.value.reserve(p_utf8.size() * 2);
    size_t pos = 0;
    uint32_t cp = 0;
    while (pos < p_utf8.size()) {
        size_t at = pos;
        if (!NextCodePoint(p_utf8, pos, cp)) return Fail("invalid UTF-8 at byte " + std::to_string(at));
        if (cp < 0x10000) {
            PutUnit(r.value, cp);
        } else {
            // Splits the 20 bits left into two halves of ten: U+1F600 leaves 0xF600, giving D83D
            // then DE00.
            cp -= 0x10000;
            PutUnit(r.value, 0xD800 | (cp >> 10));
            PutUnit(r.value, 0xDC00 | (cp & 0x3FF));
        }
    }
    return r;
}

CodecResult ToUtf8(std::string_view p_utf16le) {
    // The unit lambda reads two bytes at a time, so an even count is what keeps i + 1 in range.
    if (p_utf16le.size() % 2 != 0) return Fail("odd UTF-16 byte count " + std::to_string(p_utf16le.size()));
    const auto unit = [&](size_t i) {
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
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600 again.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half, which would otherwise be reported as lone on the next pass.
            i += 2;
        }
        PutUtf8(r.value, u);
    }
    return r;
}

}  // namespace Tarvo::Utf16
