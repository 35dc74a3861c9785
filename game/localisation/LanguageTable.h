// The reader of one language file: an XML document whose root holds one element per entry, each
// with a `Key` attribute and the entry's text as content. Root and entry element names are free;
// whitespace between entries is ignored. Anything else directly under the root (text, comments,
// processing instructions), an entry without a `Key` or with an empty one, a key given twice, bytes
// that are not UTF-8 or XML that does not parse reject the whole file: a table is all or nothing.
//
// Pure and GL-free: no files, no logging; the caller names the file in its log line.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tarvo {

using LanguageTable = std::unordered_map<std::string, std::string>;

struct LanguageTableResult {
    LanguageTable entries;  // empty when rejected
    std::string error;      // what was wrong, empty when the file was read
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// Reads a file's content. An entry's value is all text inside its element, entities decoded and
// markup removed (CDATA counts as text, comments do not).
[[nodiscard]] LanguageTableResult ReadLanguageTable(std::string_view p_text);

// Writes a table as a language file that ReadLanguageTable reads back to the same entries, keys in
// sorted order. For tools and the fuzz target.
[[nodiscard]] std::string WriteLanguageTable(const LanguageTable& p_table);

}  // namespace Tarvo
