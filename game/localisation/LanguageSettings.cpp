/*
 * Turns the JSON list of table sources into LanguageSettings, kept in file order because that
 * order decides which source wins a key. A document that cannot be opened or has the wrong shape
 * gives an empty list. Below that level damage stays local: a bad entry is skipped alone, and an
 * optional field of the wrong type keeps its default.
 */
#include "game/localisation/LanguageSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Tarvo {

void LanguageSettings::AddKey(const std::string& p_key) {
    if (std::find(m_keys.begin(), m_keys.end(), p_key) == m_keys.end()) m_keys.push_back(p_key);
}

std::vector<LanguageSettings> LoadLanguageSettings(const std::string& p_assetDir) {
    const std::string path = p_assetDir + "/Settings/languages.json";
    std::vector<LanguageSettings> sources;
    std::ifstream in(path);
    if (!in) {
        engine::Log("Language: no table list at " + path + "; texts show their keys");
        return sources;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so ends in the log line below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* list =
        doc.is_object() && doc.contains("m_languageSettings") ? &doc["m_languageSettings"] : nullptr;
    if (!list || !list->is_array()) {
        engine::Log("Language: " + path + " is not a table list; texts show their keys");
        return sources;
    }
    for (const nlohmann::json& item : *list) {
        // contains has to come before [], which on a const object requires the key to exist.
        if (!item.is_object() || !item.contains("m_name") || !item["m_name"].is_string() ||
            item["m_name"].get<std::string>().empty()) {
            engine::Log("Language: " + path + ": an entry without m_name is left out");
            continue;
        }
        LanguageSettings settings;
        settings.m_name = item["m_name"].get<std::string>();
        if (item.contains("m_selectedLanguage") && item["m_selectedLanguage"].is_string())
            settings.m_selectedLanguage = item["m_selectedLanguage"].get<std::string>();
        if (item.contains("m_keys") && item["m_keys"].is_array())
            for (const nlohmann::json& key : item["m_keys"])
                if (key.is_string()) settings.AddKey(key.get<std::string>());
        sources.push_back(std::move(settings));
    }
    return sources;
}

}  // namespace Tarvo
