// The rewarded-video kit as the game asks it today: is a video ready to show? The local backend
// has no videos yet and answers no, so whatever waits for a video (a found present) keeps
// waiting; tests install a fake that says yes.
#pragma once

namespace Tarvo {

class AdKit {
public:
    virtual ~AdKit() = default;
    [[nodiscard]] virtual bool IsRewardedVideoReady() const = 0;
};

class LocalAdKit : public AdKit {
public:
    [[nodiscard]] bool IsRewardedVideoReady() const override { return false; }
};

}  // namespace Tarvo
