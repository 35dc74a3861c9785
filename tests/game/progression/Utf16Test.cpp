/*
 * Checks conversion between UTF-8 and little-endian UTF-16 in both directions: chosen boundary
 * values, then a round trip of every Unicode scalar value, then malformed input on each side. A
 * failed conversion must report an error, and for UTF-8 input it must also give no partial output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/progression/Utf16.h"

using namespace Tarvo;

namespace {

using namespace std::string_literals;

TEST(Utf16Test, EncodesLittleEndianWithSurrogatePairs) {
    struct Case {
        // The s suffix keeps zero bytes, which a plain literal would end at. For U+1F415,
        // subtracting 0x10000 leaves 0xF415: its top ten bits, 0x3D, give D83D and its low ten,
        // 0x15, give DC15.
        std::string utf8;
        std::string utf16le;
    } cases[] = {
        {"", ""},
        {"Ab", "A\0b\0"s},
        {"\0"s, "\0\0"s},                           // an embedded NUL is text like any other
        {"\xC3\xA9", "\xE9\x00"s},                  // U+00E9, two UTF-8 bytes
        {"\xE2\x82\xAC", "\xAC\x20"},               // U+20AC, three UTF-8 bytes
        {"\xEF\xBF\xBF", "\xFF\xFF"},               // U+FFFF, last of the basic plane
        {"\xF0\x9F\x90\x95", "\x3D\xD8\x15\xDC"},   // U+1F415: pair D83D DC15
        {"\xF0\x90\x80\x80", "\x00\xD8\x00\xDC"s},  // U+10000, first astral
        {"\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"},   // U+10FFFF, last code point
    };
    for (const Case& c : cases) {
        CodecResult to = Utf16::FromUtf8(c.utf8);
        ASSERT_TRUE(to.Ok()) << to.error;
        EXPECT_EQ(to.value, c.utf16le);
        CodecResult back = Utf16::ToUtf8(c.utf16le);
        ASSERT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(back.value, c.utf8);
    }
}

TEST(Utf16Test, EveryCodePointSurvivesBothWays) {
    // All scalar values in one text, built independently of the codec.
    std::string utf16;
    for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not characters by themselves, and a lone one would make the whole text
        // invalid.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        auto put = [&](uint32_t u) {
            utf16.push_back(static_cast<char>(u & 0xFF));
            utf16.push_back(static_cast<char>(u >> 8));
        };
        if (cp < 0x10000) {
            put(cp);
        } else {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    CodecResult utf8 = Utf16::ToUtf8(utf16);
    ASSERT_TRUE(utf8.Ok()) << utf8.error;
    EXPECT_TRUE(Utf16::IsValidUtf8(utf8.value));
    CodecResult again = Utf16::FromUtf8(utf8.value);
    ASSERT_TRUE(again.Ok()) << again.error;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both strings, each over four
    // million bytes long.
    EXPECT_TRUE(again.value == utf16);
}

TEST(Utf16Test, RejectsMalformedUtf8) {
    struct Case {
        const char* what;
        // Some entries have well-formed bit patterns but forbidden values: C0 AF would decode to
        // 0x2F, which fits in one byte, ED A0 80 to the surrogate D800, and F4 90 80 80 to
        // 0x110000.
        std::string utf8;
    } cases[] = {
        {"stray continuation byte", "a\x80"},
        {"truncated two-byte form", "\xC3"},
        {"truncated three-byte form at the end", "ok\xE2\x82"},
        {"lead byte followed by ASCII", "\xC3("},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three-byte NUL", "\xE0\x80\x80"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"five-byte form", "\xF8\x88\x80\x80\x80"},
        {"0xFF byte", "\xFF"},
    };
    for (const Case& c : cases) {
        CodecResult r = Utf16::FromUtf8(c.utf8);
        EXPECT_FALSE(r.Ok()) << c.what;
        // Valid text before the bad byte, such as the "ok" above, must not come back either.
        EXPECT_TRUE(r.value.empty()) << c.what;
        EXPECT_FALSE(Utf16::IsValidUtf8(c.utf8)) << c.what;
    }
}

TEST(Utf16Test, RejectsMalformedUtf16) {
    struct Case {
        // The literal split after D8 stops the letter A from being read as another hex digit of
        // that escape.
        std::string utf16le;
        const char* reason;
    } cases[] = {
        {"A", "odd UTF-16 byte count"},
        {"A\0b"s, "odd UTF-16 byte count"},
        {"\x3D\xD8", "lone high surrogate"},  // high surrogate at the very end
        {"\x3D\xD8"
         "A\0"s,
         "lone high surrogate"},  // high surrogate followed by a letter
        {"\x3D\xD8\x3D\xD8\x15\xDC", "lone high surrogate"},
        {"\x15\xDC", "lone low surrogate"},
        {"\x15\xDC\x3D\xD8", "lone low surrogate"},  // pair in the wrong order
    };
    for (const Case& c : cases) {
        CodecResult r = Utf16::ToUtf8(c.utf16le);
        EXPECT_FALSE(r.Ok()) << c.reason;
        // The reason needs only to appear somewhere in the error, so the message may hold more
        // text around it.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

}  // namespace
