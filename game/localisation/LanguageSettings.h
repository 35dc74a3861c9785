// LanguageSettings: one source of language tables. Its name is the folder, under the asset folder,
// of that source's files: "<name>/<Language>.xml", one per language (Localisation/Game/French.xml).
// The sources are listed, in lookup order, in Settings/languages.json; the first source that
// defines a key wins.
#pragma once

#include <string>
#include <vector>

namespace Tarvo {

struct LanguageSettings {
    std::string m_name;              // folder, relative to the asset folder
    std::string m_selectedLanguage;  // authoring note; the game never reads it
    std::vector<std::string> m_keys;

    [[nodiscard]] const std::vector<std::string>& Keys() const { return m_keys; }
    // Adds a key name once; a name already present is ignored.
    void AddKey(const std::string& p_key);
};

// Reads Settings/languages.json under p_assetDir. A missing or damaged list logs one
// "Language: ..." line and gives no sources (every lookup then shows its key).
[[nodiscard]] std::vector<LanguageSettings> LoadLanguageSettings(const std::string& p_assetDir);

}  // namespace Tarvo
