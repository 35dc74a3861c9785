// The one UTF-8 decoder: well-formed sequences of every length and at every boundary decode to
// their value, and every kind of bad input (overlong forms, surrogates, values past U+10FFFF,
// sequences cut short, stray continuation bytes, lead bytes UTF-8 does not have) is bad one byte
// at a time, so a reader resynchronises at the next byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

using namespace engine;

namespace {

constexpr uint32_t R = Utf8::kReplacement;

struct Case {
    const char* what;
    std::string bytes;
    std::vector<uint32_t> decoded;  // what Decode gives
};

const Case kCases[] = {
    {"empty", "", {}},
    {"ASCII", "Rex!", {'R', 'e', 'x', '!'}},
    {"NUL is a character", std::string("a\0b", 3), {'a', 0, 'b'}},
    {"last one-byte", "\x7F", {0x7F}},
    {"first two-byte", "\xC2\x80", {0x80}},
    {"two-byte e acute", "\xC3\xA9", {0xE9}},
    {"last two-byte", "\xDF\xBF", {0x7FF}},
    {"first three-byte", "\xE0\xA0\x80", {0x800}},
    {"kanji", "\xE5\xA4\xAA", {0x592A}},
    {"last before the surrogates", "\xED\x9F\xBF", {0xD7FF}},
    {"first after the surrogates", "\xEE\x80\x80", {0xE000}},
    {"replacement character itself", "\xEF\xBF\xBD", {0xFFFD}},
    {"last three-byte", "\xEF\xBF\xBF", {0xFFFF}},
    {"first four-byte", "\xF0\x90\x80\x80", {0x10000}},
    {"dog face", "\xF0\x9F\x90\xB6", {0x1F436}},
    {"last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    {"mixed", "a\xC3\xA9\xE5\xA4\xAA\xF0\x9F\x90\xB6", {'a', 0xE9, 0x592A, 0x1F436}},

    {"overlong NUL, two bytes", "\xC0\x80", {R, R}},
    {"overlong slash", "\xC0\xAF", {R, R}},
    {"overlong, largest two-byte form of one byte", "\xC1\xBF", {R, R}},
    {"overlong three-byte", "\xE0\x9F\xBF", {R, R, R}},
    {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
    {"first surrogate", "\xED\xA0\x80", {R, R, R}},
    {"last surrogate", "\xED\xBF\xBF", {R, R, R}},
    {"a surrogate pair, encoded one half at a time", "\xED\xA0\xBD\xED\xB0\xB6", {R, R, R, R, R, R}},
    {"just past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}},
    {"five-byte form", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
    {"0xFE and 0xFF", "\xFE\xFF", {R, R}},
    {"truncated two-byte at the end", "a\xC3", {'a', R}},
    {"truncated three-byte at the end", "ok\xE2\x82", {'o', 'k', R, R}},
    {"truncated four-byte at the end", "\xF0\x9F\x90", {R, R, R}},
    {"lead byte before ASCII", "\xC3(", {R, '('}},
    {"three-byte cut by a new lead", "\xE2\x82\xC3\xA9", {R, R, 0xE9}},
    {"stray continuation byte", "a\x80z", {'a', R, 'z'}},
    {"continuation bytes only", "\x80\xBF", {R, R}},
    {"a character after bad bytes is whole", "\xFF\xF0\x9F\x90\xB6", {R, 0x1F436}},
};

TEST(Utf8Test, DecodesEveryCaseByItsRule) {
    std::vector<uint32_t> got;
    for (const Case& c : kCases) {
        Utf8::Decode(c.bytes, got);
        EXPECT_EQ(got, c.decoded) << c.what;
        bool clean = true;
        for (uint32_t cp : c.decoded) clean = clean && cp != R;
        if (c.bytes == "\xEF\xBF\xBD") clean = true;  // the replacement character is well formed
        EXPECT_EQ(Utf8::IsValid(c.bytes), clean) << c.what;
    }
}

TEST(Utf8Test, DecodeAtSaysHowManyBytesItTook) {
    const std::string text = "a\xC3\xA9\xE5\xA4\xAA\xF0\x9F\x90\xB6\x80";
    const size_t lengths[] = {1, 2, 3, 4, 1};
    const bool valid[] = {true, true, true, true, false};
    size_t pos = 0;
    for (size_t k = 0; k < 5; ++k) {
        const Utf8::CodePoint cp = Utf8::DecodeAt(text, pos);
        EXPECT_EQ(cp.length, lengths[k]) << "at byte " << pos;
        EXPECT_EQ(cp.valid, valid[k]) << "at byte " << pos;
        pos += cp.length;
    }
    EXPECT_EQ(pos, text.size());
    // A sequence is never read past the end of the view it was given, even when the bytes go on.
    const std::string whole = "\xE5\xA4\xAA";
    EXPECT_FALSE(Utf8::DecodeAt(std::string_view(whole).substr(0, 2), 0).valid);
}

TEST(Utf8Test, EveryScalarValueEncodesAndDecodesBack) {
    std::string bytes;
    for (uint32_t value = 0; value <= 0x10FFFF; ++value) {
        if (value == 0xD800) value = 0xE000;
        bytes.clear();
        Utf8::Append(bytes, value);
        const size_t length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        ASSERT_EQ(bytes.size(), length) << std::hex << value;
        const Utf8::CodePoint cp = Utf8::DecodeAt(bytes, 0);
        ASSERT_TRUE(cp.valid) << std::hex << value;
        ASSERT_EQ(cp.value, value);
        ASSERT_EQ(cp.length, length);
    }
}

TEST(Utf8Test, CharactersPastTheBasicPlaneTakeTwoUtf16Units) {
    EXPECT_EQ(Utf8::Utf16Units('a'), 1u);
    EXPECT_EQ(Utf8::Utf16Units(0xFFFF), 1u);
    EXPECT_EQ(Utf8::Utf16Units(0x10000), 2u);
    EXPECT_EQ(Utf8::Utf16Units(Utf8::kReplacement), 1u);
}

}  // namespace
