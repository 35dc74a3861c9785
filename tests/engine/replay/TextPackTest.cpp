// Packed text: every text comes back byte for byte, a profile's JSON shrinks to a fraction, and
// bytes that are not packed text, or would unpack to more than allowed, are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/replay/TextPack.h"

namespace engine {
namespace {

// A profile as a replay holds it: the same keys again and again, with names and numbers between.
std::string ProfileLike(int p_dogs) {
    std::string s = R"({"m_skins":[1,101,4],"m_coefDifficulty":0.8,"m_customs":[)";
    const char* names[] = {"Buddy", "Sparkle", "Ginger", "Pip", "Bruno", "Shadow", "Sunny"};
    for (int i = 0; i < p_dogs; ++i) {
        s += std::string(i ? "," : "") + R"({"m_skinId":)" + std::to_string(i * 7 % 31) + R"(,"m_name":")" +
             names[i % 7] + R"(","m_strippingIndex":0,"m_hatId":0,"m_glassId":0})";
    }
    return s + R"(],"m_level":7,"m_reducedMotion":false})";
}

TEST(TextPack, EveryTextComesBackByteForByte) {
    std::string bytes;
    for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>(i * 37 % 256));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one byte", "{"},
        {"shorter than any repeat", "abab"},
        {"a run that repeats itself as it goes", std::string(5000, 'a') + "b"},
        {"a profile", ProfileLike(20)},
        {"every byte value", bytes + bytes},
        {"UTF-8 names", "{\"m_name\":\"\xE7\x8A\xAC\",\"m_name\":\"\xE7\x8A\xAC Rex\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packed = PackText(c.text);
        std::string back, error;
        ASSERT_TRUE(UnpackText(packed, c.text.size(), back, error)) << error;
        EXPECT_EQ(back, c.text);
    }
}

TEST(TextPack, AProfileShrinksToAFraction) {
    const std::string json = ProfileLike(40);
    EXPECT_LT(PackText(json).size() * 4, json.size());
}

TEST(TextPack, BytesThatAreNotPackedTextAreRefused) {
    const std::string text = ProfileLike(5), good = PackText(text);
    std::string longer = good;
    longer[0] = static_cast<char>(longer[0] + 1);  // one byte more than the stream holds
    const struct {
        const char* name;
        std::string bytes;
        size_t most;
    } bad[] = {
        {"nothing", "", 1000},
        {"cut short", good.substr(0, good.size() - 1), 1000},
        {"bytes after the end", good + '\0', 1000},
        {"a byte more than it holds", longer, 1000},
        {"longer than allowed", good, text.size() - 1},
        {"not a stream", std::string("\x03\x01\x00\x00\x00\x00", 6), 1000},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        std::string out = "kept", error;
        EXPECT_FALSE(UnpackText(b.bytes, b.most, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, "kept") << "nothing is written on a refusal";
    }
}

}  // namespace
}  // namespace engine
