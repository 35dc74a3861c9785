/*
 * Translates between languages, their names and their codes through one constant table, searched
 * from top to bottom in both directions. A value that no row holds ends in a fallback instead of
 * an error. DeviceLanguage chains the two text lookups, while OfferedPosition searches the
 * picker's list rather than the table.
 */
#include "game/localisation/SystemLanguage.h"

#include <cctype>

#include "engine/device/Device.h"

namespace Tarvo {
namespace {

struct LanguageRow {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;  // ISO 639-1 (or -2 where a device reports that)
};

// A language needs a row here to be found at all: without one its name reads "Unknown", its code
// is empty and neither text lookup can return it.
constexpr LanguageRow kRows[] = {
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Norwegian, "Norwegian", "nb"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
};

// Characters go through unsigned char because std::tolower is undefined for negative values other
// than EOF, and a plain char may be negative for non-ASCII bytes.
bool SameIgnoringCase(std::string_view p_a, std::string_view p_b) {
    if (p_a.size() != p_b.size()) return false;
    for (size_t i = 0; i < p_a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(p_a[i])) !=
            std::tolower(static_cast<unsigned char>(p_b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view LanguageName(SystemLanguage p_language) {
    for (const LanguageRow& row : kRows)
        if (row.language == p_language) return row.name;
    return "Unknown";
}

SystemLanguage LanguageFromName(std::string_view p_name) {
    for (const LanguageRow& row : kRows)
        if (SameIgnoringCase(row.name, p_name)) return row.language;
    return SystemLanguage::Unknown;
}

std::string_view LanguageCode(SystemLanguage p_language) {
    for (const LanguageRow& row : kRows)
        if (row.language == p_language) return row.code;
    return "";
}

SystemLanguage LanguageFromCode(std::string_view p_code) {
    std::string code = engine::Device::LanguageFromLocale(p_code);
    // Rows are matched by exact code, so aliases are folded onto the table's spelling first: "nn"
    // becomes "nb" and finds Norwegian, where it would otherwise end as Unknown.
    if (code == "no" || code == "nn") code = "nb";  // every Norwegian written form
    if (code == "iw") code = "he";                  // the old code some systems still report
    for (const LanguageRow& row : kRows)
        if (row.code == code) return row.language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage() {
    std::string reported = engine::Device::Language();
    // The name is tried first: "French" matches at once, while "fr" matches no name and goes on to
    // the code lookup.
    if (SystemLanguage named = LanguageFromName(reported); named != SystemLanguage::Unknown) return named;
    return LanguageFromCode(reported);
}

int OfferedPosition(SystemLanguage p_language) {
    // German is the fourth entry and gives 3; Arabic is not in the list and gives -1.
    for (size_t i = 0; i < kOfferedLanguages.size(); ++i)
        if (kOfferedLanguages[i] == p_language) return static_cast<int>(i);
    return -1;
}

}  // namespace Tarvo
