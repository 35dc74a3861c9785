// LanguageManager: the process-wide text lookup. It holds the current language's table and the
// English one (each merged from every table source, the first source to define a key winning) and
// answers a key with the current language's text, else the English text, else the key itself.
//
// Tables load on the first lookup; the current language starts as the device's and lasts until the
// process ends (nothing is stored). Each file is read at most once per process: a file that breaks
// the format is logged once and counts as missing from then on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/LanguageSettings.h"
#include "game/localisation/SystemLanguage.h"

namespace Tarvo {

class LanguageManager {
public:
    // Loads what is missing: the device language's table, else English's, and the English table.
    // Every query below runs it first.
    static void Init();
    // Makes a language current and loads its table (none when no source has a file for it).
    static void SetLanguage(SystemLanguage p_language);

    // The text for a key: "" for "", the current table's non-empty text, else the English table's,
    // else the key.
    [[nodiscard]] static std::string GetStringForKey(std::string_view p_key);
    // The same with every "[X]" replaced by p_value.
    [[nodiscard]] static std::string GetStringForKey(std::string_view p_key, std::string_view p_value);
    // True when the key is not empty and the current table holds it.
    [[nodiscard]] static bool HasStringForKey(std::string_view p_key);

    [[nodiscard]] static SystemLanguage CurrentLanguage();
    [[nodiscard]] static constexpr SystemLanguage DefaultLanguage() { return SystemLanguage::English; }
    // The current language's name; "English" before any language was set.
    [[nodiscard]] static const std::string& SelectedLanguage();
    // The table sources, read from the asset folder on first use.
    [[nodiscard]] static const std::vector<LanguageSettings>& LanguageSettingsList();

    // The folder the sources and their files are found under (the game's asset folder by default).
    static void SetAssetDir(std::string p_dir);
    // Forgets every table, every file read and the sources; for tests.
    static void Reset();
};

}  // namespace Tarvo
