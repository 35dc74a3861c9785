// Small file steps for what the game keeps in its storage folder: a bounded whole-file read, an
// atomic replace, keeping a damaged file aside (moved or copied), and an append-only line log that
// rotates at a size. Every step reports failure as a plain reason; none throws.
//
// Every new file is first written under a name of its own beside its target, "<name>.tmp-XXXXXX"
// (six random letters and digits), created exclusively and never through a symbolic link, so
// another program, a link planted in the folder or a second game on the same folder cannot be
// written through or share it. A temporary file left by a game that was killed is removed by a later
// save of the same file, once it is clearly no one's work in progress.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvo::StorageFile {

enum class ReadStatus { Missing, Read, TooLarge, Failed };

// Reads the whole file into p_content when it holds at most p_maxBytes bytes. TooLarge stops
// reading at p_maxBytes + 1, so an absurd file costs no more than that.
[[nodiscard]] ReadStatus ReadBounded(const std::string& p_path, size_t p_maxBytes, std::string& p_content,
                                     std::string& p_error);

// The infix of the temporary files: "user.dat" is written as "user.dat.tmp-XXXXXX" first.
inline constexpr const char* kTempInfix = ".tmp-";
// A temporary file untouched for this long belongs to no save in progress (a save takes
// milliseconds); the next save of its target removes it. Seconds.
inline constexpr long kStaleTempSeconds = 600;

// Creates the folder if needed, writes a new temporary file beside p_path, syncs it, then renames it
// over p_path, so an interrupted save leaves the previous file whole. On failure the temporary file
// is removed and p_path is as it was. Stale temporary files of p_path are removed first.
[[nodiscard]] bool WriteAtomic(const std::string& p_path, std::string_view p_content, std::string& p_error);

// Moves p_path aside to p_path + ".bak-YYYYMMDDTHHMMSSZ" (the UTC time p_utcSeconds), adding "-2",
// "-3"... when that name is taken, so an earlier copy is never overwritten. Returns the new path,
// or "" with p_error set.
[[nodiscard]] std::string KeepAside(const std::string& p_path, double p_utcSeconds, std::string& p_error);

// The same names as KeepAside, but p_path stays: its bytes are copied, synced like a save, under a
// name no file held. A copy cut short by a kill or a full disk never appears under that name.
[[nodiscard]] std::string CopyAside(const std::string& p_path, double p_utcSeconds, std::string& p_error);

// Called with the file's path after WriteAtomic, KeepAside or CopyAside has completed (the web build
// copies its storage folder to the browser's database then, so a reload finds the file). One
// listener for the process; null removes it. AppendLine does not call it: a log line can wait for the
// next copy.
void SetOnFileReplaced(void (*p_listener)(const std::string& p_path));

// Appends p_line and a newline to p_path and closes it again (so the line is on its way to the disk
// at once). When the file would grow past p_rotateBytes it is first renamed to p_path + ".1",
// replacing the previous one. A write cut short (a full disk) is cut off again, so the file only
// ever holds whole lines and the next line that fits starts on a line of its own.
[[nodiscard]] bool AppendLine(const std::string& p_path, std::string_view p_line, size_t p_rotateBytes,
                              std::string& p_error);

}  // namespace Tarvo::StorageFile
