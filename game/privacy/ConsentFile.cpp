/*
 * Turns the three privacy choices into the bytes of the file and back. Serialize appends the
 * records in a fixed order through PutInt and PutString, and Parse walks one Reader through the
 * same order. The root id, the library id and the member order found by earlier steps are passed
 * to the later ones that check or use them. The Reader's position and first error are shared by
 * all the steps, so they are called without checks in between and Parse asks for the outcome once,
 * at the end.
 */
#include "game/privacy/ConsentFile.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Tarvo::ConsentFile {
namespace {

// Record types of the stream format that this file uses.
constexpr uint8_t kSerializationHeader = 0x00;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kBinaryLibrary = 0x0C;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kBinaryTypePrimitive = 0x00;
constexpr uint8_t kPrimitiveBoolean = 0x01;

// Used for writing; the reader compares a file's ids with each other, not with these two.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr std::string_view kClassName = "PlayerData";
// The order here is the order Serialize writes, and the index is what Member switches on, so a
// change must be made in both places. The text "is not 3" in ReadClass also depends on the count.
constexpr std::array<std::string_view, 3> kMembers = {"hasAccepted", "personalisedAds", "analyticsOn"};

// A name read from the file, fit for one log line.
std::string Printable(std::string_view p_text) {
    // Cut to 40 bytes, with everything outside printable ASCII replaced, so a line break in a
    // damaged name cannot split the log line. A two-byte UTF-8 letter becomes two question marks.
    std::string out;
    for (char c : p_text.substr(0, 40)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

// Maps an index into kMembers to its field. An index above 1 falls to analyticsOn, so callers must
// stay below kMembers.size().
bool* Member(PlayerData& p_data, size_t p_index) {
    switch (p_index) {
        case 0:
            return &p_data.hasAccepted;
        case 1:
            return &p_data.personalisedAds;
        default:
            return &p_data.analyticsOn;
    }
}

void PutInt(std::string& p_out, int32_t p_value) {
    // Shifted as unsigned, lowest byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
    const auto u = static_cast<uint32_t>(p_value);
    for (int shift = 0; shift < 32; shift += 8) p_out += static_cast<char>((u >> shift) & 0xFF);
}

void PutString(std::string& p_out, std::string_view p_text) {
    auto n = static_cast<uint32_t>(p_text.size());
    // The body runs before the test so that an empty text still writes its one length byte, 00. A
    // length of 200 takes two rounds: the low 7 bits 0x48 with the continue bit give C8, then the
    // remaining 1 gives 01.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        p_out += static_cast<char>(b);
    } while (n);
    p_out += p_text;
}

// Reads forward through the bytes; the first failure stops every later read and keeps its reason
// and offset.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader and the texts String returns.
    explicit Reader(std::string_view p_bytes) : _bytes(p_bytes) {}

    // The reason doubles as the failure flag, so Fail needs a non-empty one.
    [[nodiscard]] bool Failed() const { return !_error.empty(); }
    [[nodiscard]] std::string Error() const { return _error + " at byte " + std::to_string(_errorAt); }
    [[nodiscard]] bool AtEnd() const { return _at == _bytes.size(); }
    [[nodiscard]] size_t Offset() const { return _at; }

    // A later reason is ignored, which keeps the message on the original cause. The constant false
    // lets a check return the call directly.
    bool Fail(std::string p_why, size_t p_at) {
        if (!Failed()) {
            _error = std::move(p_why);
            _errorAt = p_at;
        }
        return false;
    }

    std::optional<uint8_t> Byte(const char* p_what) {
        if (Failed()) return {};
        if (_at >= _bytes.size()) {
            Fail(std::string("the file ends before ") + p_what, _at);
            return std::nullopt;
        }
        return static_cast<uint8_t>(_bytes[_at++]);
    }

    std::optional<int32_t> Int(const char* p_what) {
        if (Failed()) return {};
        // Compares what is left, which cannot wrap because _at never passes the size. A cut-off
        // integer leaves the position where it was.
        if (_bytes.size() - _at < 4) {
            Fail(std::string("the file ends inside ") + p_what, _at);
            return std::nullopt;
        }
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(_bytes[_at + i])) << (8 * i);
        _at += 4;
        return static_cast<int32_t>(u);
    }

    std::optional<std::string_view> String(const char* p_what) {
        if (Failed()) return {};
        // A malformed or too large length is reported at the string's first length byte, not where
        // the check noticed it.
        const size_t start = _at;
        uint32_t length = 0;
        // Needs no bound of its own: a fifth byte above 0x07 is refused, and one up to 0x07 has no
        // continue bit, so the loop ends there at the latest with a shift of 28.
        for (int i = 0;; ++i) {
            std::optional<uint8_t> b = Byte(p_what);
            if (!b) return {};
            // The fifth byte holds the top 4 bits of a 32-bit count; a length is never negative.
            if (i == 4 && *b > 0x07) {
                Fail(std::string("malformed length of ") + p_what, start);
                return std::nullopt;
            }
            length |= static_cast<uint32_t>(*b & 0x7F) << (7 * i);
            if (!(*b & 0x80)) break;
        }
        // Checked against the bytes left, not by adding to _at, so a huge length cannot overflow
        // the sum.
        if (length > _bytes.size() - _at) {
            Fail(std::string("the file ends inside ") + p_what, start);
            return std::nullopt;
        }
        std::string_view text = _bytes.substr(_at, length);
        _at += length;
        return text;
    }

    // Reads one byte and requires it to be p_want.
    bool Expect(uint8_t p_want, const char* p_what) {
        // Taken before the read moves on, so the error names the offending byte itself.
        const size_t at = _at;
        std::optional<uint8_t> b = Byte(p_what);
        if (!b) return false;
        if (*b != p_want) return Fail(std::string("expected ") + p_what + ", found byte " + Hex(*b), at);
        return true;
    }

    static std::string Hex(uint8_t p_b) {
        const char* digits = "0123456789ABCDEF";
        return std::string("0x") + digits[p_b >> 4] + digits[p_b & 0xF];
    }

private:
    std::string_view _bytes;
    size_t _at = 0;
    std::string _error;
    size_t _errorAt = 0;
};

// Reads an integer field and requires p_ok of it.
template <class Ok>
std::optional<int32_t> IntWhere(Reader& p_in, const char* p_what, Ok&& p_ok, const char* p_rule) {
    // The message is built from the field, its value and the rule. A file with major version 2
    // gives "major version 2 is not 1 at byte 9": one record byte and two 4-byte integers come
    // before it.
    const size_t at = p_in.Offset();
    std::optional<int32_t> v = p_in.Int(p_what);
    if (!v) return {};
    if (!p_ok(*v)) {
        p_in.Fail(std::string(p_what) + " " + std::to_string(*v) + " " + p_rule, at);
        return {};
    }
    return v;
}

// The records in file order. Each reads on after a failure as a no-op, so the first failure is the
// one reported.

// 1. Serialization header; gives the root object's id.
std::optional<int32_t> ReadHeader(Reader& p_in) {
    p_in.Expect(kSerializationHeader, "the serialization header record (0x00)");
    std::optional<int32_t> rootId = IntWhere(
        p_in, "root object id", [](int32_t v) { return v > 0; }, "is not positive");
    p_in.Int("header id");  // names a remoting header when not -1; a single object ignores it
    IntWhere(
        p_in, "major version", [](int32_t v) { return v == 1; }, "is not 1");
    IntWhere(
        p_in, "minor version", [](int32_t v) { return v == 0; }, "is not 0");
    return rootId;
}

// 2. Binary library: any name, any id other than the object's; gives the library's id.
std::optional<int32_t> ReadLibrary(Reader& p_in, std::optional<int32_t> p_rootId) {
    p_in.Expect(kBinaryLibrary, "the binary library record (0x0C)");
    std::optional<int32_t> libraryId = IntWhere(
        p_in, "library id", [&](int32_t v) { return v > 0 && (!p_rootId || v != *p_rootId); },
        "is not positive or repeats the root object id");
    p_in.String("the library name");
    return libraryId;
}

// 3. The PlayerData object with its three Boolean members: the class record up to its members.
void ReadClass(Reader& p_in, std::optional<int32_t> p_rootId) {
    p_in.Expect(kClassWithMembersAndTypes, "the class with members and types record (0x05)");
    IntWhere(
        p_in, "object id", [&](int32_t v) { return p_rootId && v == *p_rootId; },
        "is not the root object id");
    // Points a wrong class name at its length byte, where the field begins.
    const size_t at = p_in.Offset();
    std::optional<std::string_view> name = p_in.String("the class name");
    if (name && *name != kClassName) p_in.Fail("the class is not " + std::string(kClassName), at);
    IntWhere(
        p_in, "member count", [](int32_t v) { return v == static_cast<int32_t>(kMembers.size()); },
        "is not 3");
}

using MemberOrder = std::array<size_t, kMembers.size()>;  // file position -> member index

// The member names, each known and each once, in whatever order the file lists them.
MemberOrder ReadMemberNames(Reader& p_in) {
    // Slots left unfilled after a failure stay 0, which is still a valid index for Member.
    MemberOrder order{};
    std::array<bool, kMembers.size()> seen{};
    // There are as many slots as known names, and unknown or repeated names are refused, so
    // filling them all proves that no member is missing.
    for (size_t& slot : order) {
        const size_t at = p_in.Offset();
        std::optional<std::string_view> name = p_in.String("a member name");
        if (!name) break;
        // One past the last index stands for "not found".
        size_t found = kMembers.size();
        for (size_t m = 0; m < kMembers.size(); ++m)
            if (*name == kMembers[m]) found = m;
        if (found == kMembers.size()) {
            p_in.Fail("unknown member \"" + Printable(*name) + "\"", at);
            break;
        }
        if (seen[found]) {
            p_in.Fail("member " + std::string(kMembers[found]) + " appears twice", at);
            break;
        }
        seen[found] = true;
        slot = found;
    }
    return order;
}

// Every member a Boolean primitive, and the class in the library read before.
void ReadMemberTypes(Reader& p_in, std::optional<int32_t> p_libraryId) {
    // Two separate loops because the file groups the fields: the binary types of all members come
    // first, then their primitive types.
    for (size_t i = 0; i < kMembers.size(); ++i)
        p_in.Expect(kBinaryTypePrimitive, "binary type primitive (0x00)");
    for (size_t i = 0; i < kMembers.size(); ++i)
        p_in.Expect(kPrimitiveBoolean, "primitive type Boolean (0x01)");
    IntWhere(
        p_in, "the class's library id", [&](int32_t v) { return p_libraryId && v == *p_libraryId; },
        "is not the binary library record's id");
}

// The members' values, one byte each (0 or 1) in the names' order.
PlayerData ReadValues(Reader& p_in, const MemberOrder& p_order) {
    PlayerData data;
    // With the names listed as analyticsOn, hasAccepted, personalisedAds, the order is {2, 0, 1},
    // and the values 00 01 01 then turn analytics off and the other two on. After an earlier
    // failure the first Byte call returns nothing and the loop stops.
    for (size_t m : p_order) {
        const size_t at = p_in.Offset();
        std::optional<uint8_t> v = p_in.Byte("a member value");
        if (!v) break;
        if (*v > 1) {
            p_in.Fail("member " + std::string(kMembers[m]) + " holds " + Reader::Hex(*v) + ", not 0 or 1",
                      at);
            break;
        }
        *Member(data, m) = *v == 1;
    }
    return data;
}

}  // namespace

// With the default library name the header takes 17 bytes, the library record 71, the class record
// 73 and the end record 1.
std::string Serialize(const PlayerData& p_data, std::string_view p_libraryName) {
    std::string out;
    out += static_cast<char>(kSerializationHeader);
    PutInt(out, kRootId);
    PutInt(out, -1);
    PutInt(out, 1);
    PutInt(out, 0);

    out += static_cast<char>(kBinaryLibrary);
    PutInt(out, kLibraryId);
    PutString(out, p_libraryName);

    out += static_cast<char>(kClassWithMembersAndTypes);
    // Must repeat the id in the header, as the library id further down must repeat the library
    // record's; Parse refuses the file otherwise.
    PutInt(out, kRootId);
    PutString(out, kClassName);
    PutInt(out, static_cast<int32_t>(kMembers.size()));
    for (std::string_view name : kMembers) PutString(out, name);
    for (size_t i = 0; i < kMembers.size(); ++i) out += static_cast<char>(kBinaryTypePrimitive);
    for (size_t i = 0; i < kMembers.size(); ++i) out += static_cast<char>(kPrimitiveBoolean);
    PutInt(out, kLibraryId);
    // Member hands out a pointer for writing, so it cannot take the const parameter. Names and
    // values both follow kMembers, which keeps each value under its own name.
    PlayerData copy = p_data;
    for (size_t i = 0; i < kMembers.size(); ++i) out += static_cast<char>(*Member(copy, i) ? 1 : 0);

    out += static_cast<char>(kMessageEnd);
    return out;
}

ReadResult Parse(std::string_view p_bytes) {
    ReadResult result;
    // Refused before any parsing; exactly kMaxBytes still passes. An empty input goes on and fails
    // at the first record, at byte 0.
    if (p_bytes.size() > kMaxBytes) {
        result.error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    Reader in(p_bytes);
    const std::optional<int32_t> rootId = ReadHeader(in);
    const std::optional<int32_t> libraryId = ReadLibrary(in, rootId);
    ReadClass(in, rootId);
    const MemberOrder order = ReadMemberNames(in);
    ReadMemberTypes(in, libraryId);
    const PlayerData data = ReadValues(in, order);

    // 4. Message end, and nothing after it.
    in.Expect(kMessageEnd, "the message end record (0x0B)");
    if (!in.Failed() && !in.AtEnd()) in.Fail("extra bytes after the message end record", in.Offset());

    if (in.Failed()) {
        result.error = in.Error();
        return result;
    }
    // Copied only after the whole file has passed, so a refused file yields the defaults and not a
    // mix of defaults and values read before the error.
    result.data = data;
    return result;
}

}  // namespace Tarvo::ConsentFile
