// Headless simulation: plays whole matches without a window, loading "SceneGame" afresh for each
// as the game does, and writes one JSON object per match and line (the keys are set in Report).
#pragma once

#include <ostream>
#include <string>

namespace Tarvo {

struct SimulationOptions {
    int matches = 1;
    int seed = 1;
    std::string dataDir;             // storage folder; empty keeps the default
    float maxMatchSeconds = 240.0f;  // a match still running after this long is reported and cut
};

// Returns 0 when every match ran to its end.
int RunSimulation(const SimulationOptions& p_options, std::ostream& p_out);

}  // namespace Tarvo
