// The languages a device can report, named as the game's tables name them ("English", "French"),
// and the ten the game offers in its language picker, in picker order.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tarvo {

enum class SystemLanguage {
    Unknown,
    English,
    ChineseSimplified,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    // Reported by devices, offered by no table: they fall back to English.
    Arabic,
    Czech,
    Danish,
    Dutch,
    Finnish,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Norwegian,
    Polish,
    Romanian,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The picker's languages, by position.
inline constexpr std::array<SystemLanguage, 10> kOfferedLanguages = {
    SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::French,
    SystemLanguage::German,  SystemLanguage::Italian,           SystemLanguage::Japanese,
    SystemLanguage::Korean,  SystemLanguage::Portuguese,        SystemLanguage::Russian,
    SystemLanguage::Spanish};

// "ChineseSimplified"; "Unknown" for Unknown. Also the file name of a language's tables.
[[nodiscard]] std::string_view LanguageName(SystemLanguage p_language);
// "zh", "de": the language's ISO 639-1 code; "" for Unknown.
[[nodiscard]] std::string_view LanguageCode(SystemLanguage p_language);
// The identifier named exactly so, case ignored ("german" works); Unknown when none is.
[[nodiscard]] SystemLanguage LanguageFromName(std::string_view p_name);
// From a two- or three-letter code or a locale ("ja", "de_DE.UTF-8", "pt-BR"); Unknown otherwise.
[[nodiscard]] SystemLanguage LanguageFromCode(std::string_view p_code);
// The device's language: engine::Device::Language() read as an identifier name or a code.
[[nodiscard]] SystemLanguage DeviceLanguage();
// The picker position of a language, -1 when the picker does not offer it.
[[nodiscard]] int OfferedPosition(SystemLanguage p_language);

}  // namespace Tarvo
