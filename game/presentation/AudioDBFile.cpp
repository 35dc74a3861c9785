// The sound database's file format, apart from the rest so the fuzzer can build it alone.
#include <nlohmann/json.hpp>

#include "game/presentation/AudioDB.h"

namespace Tarvo {

// Damage stays local: a bad root or list gives an empty database that still has its name, and a
// bad entry is dropped while the others load.
AudioDB AudioDB::Parse(std::string_view p_json, std::string p_name, const ClipResolver& p_resolve,
                       std::vector<std::string>& p_problems) {
    AudioDB db;
    db.m_name = std::move(p_name);
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value.
    nlohmann::json j = nlohmann::json::parse(p_json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        p_problems.push_back(db.m_name + ": not a JSON object");
        return db;
    }
    auto entries = j.find("m_entries");
    if (entries == j.end() || !entries->is_array()) {
        p_problems.push_back(db.m_name + ": no m_entries list");
        return db;
    }
    for (const nlohmann::json& e : *entries) {
        if (!e.is_object()) continue;
        auto key = e.find("m_key");
        if (key == e.end() || !key->is_string()) {
            p_problems.push_back(db.m_name + ": an entry without a text m_key");
            continue;
        }
        AudioEntry entry;
        entry.m_key = key->get<std::string>();
        auto clips = e.find("m_clipList");
        if (clips != e.end() && clips->is_array()) {
            for (const nlohmann::json& c : *clips) {
                if (!c.is_string()) continue;
                // An empty resolver counts as finding nothing, so keys can be read without any
                // clips.
                if (auto clip = p_resolve ? p_resolve(c.get<std::string>()) : nullptr)
                    entry.m_clipList.push_back(clip);
            }
        }
        // An entry is kept even with no clips, and in Get it then hides the same key in later
        // databases.
        db.m_entries.push_back(std::move(entry));
    }
    return db;
}

}  // namespace Tarvo
