// Fuzzes the language file reader with arbitrary file contents. A file is read whole or refused
// whole, and whatever is read must come back unchanged through the writer and a second read;
// anything else (a crash, a sanitizer report, a table that does not survive) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/localisation/LanguageTable.h"

using Tarvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    const std::string_view text(reinterpret_cast<const char*>(p_data), p_size);
    Tarvo::LanguageTableResult first = Tarvo::ReadLanguageTable(text);
    if (!first.Ok()) {
        Check(first.entries.empty());
        return 0;
    }
    for (const auto& [key, value] : first.entries) Check(!key.empty());
    Tarvo::LanguageTableResult second = Tarvo::ReadLanguageTable(Tarvo::WriteLanguageTable(first.entries));
    Check(second.Ok());
    Check(second.entries == first.entries);
    return 0;
}
