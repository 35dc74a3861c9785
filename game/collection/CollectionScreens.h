// The dog collection and the dress-up screen, built in code as one layer of the menu canvas
// (MenuController::m_customize) over the live arena, and the video pilot of the headless
// simulation.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

struct MenuLayers;

// Builds the layer under p_canvas, hidden, and puts it and its two screens in p_layers.
void BuildCustomizeLayer(engine::GameObject& p_canvas, MenuLayers& p_layers);

// Plays the player who watches every video offered for a dog: at the home screen, while a video is
// ready and a video-unlocked dog is not owned yet, it opens the collection, brings that dog to the
// centre, watches, closes the unlock screen and goes back home. A scene where it has something to
// do waits at the home screen instead of starting its match at once. It stops for the scene after
// a video that granted nothing.
class VideoPilot final : public engine::Component {
public:
    static VideoPilot* Instance() { return s_instance.Get(); }
    // It has something to do, or is doing it.
    [[nodiscard]] static bool Busy();

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Step { Idle, Scroll, Watch, Back, Done };
    [[nodiscard]] bool Wanted() const;
    void SetAutoPilot(bool p_on);
    static inline engine::Ref<VideoPilot> s_instance;
    Step _step = Step::Idle;
    int _target = 0;
    int _visits = 0;
    int _wait = 0;
};

}  // namespace Tarvo
