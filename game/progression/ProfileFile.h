// The profile's save file, "user.dat": one line of Base64 text holding the profile as compact
// JSON (the 25 fields in declaration order) in UTF-16LE, enciphered by CryptoSystem.
//
// Parse and Serialize are pure (text in, record out; no files, no log) so the loader can be
// driven by tests and the fuzzer directly. Reading lays the file's values over a new profile:
// a key present replaces its field (lists whole), a missing key keeps the default, an unknown
// key is ignored, and a key holding the wrong type is skipped and reported.
//
// WriteAtomic is the only writer: the storage folder's atomic replace (a temporary file of its own
// beside the target, flushed and synced, then renamed over it), so an interrupted save leaves the
// previous file whole. A file that cannot be read is copied aside by KeepUnreadable before anything
// can replace it, under a name of its own, so no sequence of failed reads ever loses a profile: bytes
// already kept are not copied again, and the oldest copy (the first profile that stopped reading,
// the one a run with another key would otherwise rotate away) is never removed. A file larger than
// kMaxFileBytes or nested deeper than kMaxDepth cannot be read: it is refused before it is
// deciphered or parsed, so a damaged file costs bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/CryptoSystem.h"
#include "game/progression/UserData.h"

namespace Tarvo::ProfileFile {

inline constexpr const char* kFileName = "user.dat";
// The largest file read: a real profile is a few kilobytes, even with every dog renamed.
inline constexpr size_t kMaxFileBytes = size_t{1} << 20;
// The deepest nesting of JSON arrays and objects read; a real profile nests three deep.
inline constexpr int kMaxDepth = 64;
// Copies of unreadable files: "user.dat.bak-20261223T154200Z" (UTC), "-2", "-3"... within a second.
inline constexpr const char* kBackupSuffix = ".bak-";
// The copies kept, by number and by their bytes in all. Past either bound the oldest but one go
// first; the oldest and the one just made never go, so the bound can be exceeded by those two.
inline constexpr int kKeptCopies = 32;
inline constexpr std::uintmax_t kKeptCopyBytes = std::uintmax_t{8} << 20;

struct ReadResult {
    UserData user;                     // the file's values over a new profile; all defaults on error
    std::string error;                 // why nothing could be read; empty when the content was read
    std::vector<std::string> skipped;  // one plain line per key skipped for holding the wrong type
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// The profile as compact JSON, keys in field order.
[[nodiscard]] std::string ToJson(const UserData& p_user);
// JSON text read over a new profile.
[[nodiscard]] ReadResult FromJson(std::string_view p_json);

// The whole file content for the profile.
[[nodiscard]] CodecResult Serialize(const UserData& p_user, const CryptoSystem& p_crypto);
// The profile back from the whole file content; spaces and line breaks after the Base64 text are
// ignored.
[[nodiscard]] ReadResult Parse(std::string_view p_content, const CryptoSystem& p_crypto);

// Creates the folder if needed, writes a temporary file of its own beside p_path, then renames it
// over p_path (StorageFile::WriteAtomic). On failure the temporary file is removed, p_path is as it
// was and p_error holds the reason.
[[nodiscard]] bool WriteAtomic(const std::string& p_path, std::string_view p_content, std::string& p_error);

struct KeptCopy {
    std::string path;                  // the copy holding p_path's bytes; empty when none could be made
    bool existing = false;             // the bytes were already kept there: no copy was made
    std::vector<std::string> dropped;  // older copies removed to stay within the bounds
    std::string error;                 // why no copy was made
    [[nodiscard]] bool Ok() const { return !path.empty(); }
};
// Finds the oldest kept copy holding exactly p_path's bytes; failing that, copies p_path to a name no
// file holds yet, stamped with p_now (seconds since 1970, UTC), synced like a save, then removes
// copies beyond kKeptCopies and kKeptCopyBytes, the oldest but one first. Never replaces a file.
[[nodiscard]] KeptCopy KeepUnreadable(const std::string& p_path, std::int64_t p_now);
// The copies of p_path on disk, oldest first.
[[nodiscard]] std::vector<std::string> KeptCopies(const std::string& p_path);

}  // namespace Tarvo::ProfileFile
