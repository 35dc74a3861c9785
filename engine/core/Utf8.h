// UTF-8, read one way everywhere: the text layout, typed text, the language tables and the profile's
// names all decode through here.
//
// A sequence is well formed when its lead byte gives its length (0xxxxxxx one byte, 110xxxxx two,
// 1110xxxx three, 11110xxx four), every byte after it is a continuation byte (10xxxxxx) inside the
// text, and the value is a Unicode scalar value in its shortest form: no overlong form (C0 AF for
// '/'), no UTF-16 surrogate (U+D800..U+DFFF), nothing past U+10FFFF. Anything else -- a stray
// continuation byte, a lead byte of five or more, a sequence cut short by a wrong byte or by the end
// of the text -- is one bad byte: invalid, one byte long, so a caller that goes on resynchronises at
// the very next byte (each bad byte one replacement, or one drop).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Utf8 {

inline constexpr uint32_t kReplacement = 0xFFFD;

struct CodePoint {
    uint32_t value = kReplacement;  // kReplacement when not valid
    size_t length = 1;              // bytes it takes, 1 to 4; 1 when not valid
    bool valid = false;
};

// The sequence that starts at p_pos (less than p_text.size()).
[[nodiscard]] CodePoint DecodeAt(std::string_view p_text, size_t p_pos);

// True when every byte of p_text belongs to a well-formed sequence.
[[nodiscard]] bool IsValid(std::string_view p_text);

// The code points of p_text, each bad byte giving kReplacement; p_out is cleared first (and
// keeps its room, so a caller that reuses it allocates nothing once it has grown).
void Decode(std::string_view p_text, std::vector<uint32_t>& p_out);

// Appends the UTF-8 form of a scalar value (at most U+10FFFF, not a surrogate).
void Append(std::string& p_out, uint32_t p_value);

// Unicode's White_Space characters: the ASCII ones, NEL, no-break spaces, the Ogham space mark, the
// typographic spaces U+2000..U+200A, the line and paragraph separators, and the ideographic space.
[[nodiscard]] bool IsWhiteSpace(uint32_t p_value);
// p_text without leading and trailing white space (whole code points; a bad byte is not space).
[[nodiscard]] std::string_view TrimWhiteSpace(std::string_view p_text);

// UTF-16 code units of a scalar value: two past U+FFFF (a surrogate pair), else one.
[[nodiscard]] constexpr size_t Utf16Units(uint32_t p_value) {
    return p_value > 0xFFFF ? 2 : 1;
}

}  // namespace engine::Utf8
