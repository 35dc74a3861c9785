// The kept program file is read from a folder anything may write: only a whole file of ours, for
// this key, with its length and checksum right, gives a binary back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/render/ProgramCacheFile.h"

using namespace engine;

namespace {

// Takes one small binary through writing and reading, then through the ways a file can be refused.
// Good formats the binary under kKey, and nearly every bad case is cut, extended or patched from
// that one file. ParseProgramCacheFile answers with an empty text when it accepts a file and with
// a reason when it does not, so the table can check which test stopped each file. The cache key is
// checked on its own at the end.
constexpr uint64_t kKey = 0x0123456789abcdefull;

std::string Good() {
    // The length is spelled out because the third byte is zero: taken as a C string, the binary
    // would end after 2 bytes instead of 17.
    return FormatProgramCacheFile(kKey, {0x8740, std::string("\x01\x02\x00\x03 driver bytes", 17)});
}

TEST(ProgramCacheFileTest, WrittenFileReadsBackItsFormatAndBytes) {
    ProgramBinary back;
    ASSERT_EQ(ParseProgramCacheFile(Good(), kKey, back), "");
    EXPECT_EQ(back.format, 0x8740u);
    EXPECT_EQ(back.bytes, std::string("\x01\x02\x00\x03 driver bytes", 17));
}

// The file with `with` written over it at `at`.
std::string Patched(std::string p_file, size_t p_at, std::string_view p_with) {
    // Bytes that would land past the end are dropped, so a patch never changes the file's length.
    for (size_t i = 0; i < p_with.size() && p_at + i < p_file.size(); ++i) p_file[p_at + i] = p_with[i];
    return p_file;
}

struct BadCase {
    const char* name;
    std::string file;
    uint64_t key;
    const char* why;
};

TEST(ProgramCacheFileTest, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::string good = Good();
    std::string flipped = good;
    // Only the last byte changes, 's' (0x73) to 'S' (0x53); the length still fits, which leaves
    // the checksum to notice.
    flipped.back() = static_cast<char>(flipped.back() ^ 0x20);
    // The length field is bytes 20 to 23. For the zero case the file is also cut to its bare
    // header, so length and file agree and only the range check can refuse it. A 0x7f in byte 23
    // makes the length huge; it also disagrees with the file, so the expected reason needs the
    // range check to come first.
    const BadCase cases[] = {
        {"empty", "", kKey, "shorter than its header"},
        {"cut inside the header", good.substr(0, 20), kKey, "shorter than its header"},
        {"cut inside the binary", good.substr(0, good.size() - 1), kKey, "length does not match the file"},
        {"bytes after the binary", good + "x", kKey, "length does not match the file"},
        {"another file's magic", Patched(good, 0, "X"), kKey, "not a program cache file"},
        {"made for other sources", good, kKey + 1, "made for other sources or another driver"},
        {"a byte of the binary changed", flipped, kKey, "checksum does not match"},
        {"length zero", Patched(good, 20, std::string(4, '\0')).substr(0, kProgramCacheHeaderBytes), kKey,
         "binary length out of range"},
        {"length past the limit", Patched(good, 23, "\x7f"), kKey, "binary length out of range"},
    };
    for (const BadCase& c : cases) {
        ProgramBinary out;
        // A value no case writes, so a parser that fills the result before refusing the file is
        // caught.
        out.format = 7;
        EXPECT_EQ(ParseProgramCacheFile(c.file, c.key, out), c.why) << c.name;
        EXPECT_EQ(out.format, 7u) << c.name << ": a refused file leaves the result alone";
        EXPECT_TRUE(out.bytes.empty()) << c.name;
    }
}

TEST(ProgramCacheFileTest, KeyTellsApartWhereThePartsSplit) {
    // Both lists join to "abc", so the key must also depend on where each part ends.
    EXPECT_NE(ProgramCacheKey({"ab", "c"}), ProgramCacheKey({"a", "bc"}));
    EXPECT_NE(ProgramCacheKey({"llvmpipe", "vs", "fs"}), ProgramCacheKey({"llvmpipe", "vs", "fs2"}));
    EXPECT_EQ(ProgramCacheKey({"llvmpipe", "vs", "fs"}), ProgramCacheKey({"llvmpipe", "vs", "fs"}));
}

}  // namespace
