// The consent file's bytes against fixtures laid out by hand from the stream format, and the
// reader's refusal of every kind of damage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/privacy/ConsentFile.h"
#include "tests/game/privacy/HexFixture.h"

namespace Tarvo {
namespace {

using ConsentFile::PlayerData;
using fixtures::HexFixture;

// The digits stand for acceptance, personalised ads and analytics in that order, so
// choices-100.hex is accepted with the other two off.
std::string Name(const PlayerData& p_data) {
    return std::string("choices-") + (p_data.hasAccepted ? "1" : "0") + (p_data.personalisedAds ? "1" : "0") +
           (p_data.analyticsOn ? "1" : "0") + ".hex";
}

TEST(ConsentFileTest, EveryChoiceIsWrittenAsTheHandMadeFixtureAndReadBack) {
    // The bits 4, 2 and 1 fill the three members in their declared order, so counting from 0 to 7
    // covers each combination of the switches.
    for (int bits = 0; bits < 8; ++bits) {
        const PlayerData data{(bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
        SCOPED_TRACE(Name(data));
        const std::string expected = HexFixture(Name(data));
        // The offsets further down hold for this length alone: the end record at byte 161 is the
        // last one.
        ASSERT_EQ(expected.size(), 162u);
        EXPECT_EQ(ConsentFile::Serialize(data), expected);
        ConsentFile::ReadResult back = ConsentFile::Parse(expected);
        EXPECT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(back.data, data);
    }
}

TEST(ConsentFileTest, OtherProgramsFilesAreReadByTheirMembersNames) {
    struct Case {
        const char* fixture;
        PlayerData expected;
    } cases[] = {
        {"other-library.hex", {true, false, true}},
        {"other-writer.hex", {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ConsentFile::ReadResult r = ConsentFile::Parse(HexFixture(c.fixture));
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.data, c.expected);
    }
    // A long library name of our own takes a two-byte length, as the other writer's does.
    const std::string longName(300, 'x');
    const std::string bytes = ConsentFile::Serialize({true, true, false}, longName);
    // The length is written seven bits to a byte, lowest first, with the top bit set while more
    // follow: 300 is 2 * 128 + 44, so 44 with the top bit gives 0xAC, then 0x02. Byte 22 is where
    // the library name's length starts.
    EXPECT_EQ(bytes.substr(22, 2), std::string("\xAC\x02", 2));
    EXPECT_EQ(ConsentFile::Parse(bytes).data, (PlayerData{true, true, false}));
}

// A valid file with one change made by p_edit.
struct Damage {
    // The label shown when the case fails; edit then changes a copy of the valid file in place.
    std::string what;
    std::function<void(std::string&)> edit;
};

// Changes the first match only and fails the test if there is none, so a pattern that no longer
// fits the fixture is noticed. The two strings may differ in length, which shifts the bytes behind
// them.
void Replace(std::string& p_bytes, const std::string& p_old, const std::string& p_new) {
    const size_t at = p_bytes.find(p_old);
    ASSERT_NE(at, std::string::npos) << p_old;
    p_bytes.replace(at, p_old.size(), p_new);
}

// Overwrites one byte and keeps the file's length. The arguments are captured by value, because
// the edit runs long after this call has returned.
auto Set(size_t p_offset, char p_byte) {
    return [=](std::string& b) { b[p_offset] = p_byte; };
}
auto Swap(std::string p_old, std::string p_new) {
    return [=](std::string& b) { Replace(b, p_old, p_new); };
}

// Offsets in our own 162-byte file (see ConsentFile.h).
constexpr size_t kLibraryRecord = 17, kLibraryName = 22, kClassRecord = 88, kMemberCount = 104, kTypes = 148,
                 kPrimitives = 151, kClassLibrary = 154, kValues = 158, kEnd = 161;

TEST(ConsentFileTest, DamagedFilesAreRefusedWithTheirReasonAndTheDefaultsKept) {
    const std::string good = HexFixture("choices-100.hex");
    // The untouched file must parse, or the refusals below would prove nothing about the edits.
    ASSERT_TRUE(ConsentFile::Parse(good).Ok());
    // Names carry their length in front, so a swap that changes a name's size changes that byte
    // too: 0x0A for the 10 letters of PlayerData, 0x10 for the 16 with the namespace. The two
    // 11-letter member names keep 0x0B, and their literals are split so that the following letter
    // is not read as part of the hex escape. The library name is 65 bytes, 0x41; its five-byte
    // replacements decode to -1 and to 2^31 in 32 bits.
    std::vector<Damage> cases = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"header record type", Set(0, 0x01)},
        {"library record type", Set(kLibraryRecord, 0x0D)},
        {"class record without types", Set(kClassRecord, 0x03)},
        {"system class record", Set(kClassRecord, 0x04)},
        {"end record type", Set(kEnd, 0x0C)},
        {"root id 0", Set(1, 0x00)},
        {"negative root id", Set(4, char(0x80))},
        {"major version 2", Set(9, 0x02)},
        {"minor version 1", Set(13, 0x01)},
        {"library id repeats the root's", Set(18, 0x01)},
        {"object is not the root", Set(kClassRecord + 1, 0x02)},
        {"class library is unknown", Set(kClassLibrary, 0x03)},
        {"class name", Swap("PlayerData", "PlayerDatA")},
        {"class name with a namespace", Swap("\x0APlayerData", "\x10Tarvo.PlayerData")},
        {"member name case", Swap("hasAccepted", "hasaccepted")},
        {"unknown member", Swap("\x0B"
                                "analyticsOn",
                                "\x0B"
                                "analyticsOk")},
        {"member twice", Swap("\x0B"
                              "analyticsOn",
                              "\x0B"
                              "hasAccepted")},
        {"member count 2", Set(kMemberCount, 0x02)},
        {"member count 4", Set(kMemberCount, 0x04)},
        {"string member", Set(kTypes + 1, 0x01)},
        {"object member", Set(kTypes + 2, 0x02)},
        {"byte member", Set(kPrimitives, 0x02)},
        {"value 2", Set(kValues + 1, 0x02)},
        {"value 0xFF", Set(kValues + 2, char(0xFF))},
        {"a byte after the end", [](std::string& b) { b += '\0'; }},
        {"a second end record", [](std::string& b) { b += '\x0B'; }},
        {"a second file", [&](std::string& b) { b += good; }},
        {"name length too long", Set(kLibraryName, 0x7F)},
        {"name length negative",
         Swap(std::string("\x41", 1) + "Snout", std::string("\xFF\xFF\xFF\xFF\x0F") + "Snout")},
        {"name length over 2^31",
         Swap(std::string("\x41", 1) + "Snout", std::string("\x80\x80\x80\x80\x08") + "Snout")},
        {"over the size limit, though well formed",
         [](std::string& b) { b = ConsentFile::Serialize({}, std::string(ConsentFile::kMaxBytes, 'x')); }},
    };
    // Adds each shorter prefix, from 0 to 161 bytes, so the file is cut inside every field and at
    // every boundary. The length n is captured by value because the edits run after this loop has
    // ended.
    for (size_t n = 0; n < good.size(); ++n)
        cases.push_back({"cut after " + std::to_string(n) + " bytes", [n](std::string& b) { b.resize(n); }});

    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.edit(bytes);
        // Guards against an edit that writes what was already there, which would leave a valid
        // file and test nothing.
        ASSERT_NE(bytes, good);
        ConsentFile::ReadResult r = ConsentFile::Parse(bytes);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.data, PlayerData{}) << "nothing is taken from a refused file";
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(ConsentFileTest, ReasonsNameTheFieldAndTheByte) {
    const std::string good = HexFixture("choices-011.hex");
    // Bytes are counted from 0, and a bad name is reported where its field starts, at the length
    // byte: the class record begins at 88 with one type byte and a four-byte id, so its name field
    // is at 93. Cutting the file to 100 bytes ends it within the letters at 94 to 103, yet the
    // reason still gives 93. Extra bytes are reported at 162, just past the end record.
    struct Case {
        Damage damage;
        const char* reason;
    } cases[] = {
        {{"class", Swap("PlayerData", "PlayerDatA")}, "the class is not PlayerData at byte 93"},
        {{"value", Set(kValues, 0x02)}, "member hasAccepted holds 0x02, not 0 or 1 at byte 158"},
        {{"cut", [](std::string& b) { b.resize(100); }}, "the file ends inside the class name at byte 93"},
        {{"extra", [](std::string& b) { b += "!"; }}, "extra bytes after the message end record at byte 162"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage.edit(bytes);
        EXPECT_EQ(ConsentFile::Parse(bytes).error, c.reason) << c.damage.what;
    }
}

TEST(ConsentFileTest, AnOverlongButValidLengthIsRead) {
    // The platform's reader takes a length written in more bytes than it needs; so do we.
    std::string bytes = HexFixture("choices-111.hex");
    // 0x8A 0x80 0x00 still decodes to 10, as the two added bytes contribute zero bits. The
    // explicit count of 3 keeps the final zero byte, at which a plain literal would stop.
    Replace(bytes, std::string("\x0A") + "PlayerData", std::string("\x8A\x80\x00", 3) + "PlayerData");
    ConsentFile::ReadResult r = ConsentFile::Parse(bytes);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.data, (PlayerData{true, true, true}));
}

}  // namespace
}  // namespace Tarvo
