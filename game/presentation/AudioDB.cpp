#include "game/presentation/AudioDB.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

struct DBState {
    std::optional<std::vector<AudioDB>> list;
    std::set<std::string> reported;
};
DBState& State() {
    static DBState s;
    return s;
}

bool NameLess(const std::string& a, const std::string& b) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

engine::RandomStream& AudioRandom() {
    static engine::RandomStream stream(0x50F7F1E1Dull);
    return stream;
}

std::vector<std::string> AudioDB::DefaultClipFolders() {
    return {std::string(SNOUT_GENERATED_ASSET_DIR) + "/Sounds", Game::AssetDir() + "/Sounds"};
}

AudioDB AudioDB::Parse(std::string_view p_json, std::string p_name, std::vector<std::string>& p_problems) {
    AudioDB db;
    db.m_name = std::move(p_name);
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
                if (auto clip = engine::Audio::FindClip(c.get<std::string>()))
                    entry.m_clipList.push_back(clip);
            }
        }
        db.m_entries.push_back(std::move(entry));
    }
    return db;
}

std::vector<AudioDB> AudioDB::LoadFolder(const std::string& p_folder) {
    namespace fs = std::filesystem;
    std::vector<AudioDB> out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(p_folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) engine::Log("Audio: cannot list " + p_folder + ": " + ec.message());
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        out.push_back(Parse(text.str(), path.stem().string(), problems));
        for (const std::string& p : problems) engine::Log("Audio: " + p);
    }
    std::sort(out.begin(), out.end(),
              [](const AudioDB& a, const AudioDB& b) { return NameLess(a.m_name, b.m_name); });
    return out;
}

const std::vector<AudioDB>& AudioDB::Databases() {
    DBState& s = State();
    if (!s.list) {
        if (engine::Audio::ClipFolders().empty()) engine::Audio::SetClipFolders(DefaultClipFolders());
        s.list = LoadFolder(Game::AssetDir() + "/Settings/Audio");
    }
    return *s.list;
}

void AudioDB::SetDatabases(std::vector<AudioDB> p_databases) {
    std::stable_sort(p_databases.begin(), p_databases.end(),
                     [](const AudioDB& a, const AudioDB& b) { return NameLess(a.m_name, b.m_name); });
    State().list = std::move(p_databases);
    State().reported.clear();
}

void AudioDB::Reload() {
    State().list.reset();
    State().reported.clear();
}

std::shared_ptr<const engine::AudioClip> AudioDB::Get(const std::string& p_key) {
    const AudioEntry* match = nullptr;
    // The first entry with the key decides, even an empty one: later duplicates are never reached.
    for (const AudioDB& db : Databases()) {
        for (const AudioEntry& e : db.m_entries)
            if (e.m_key == p_key) {
                match = &e;
                break;
            }
        if (match) break;
    }
    if (!match || match->m_clipList.empty()) {
        if (State().reported.insert(p_key).second)
            engine::Log("Audio: no clip for the sound \"" + p_key + "\"");
        return nullptr;
    }
    int k = AudioRandom().Range(0, static_cast<int>(match->m_clipList.size()));
    return match->m_clipList[static_cast<size_t>(k)];
}

}  // namespace Tarvo
