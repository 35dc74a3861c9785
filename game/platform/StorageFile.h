// Small file steps for what the game keeps in its storage folder: a bounded whole-file read, an
// atomic replace, keeping a damaged file aside, and an append-only line log that rotates at a size.
// Every step reports failure as a plain reason; none throws.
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

// Creates the folder if needed, writes p_path + ".tmp", syncs it, then renames it over p_path, so an
// interrupted save leaves the previous file whole. On failure the temporary file is removed.
[[nodiscard]] bool WriteAtomic(const std::string& p_path, std::string_view p_content, std::string& p_error);

// Moves p_path aside to p_path + ".bak-YYYYMMDDTHHMMSSZ" (the UTC time p_utcSeconds), adding "-2",
// "-3"... when that name is taken, so an earlier copy is never overwritten. Returns the new path,
// or "" with p_error set.
[[nodiscard]] std::string KeepAside(const std::string& p_path, double p_utcSeconds, std::string& p_error);

// Appends p_line and a newline to p_path and closes it again (so the line is on its way to the disk
// at once). When the file would grow past p_rotateBytes it is first renamed to p_path + ".1",
// replacing the previous one.
// Called with the file's path after WriteAtomic or KeepAside has completed (the web build copies
// its storage folder to the browser's database then, so a reload finds the file). One listener for
// the process; null removes it. AppendLine does not call it: a log line can wait for the next copy.
void SetOnFileReplaced(void (*p_listener)(const std::string& p_path));

[[nodiscard]] bool AppendLine(const std::string& p_path, std::string_view p_line, size_t p_rotateBytes,
                              std::string& p_error);

}  // namespace Tarvo::StorageFile
