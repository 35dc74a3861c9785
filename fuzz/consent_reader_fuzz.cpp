// Fuzzes the privacy choices file reader with whole files. Whatever it reads must come back the
// same through our writer, and whatever it refuses must leave the defaults; a crash, a hang or a
// read past the input is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/privacy/ConsentFile.h"

using Tarvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    using namespace Tarvo;
    const std::string_view bytes(reinterpret_cast<const char*>(p_data), p_size);
    const ConsentFile::ReadResult first = ConsentFile::Parse(bytes);
    if (!first.Ok()) {
        Check(first.data == ConsentFile::PlayerData{});
        Check(!first.error.empty());
        return 0;
    }
    Check(p_size <= ConsentFile::kMaxBytes);
    const std::string ours = ConsentFile::Serialize(first.data);
    const ConsentFile::ReadResult second = ConsentFile::Parse(ours);
    Check(second.Ok() && second.data == first.data);
    Check(ConsentFile::Serialize(second.data) == ours);
    return 0;
}
