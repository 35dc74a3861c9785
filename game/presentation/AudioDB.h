// AudioDB: a designer-made sound database, one JSON asset per database in
// <assets>/Settings/Audio/, mapping each sound key to one or more clips (one is picked per play, so
// repeats vary). Clips are WAV files found by name in the sound folders: the build tree's
// generated sounds first, then <assets>/Sounds.
//
// {"m_entries": [{"m_key": "Dig", "m_clipList": ["Dig_1", "Dig_2"]}, ...]}
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/RandomStream.h"

namespace Tarvo {

struct AudioEntry {
    std::string m_key;
    std::vector<std::shared_ptr<const engine::AudioClip>> m_clipList;
};

class AudioDB {
public:
    std::string m_name;  // the asset's name (file stem); databases are searched in its order
    std::vector<AudioEntry> m_entries;

    // A clip for the key, or null: no database holds it, or its entry has no clips (logged once per
    // key). The first call loads every database; the list is kept for the rest of the run.
    static std::shared_ptr<const engine::AudioClip> Get(const std::string& p_key);

    // Reads one database; `p_resolve` turns a clip name into a clip (null drops the name from its
    // entry). Problems go to p_problems; nothing throws.
    using ClipResolver = std::function<std::shared_ptr<const engine::AudioClip>(const std::string&)>;
    static AudioDB Parse(std::string_view p_json, std::string p_name, const ClipResolver& p_resolve,
                         std::vector<std::string>& p_problems);
    // Every "*.json" of the folder, sorted by name (case-insensitive, then exact).
    static std::vector<AudioDB> LoadFolder(const std::string& p_folder);

    // The loaded list (loading it if needed); for tests and tools, a list can be put in its place.
    static const std::vector<AudioDB>& Databases();
    static void SetDatabases(std::vector<AudioDB> p_databases);
    // Forget the list (and which keys were reported): the next Get loads again.
    static void Reload();
    // The sound folders searched when none were set: generated sounds, then <assets>/Sounds.
    static std::vector<std::string> DefaultClipFolders();
};

// Variant picks and pitch wobbles draw from here, never from the match's random source. It starts
// from kAudioRandomSeed.
inline constexpr uint64_t kAudioRandomSeed = 0x50F7F1E1Dull;
engine::RandomStream& AudioRandom();

}  // namespace Tarvo
