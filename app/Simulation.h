// Headless simulation: plays whole matches without a window, loading "SceneGame" afresh for each
// as the game does, and writes one JSON object per match and line (the keys are set in Report).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "game/platform/AdsKit.h"
#include "game/presentation/SceneOptions.h"

namespace Tarvo {

// How the simulated player answers the consent screens on a first launch (no stored choice).
struct ConsentAnswers {
    bool age = true;        // confirms the age switch
    bool ads = true;        // personalised ads
    bool analytics = true;  // analytics
    bool operator==(const ConsentAnswers&) const = default;
};

// Reads "age=on,ads=off" (any subset of age, ads, analytics, each on or off) over p_answers.
// Returns an error message, or empty on success (p_answers is then updated).
std::string ParseConsentAnswers(const std::string& p_text, ConsentAnswers& p_answers);

struct SimulationOptions {
    int matches = 1;
    int seed = 1;
    std::string dataDir;             // storage folder; empty keeps the default
    float maxMatchSeconds = 240.0f;  // a match still running after this long is reported and cut
    ConsentAnswers consent;
    // What our own ad network does with the videos the pilot asks for; none keeps the kit installed
    // (the local one follows the settings file, which ships as fill).
    std::optional<AdFill> adFill;
    // Who steers the user's dog; a skilled or casual pilot draws from its own stream, seeded from
    // the run's seed, so the match's own draws are not moved by the pilot's.
    PilotSkill pilot = PilotSkill::Expert;
};

// "expert", "skilled", "casual": the command line's and the lines' names of the pilots.
const char* PilotSkillName(PilotSkill p_skill);
std::optional<PilotSkill> ParsePilotSkill(const std::string& p_name);

inline constexpr int kSimulationSaveFailed = 3;

// Returns 0 when every match ran to its end, 1 when one did not, and kSimulationSaveFailed (after
// that match's line) as soon as a save of the profile fails.
int RunSimulation(const SimulationOptions& p_options, std::ostream& p_out);

}  // namespace Tarvo
