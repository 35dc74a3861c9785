/*
 * Turns UTF-8 into code points and back. DecodeAt judges one sequence, and the other readers walk
 * the text by adding the length it returns; a bad byte has length 1, so each walk moves on and
 * ends.
 */
#include "engine/core/Utf8.h"

namespace engine::Utf8 {

CodePoint DecodeAt(std::string_view p_text, size_t p_pos) {
    // Through uint8_t because char may be signed: 0xC3 would turn negative and pass the ASCII test
    // below.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(p_text[i]); };
    const uint8_t lead = byte(p_pos);
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    uint32_t value, shortest;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, shortest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, shortest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, shortest = 0x10000;
    } else {
        return {};  // a continuation byte, or a lead byte of a form UTF-8 does not have
    }
    if (length > p_text.size() - p_pos) return {};
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(p_pos + k);
        if ((next & 0xC0) != 0x80) return {};
        value = (value << 6) | (next & 0x3Fu);
    }
    // These can be judged only once all bits are in: ED A0 80 adds up to 0xD800, a surrogate, and
    // is refused.
    if (value < shortest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length, true};
}

bool IsValid(std::string_view p_text) {
    for (size_t pos = 0; pos < p_text.size();) {
        const CodePoint cp = DecodeAt(p_text, pos);
        if (!cp.valid) return false;
        pos += cp.length;
    }
    return true;
}

void Decode(std::string_view p_text, std::vector<uint32_t>& p_out) {
    p_out.clear();
    for (size_t pos = 0; pos < p_text.size();) {
        const CodePoint cp = DecodeAt(p_text, pos);
        p_out.push_back(cp.value);
        pos += cp.length;
    }
}

// The lead byte takes the top bits and each later byte six more: 0xE9 gives 0xC0 | 3 and 0x80 |
// 0x29, so C3 A9.
void Append(std::string& p_out, uint32_t p_value) {
    if (p_value < 0x80) {
        p_out.push_back(static_cast<char>(p_value));
    } else if (p_value < 0x800) {
        p_out.push_back(static_cast<char>(0xC0 | (p_value >> 6)));
        p_out.push_back(static_cast<char>(0x80 | (p_value & 0x3F)));
    } else if (p_value < 0x10000) {
        p_out.push_back(static_cast<char>(0xE0 | (p_value >> 12)));
        p_out.push_back(static_cast<char>(0x80 | ((p_value >> 6) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | (p_value & 0x3F)));
    } else {
        p_out.push_back(static_cast<char>(0xF0 | (p_value >> 18)));
        p_out.push_back(static_cast<char>(0x80 | ((p_value >> 12) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | ((p_value >> 6) & 0x3F)));
        p_out.push_back(static_cast<char>(0x80 | (p_value & 0x3F)));
    }
}

bool IsWhiteSpace(uint32_t p_value) {
    switch (p_value) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return (p_value >= 0x09 && p_value <= 0x0D) || (p_value >= 0x2000 && p_value <= 0x200A);
    }
}

std::string_view TrimWhiteSpace(std::string_view p_text) {
    // A begin equal to the size means nothing but space so far. The end moves with each non-space,
    // so inner spaces stay: "  a b " gives begin 2, end 5. The result points into the caller's
    // text.
    size_t begin = p_text.size(), end = 0;
    for (size_t pos = 0; pos < p_text.size();) {
        const CodePoint cp = DecodeAt(p_text, pos);
        if (!cp.valid || !IsWhiteSpace(cp.value)) {
            if (begin == p_text.size()) begin = pos;
            end = pos + cp.length;
        }
        pos += cp.length;
    }
    return begin < end ? p_text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace engine::Utf8
