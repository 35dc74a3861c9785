// A replay: one match as it can be played again exactly. The game's half of it is the state the
// match started from (the profile as it stood, the random source, the world's clock, how the run
// was set up); the engine's half is the input tape (engine/replay/InputTape.h): every step's delta
// and input, and every read of the wall clock.
//
// The file is text lines with the profile's and the tape's bytes after the lines that name their
// length; every value is exact (floats and doubles as the shortest decimal that reads back to the
// same bits):
//   snoutfield-replay 2 version=0.1.0            format 2, written by game version 0.1.0
//   match 3 seed 1                              the match's number in its run and the run's seed
//   scene autoStart=1 autoPointer=1 scriptedPilot=1 videoPilot=1 forceStart=0 ads=fill pilot=expert
//   pilotSeed=1 consent accepted=1 personalisedAds=1 analyticsOn=1 random 9a3c01f2 0e4d5b6a 77c1d0e3 1b2f3a4c
//   draws=5123 time time=41.3 unscaled=41.3 delta=0.0166667 unscaledDelta=0.0166667 smooth=0.0166667 scale=1
//        frames=2479 fps=60                     (one line)
//   clock simulated=1 start=1800000000
//   profile 471                                 then exactly 471 bytes: the profile's JSON
//                                               (ProfileFile::ToJson, one line) packed
//                                               (engine/replay/TextPack.h), then a line break
//   tape 812                                    then exactly 812 bytes of tape, then a line break
//   end 0123456789abcdef                        FNV-1a 64 of every byte before this line
// "scene" is how the run built its scenes (attract mode's pilot, the simulation's menu taps): a
// replay builds the same, and the recorded input then overrides whatever the pilots write. "ads"
// is the ad fill the run forced ("" for the settings file's). A match's tape starts with the first
// step after its game scene was built and ends with the step in which it reached game over.
//
// Parse is pure (text in, record out) and refuses anything that is not exactly such a file with
// one plain reason; a file of another format number or game version is refused by the caller from
// FileVersion, which reads only the first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/replay/InputTape.h"

namespace Tarvo {

struct ReplayFile {
    static constexpr int kFormat = 2;
    static constexpr size_t kMaxBytes = 4u << 20;  // a file larger than this is not read at all
    static constexpr const char* kExtension = ".replay";
    static constexpr size_t kMaxProfileBytes = 1u << 20;  // unpacked

    std::string version;  // the game version that recorded it
    int match = 1;        // 1-based number of the match in its run
    int seed = 0;         // the run's seed
    bool autoStart = false, autoPointer = false, scriptedPilot = false, videoPilot = false;
    bool forceStart = false;       // Game::m_forceStartGame as the match's scene was built
    std::string pilot = "expert";  // who steered the user's dog: "expert", "skilled" or "casual"
    uint32_t pilotSeed = 1;        // where a skilled or casual pilot's own random stream started
    std::string ads;               // "fill", "nofill", "fail" or "" (the settings file's choice)
    bool consentAccepted = false, personalisedAds = true, analyticsOn = true;
    engine::Random::State random{};
    engine::World::TimeState time;
    bool clockSimulated = false;
    double clockStart = 0;    // seconds since the epoch, when simulated
    std::string profileJson;  // one line of JSON
    engine::InputTape tape;
};

[[nodiscard]] std::string EncodeReplay(const ReplayFile& p_replay);
// False with a plain reason ("the tape is cut short") unless p_bytes is exactly one replay file.
[[nodiscard]] bool ParseReplay(std::string_view p_bytes, ReplayFile& p_out, std::string& p_error);

struct ReplayVersion {
    int format = 0;       // 0: not a replay's first line at all
    std::string version;  // the game version named there
};
// What the first line says, without reading further.
[[nodiscard]] ReplayVersion FileVersion(std::string_view p_bytes);

}  // namespace Tarvo
