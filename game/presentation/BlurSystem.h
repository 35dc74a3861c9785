// The switch between popups and the screen blur: BlurScreen shows the frozen, blurred picture of
// the main camera (its engine::BlurEffect) in a mode, BlurStop takes it away. One per scene; a new
// one starts unblurred. Without a live BlurSystem, or a camera without the effect, the calls only
// keep the mode (popups still open and close, just without blur).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/BlurEffect.h"

namespace Tarvo {

enum class BlurMode : int { NoBlur = 0, Normal = 1, Dark = 2, Desaturate = 3 };

class BlurSystem : public engine::Component {
public:
    static BlurSystem* Instance() { return s_instance.Get(); }
    static void BlurScreen(BlurMode p_mode);
    static void BlurStop();
    [[nodiscard]] static BlurMode Mode() { return s_blurMode; }
    // The main camera's effect, found on first need; null when the camera has none.
    engine::BlurEffect* Effect();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<BlurSystem> s_instance;
    static inline BlurMode s_blurMode = BlurMode::NoBlur;
    engine::Ref<engine::BlurEffect> _blur;
};

}  // namespace Tarvo
