// AudioSystem: the game's one entry point for music and sound effects. Until the mixer is wired
// to the engine's audio output it keeps the music that plays, the effects asked for and the
// listener position, which is all the match needs of it and what the tests and the developer
// panel read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace Tarvo {

class AudioSystem {
public:
    static void PlayMusic(const std::string& p_name);
    static void StopMusic();
    static void PlaySFX(const std::string& p_name);
    // On a sound source of its own (a dog's): one shot without stopping the source's loop, or a loop
    // that replaces whatever the source played. Both do nothing while effects are muted.
    static void PlaySFX(const std::string& p_name, const void* p_source);
    static void PlaySFXLoop(const std::string& p_name, const void* p_source);
    static void StopSource(const void* p_source);
    // The loop a source plays, or empty.
    [[nodiscard]] static std::string SourceLoop(const void* p_source);
    // The last one-shot played on this source, or "" (tests and the developer panel).
    [[nodiscard]] static std::string LastOnSource(const void* p_source);
    static void SetPosition(engine::Vec3 p_position);

    [[nodiscard]] static const std::string& CurrentMusic();
    [[nodiscard]] static const std::vector<std::string>& PlayedEffects();
    [[nodiscard]] static engine::Vec3 ListenerPosition();
    static void ClearHistory();
};

}  // namespace Tarvo
