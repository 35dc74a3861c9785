// The social kit as the game uses it: initialise once with a completion callback, then report
// each activation of the app. The local backend has nothing to connect to, so Init succeeds at
// once and calls back right away on the caller's (main) thread; activations become log lines.
#pragma once

#include <functional>

namespace Tarvo {

class SocialKit {
public:
    virtual ~SocialKit() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Initialises the kit (once) and then calls p_onInitialized, if given.
    virtual void Init(const std::function<void()>& p_onInitialized) = 0;
    // Reports the app's start or return to the foreground. Does nothing before Init.
    virtual void ActivateApp() = 0;
};

class LocalSocialKit : public SocialKit {
public:
    [[nodiscard]] bool IsInitialized() const override { return _initialized; }
    void Init(const std::function<void()>& p_onInitialized) override;
    // Logs "Social: app activated".
    void ActivateApp() override;

private:
    bool _initialized = false;
};

}  // namespace Tarvo
