// AudioSystem: the game's one entry point for music and sound effects. Until the mixer is wired
// to the engine's audio output it keeps the music that plays, the effects asked for and the
// listener position, which is all the match needs of it and what the tests and the developer
// panel read.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace Tarvo {

class AudioSystem {
public:
    static void PlayMusic(const std::string& p_name);
    static void StopMusic();
    static void PlaySFX(const std::string& p_name);
    static void SetPosition(engine::Vec3 p_position);

    [[nodiscard]] static const std::string& CurrentMusic();
    [[nodiscard]] static const std::vector<std::string>& PlayedEffects();
    [[nodiscard]] static engine::Vec3 ListenerPosition();
    static void ClearHistory();
};

}  // namespace Tarvo
