/*
 * Packs a driver's program binary behind a fixed header, and hands it back only when magic, key,
 * length and checksum all agree. Put and Get move integers one byte at a time, lowest first, so
 * the layout does not depend on the host's byte order. Fnv continues from the hash it is given,
 * which lets a key chain over several parts.
 */
#include "engine/render/ProgramCacheFile.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "SNPROG1\n";
constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

uint64_t Fnv(uint64_t p_hash, std::string_view p_bytes) {
    for (char c : p_bytes) p_hash = (p_hash ^ static_cast<uint8_t>(c)) * kFnvPrime;
    return p_hash;
}

void Put(std::string& p_out, uint64_t p_value, int p_bytes) {
    for (int i = 0; i < p_bytes; ++i) p_out.push_back(static_cast<char>((p_value >> (8 * i)) & 0xFF));
}

uint64_t Get(std::string_view p_in, size_t p_at, int p_bytes) {
    uint64_t v = 0;
    for (int i = 0; i < p_bytes; ++i) v |= uint64_t{static_cast<uint8_t>(p_in[p_at + i])} << (8 * i);
    return v;
}

}  // namespace

uint64_t ProgramCacheKey(std::initializer_list<std::string_view> parts) {
    uint64_t h = kFnvOffset;
    // XOR with zero leaves the hash unchanged, so hashing a zero byte comes down to this one extra
    // multiplication.
    for (std::string_view p : parts) h = Fnv(h, p) * kFnvPrime;  // the closing zero byte
    return h;
}

std::string FormatProgramCacheFile(uint64_t key, const ProgramBinary& binary) {
    std::string out(kMagic);
    Put(out, key, 8);
    Put(out, binary.format, 4);
    Put(out, binary.bytes.size(), 4);
    Put(out, Fnv(kFnvOffset, binary.bytes), 8);
    return out + binary.bytes;
}

std::string ParseProgramCacheFile(std::string_view file, uint64_t key, ProgramBinary& out) {
    // Has to come first: the reads below use fixed offsets without bounds checks, and the
    // subtraction in the length test would wrap on a shorter file.
    if (file.size() < kProgramCacheHeaderBytes) return "shorter than its header";
    if (file.substr(0, kMagic.size()) != kMagic) return "not a program cache file";
    if (Get(file, 8, 8) != key) return "made for other sources or another driver";
    const uint64_t length = Get(file, 20, 4);
    if (length == 0 || length > kMaxProgramBinaryBytes) return "binary length out of range";
    if (file.size() - kProgramCacheHeaderBytes != length) return "length does not match the file";
    const std::string_view bytes = file.substr(kProgramCacheHeaderBytes);
    if (Fnv(kFnvOffset, bytes) != Get(file, 24, 8)) return "checksum does not match";
    // The output is touched only from here on, so a refused file leaves the caller's binary as it
    // was.
    out.format = static_cast<uint32_t>(Get(file, 16, 4));
    out.bytes.assign(bytes);
    return {};
}

}  // namespace engine
