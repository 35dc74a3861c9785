// The social kit's local backend. It has nothing to connect to, so Init succeeds at once and
// calls back right away on the caller's (main) thread; ActivateApp reports the app's start or
// return to the foreground as one log line.
#pragma once

#include <functional>

namespace Tarvo {

class SocialKit {
public:
    [[nodiscard]] static bool IsInitialized();
    // Initialises the kit (once) and then calls p_onInitialized, if given.
    static void Init(const std::function<void()>& p_onInitialized);
    // Logs "Social: app activated". Does nothing before Init.
    static void ActivateApp();

    // Back to the state before Init; for tests.
    static void Reset();
};

}  // namespace Tarvo
