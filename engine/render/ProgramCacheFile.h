// The file one linked GL program is kept in between runs: the driver's own binary of it, so a later
// start links from that instead of compiling the program's sources again. The file lives in the
// storage folder, where anything may change it, so the reader trusts nothing: a file cut short,
// of another program, another driver or version, or with a wrong length or checksum is refused
// with a reason, and the caller compiles from source as if there were no file.
//
// Layout, little-endian: the 8-byte magic "SNPROG1\n", the key (u64, ProgramCacheKey of the
// driver's identity and the sources), the driver's binary format (u32), the binary's length (u32),
// an FNV-1a checksum of the binary (u64), then the binary itself and nothing after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct ProgramBinary {
    uint32_t format = 0;  // the driver's GLenum for it
    std::string bytes;
};

// No driver's binary of a small program comes near this; a longer file is refused unread.
inline constexpr size_t kMaxProgramBinaryBytes = size_t{4} << 20;
inline constexpr size_t kProgramCacheHeaderBytes = 32;

// 64-bit FNV-1a of the parts, each closed by a zero byte (so "ab" + "c" and "a" + "bc" differ).
[[nodiscard]] uint64_t ProgramCacheKey(std::initializer_list<std::string_view> parts);

[[nodiscard]] std::string FormatProgramCacheFile(uint64_t key, const ProgramBinary& binary);
// Empty when the file holds a binary for `key` (then in `out`); otherwise why it does not.
[[nodiscard]] std::string ParseProgramCacheFile(std::string_view file, uint64_t key, ProgramBinary& out);

}  // namespace engine
