// The mini-game's best score, kept in its own small file in the storage folder beside the profile
// ("minigame.best"): the number in decimal and a line break. The player can edit or break that
// file, so reading takes nothing on trust: anything but a plain number from 0 to kMaxBestScore
// (spaces and line breaks around it allowed) reads as 0, and so does a missing file.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo::BestScore {

inline constexpr const char* kFileName = "minigame.best";
inline constexpr int kMaxBestScore = 9999;
inline constexpr size_t kMaxFileBytes = 64;

// The best score in p_text, or 0.
[[nodiscard]] int Parse(std::string_view p_text);
// What Parse reads back as p_best (clamped to 0..kMaxBestScore).
[[nodiscard]] std::string Format(int p_best);

// The file's path: the device's storage folder + "/minigame.best".
[[nodiscard]] std::string Path();
// Reads the file; 0 when it is missing, too large, unreadable or not a number.
[[nodiscard]] int Load();
// Replaces the file atomically; false (with one log line) when it could not be written.
bool Save(int p_best);

}  // namespace Tarvo::BestScore
