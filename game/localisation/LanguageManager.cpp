/*
 * Answers text lookups by key from one process-wide state that the functions here share. The first
 * lookup walks the source list, takes each source's file for the language through a cache of
 * parsed files and merges them into one table. Changing the language replaces only the current
 * table, while the English fallback stays. Changing the asset folder drops all that was loaded, so
 * a source list reference obtained earlier must not be kept.
 */
#include "game/localisation/LanguageManager.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/localisation/LanguageTable.h"

namespace Tarvo {
namespace {

struct ManagerState {
    std::string assetDir = SNOUT_ASSET_DIR;
    std::string selectedLanguage;
    SystemLanguage current = SystemLanguage::Unknown;
    std::optional<std::vector<LanguageSettings>> sources;
    std::optional<LanguageTable> languageDictionary;
    std::optional<LanguageTable> defaultLanguageDictionary;
    // Every file read so far, by path: its entries, or none when missing or rejected.
    std::unordered_map<std::string, std::optional<LanguageTable>> files;
};

ManagerState& State() {
    static ManagerState s;
    return s;
}

const std::optional<LanguageTable>& ReadFile(const std::string& p_path) {
    auto& files = State().files;
    if (auto it = files.find(p_path); it != files.end()) return it->second;
    // The slot goes in empty before the file is opened, so each early return leaves a remembered
    // miss that is not tried again until Reset. The reference stays valid as the map grows, since
    // unordered_map does not move its elements.
    std::optional<LanguageTable>& slot = files[p_path];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p_path, ec)) return slot;  // no file for this language
    std::ifstream in(p_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        engine::Log("Language: cannot read " + p_path + "; the file is left out");
        return slot;
    }
    LanguageTableResult result = ReadLanguageTable(text.str());
    if (!result.Ok()) {
        engine::Log("Language: " + p_path + ": " + result.error + "; the file is left out");
        return slot;
    }
    slot = std::move(result.entries);
    return slot;
}

// Every source's file for the language merged, the first source to define a key winning; none
// when that leaves nothing.
std::optional<LanguageTable> BuildTable(SystemLanguage p_language) {
    LanguageTable merged;
    const std::string file = std::string(LanguageName(p_language)) + ".xml";
    for (const LanguageSettings& source : LanguageManager::LanguageSettingsList()) {
        const std::optional<LanguageTable>& table =
            ReadFile(State().assetDir + "/" + source.m_name + "/" + file);
        if (!table) continue;
        // emplace leaves a key already merged alone, even one with an empty text, so a later
        // source cannot fill it in.
        for (const auto& [key, value] : *table) merged.emplace(key, value);
    }
    // An empty table would count as loaded in Init and stop its fallback to English.
    if (merged.empty()) return std::nullopt;
    return merged;
}

}  // namespace

void LanguageManager::Init() {
    ManagerState& s = State();
    // A language without a table leaves the dictionary unset, so the next query makes the device
    // language current here, or English when that has no table either.
    if (!s.languageDictionary) SetLanguage(DeviceLanguage());
    if (!s.languageDictionary) SetLanguage(SystemLanguage::English);
    if (!s.defaultLanguageDictionary) s.defaultLanguageDictionary = BuildTable(SystemLanguage::English);
}

void LanguageManager::SetLanguage(SystemLanguage p_language) {
    ManagerState& s = State();
    s.current = p_language;
    s.selectedLanguage = LanguageName(p_language);
    s.languageDictionary = BuildTable(p_language);
}

std::string LanguageManager::GetStringForKey(std::string_view p_key) {
    Init();
    if (p_key.empty()) return {};
    const ManagerState& s = State();
    if (!s.languageDictionary) return std::string(p_key);
    const std::string key(p_key);
    // An empty translation counts as untranslated: with "" here and "Play" in English the answer
    // is "Play".
    if (auto it = s.languageDictionary->find(key); it != s.languageDictionary->end() && !it->second.empty())
        return it->second;
    if (s.defaultLanguageDictionary)
        if (auto it = s.defaultLanguageDictionary->find(key); it != s.defaultLanguageDictionary->end())
            return it->second;
    return key;
}

std::string LanguageManager::GetStringForKey(std::string_view p_key, std::string_view p_value) {
    std::string text = GetStringForKey(p_key);
    constexpr std::string_view kPlaceholder = "[X]";
    // The search resumes after the inserted text; otherwise a value holding "[X]" would be
    // expanded without end. "Level [X] gift!" with "12" matches at 6 and resumes at 8.
    for (size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + p_value.size()))
        text.replace(at, kPlaceholder.size(), p_value);
    return text;
}

bool LanguageManager::HasStringForKey(std::string_view p_key) {
    Init();
    const ManagerState& s = State();
    // Looks at the current table alone: a key only English holds gives false, one with an empty
    // text gives true.
    return !p_key.empty() && s.languageDictionary && s.languageDictionary->count(std::string(p_key)) > 0;
}

SystemLanguage LanguageManager::CurrentLanguage() {
    Init();
    return State().current;
}

const std::string& LanguageManager::SelectedLanguage() {
    std::string& name = State().selectedLanguage;
    if (name.empty()) name = LanguageName(SystemLanguage::English);
    return name;
}

const std::vector<LanguageSettings>& LanguageManager::LanguageSettingsList() {
    ManagerState& s = State();
    // An empty list is stored too, so a missing or damaged one is not read again on each lookup.
    if (!s.sources) s.sources = LoadLanguageSettings(s.assetDir);
    return *s.sources;
}

void LanguageManager::SetAssetDir(std::string p_dir) {
    Reset();
    State().assetDir = std::move(p_dir);
}

void LanguageManager::Reset() {
    std::string dir = std::move(State().assetDir);
    State() = ManagerState{};
    State().assetDir = std::move(dir);
}

}  // namespace Tarvo
