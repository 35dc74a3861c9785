// One call for a fixture to start (and leave) a test as a fresh process would: the engine's
// process-wide state, then the game's. A world torn down after it runs its objects' clean-up (a
// collection saving the profile, say) against fresh state, the default storage folder included:
// fixtures whose worlds hold such objects destroy them first.
#pragma once

#include "engine/ProcessState.h"
#include "game/flow/ProcessState.h"

namespace snout_test {

inline void ResetProcessState() {
    engine::ResetProcessState();
    Tarvo::ResetGameProcessState();
}

}  // namespace snout_test
