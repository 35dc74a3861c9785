/*
 * Finds the clip for a sound key, loading the databases on first need and keeping them in one
 * shared state. Databases fills that state from the settings folder, SetDatabases puts a ready
 * list in its place, and Reload empties it. Each way in sorts the list by name, and that order
 * decides which database wins when two hold the same key. Get walks the list in order and draws
 * one of the entry's clips from the audio random stream.
 */
#include "game/presentation/AudioDB.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

struct DBState {
    // Unset means not loaded yet. An empty list counts as loaded, so a missing folder is not read
    // again on every lookup.
    std::optional<std::vector<AudioDB>> list;
    std::set<std::string> reported;
};
DBState& State() {
    static DBState s;
    return s;
}

// Compares without case first, then exactly, so "Music" and "music" still get a fixed order
// whatever order the folder lists them in. The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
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
    static engine::RandomStream stream(kAudioRandomSeed);
    return stream;
}

std::vector<std::string> AudioDB::DefaultClipFolders() {
    return {std::string(SNOUT_GENERATED_ASSET_DIR) + "/Sounds", Game::AssetDir() + "/Sounds"};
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
        out.push_back(Parse(text.str(), path.stem().string(), engine::Audio::FindClip, problems));
        for (const std::string& p : problems) engine::Log("Audio: " + p);
    }
    std::sort(out.begin(), out.end(),
              [](const AudioDB& a, const AudioDB& b) { return NameLess(a.m_name, b.m_name); });
    return out;
}

const std::vector<AudioDB>& AudioDB::Databases() {
    DBState& s = State();
    if (!s.list) {
        // Must come before LoadFolder, which resolves clip names while parsing. Folders already
        // set are kept.
        if (engine::Audio::ClipFolders().empty()) engine::Audio::SetClipFolders(DefaultClipFolders());
        s.list = LoadFolder(Game::AssetDir() + "/Settings/Audio");
    }
    return *s.list;
}

void AudioDB::SetDatabases(std::vector<AudioDB> p_databases) {
    // Stable, so databases with identical names keep the caller's order and the earlier one still
    // wins a shared key.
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
        // insert reports true only the first time a key goes in, which limits the log to one line
        // per key.
        if (State().reported.insert(p_key).second)
            engine::Log("Audio: no clip for the sound \"" + p_key + "\"");
        return nullptr;
    }
    // The list has at least one clip here. With two clips the index must be 0 or 1. A single clip
    // still takes a draw from the stream.
    int k = AudioRandom().Range(0, static_cast<int>(match->m_clipList.size()));
    return match->m_clipList[static_cast<size_t>(k)];
}

}  // namespace Tarvo
