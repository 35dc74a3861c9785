// The consent file, "persistentDataPlayer.dat": the player's three privacy choices as one object of
// class "PlayerData" in the .NET binary serialisation stream format ([MS-NRBF]), so a program using
// that platform's own serialiser reads our file and we read its file. We write and read exactly the
// four records such a file holds; integers are little-endian, and a string is its UTF-8 byte count
// as a 7-bit variable-length integer (low 7 bits first, high bit = more follows, at most 5 bytes)
// followed by the bytes. The file for the defaults (not accepted, ads personalised, analytics on):
//
//   00                              serialization header record
//   01 00 00 00                       root object id 1
//   FF FF FF FF                       header id -1
//   01 00 00 00  00 00 00 00          format version 1.0
//   0C                              binary library record
//   02 00 00 00                       library id 2
//   41 "Snoutfield, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"   (65 bytes)
//   05                              class with members and types record
//   01 00 00 00                       object id 1 (the root)
//   0A "PlayerData"                   class name
//   03 00 00 00                       member count 3
//   0B "hasAccepted"  0F "personalisedAds"  0B "analyticsOn"
//   00 00 00                          each member's binary type: primitive
//   01 01 01                          each member's primitive type: Boolean
//   02 00 00 00                       the class's library: id 2
//   00 01 01                          the members' values, in member order
//   0B                              message end record
//
// 162 bytes in all. The reader takes any library name and any ids that refer to each other as
// above, and finds the members by name in whatever order they come; anything else (another record
// type, class, member, type or version, a value other than 0 or 1, bytes past the end record, a
// file over kMaxBytes) is refused with the reason and the byte offset where reading stopped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvo::ConsentFile {

inline constexpr const char* kFileName = "persistentDataPlayer.dat";
inline constexpr std::string_view kLibraryName =
    "Snoutfield, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Far above any real file (a library's display name is rarely over a few hundred bytes).
inline constexpr size_t kMaxBytes = 16384;

// The saved record; the defaults are a first launch's choices.
struct PlayerData {
    bool hasAccepted = false;
    bool personalisedAds = true;
    bool analyticsOn = true;
    bool operator==(const PlayerData&) const = default;
};

struct ReadResult {
    PlayerData data;    // the file's choices; the defaults when it was refused
    std::string error;  // why the file was refused, with the byte offset; empty when read
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// The whole file for p_data, written as the platform's serialiser lays it out.
[[nodiscard]] std::string Serialize(const PlayerData& p_data, std::string_view p_libraryName = kLibraryName);
// The choices back from the whole file.
[[nodiscard]] ReadResult Parse(std::string_view p_bytes);

}  // namespace Tarvo::ConsentFile
