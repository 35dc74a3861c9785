// Fuzzes the reader of the kept shader program files (the storage folder's gl-programs), whole
// files, read for the key the file names itself and for another. Whatever it gives back has a
// length in range and writes back as the very same file; a crash or a read past the input is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/ProgramCacheFile.h"
#include "fuzz/FuzzCheck.h"

using Tarvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    using namespace engine;
    const std::string_view file(reinterpret_cast<const char*>(p_data), p_size);
    uint64_t ownKey = 0;
    for (size_t i = 0; i < 8 && 8 + i < file.size(); ++i)
        ownKey |= uint64_t{static_cast<uint8_t>(file[8 + i])} << (8 * i);
    for (uint64_t key : {ownKey, ownKey ^ 1}) {
        ProgramBinary binary;
        if (!ParseProgramCacheFile(file, key, binary).empty()) {
            Check(binary.bytes.empty());
            continue;
        }
        Check(!binary.bytes.empty() && binary.bytes.size() <= kMaxProgramBinaryBytes);
        Check(FormatProgramCacheFile(key, binary) == file);
    }
    return 0;
}
