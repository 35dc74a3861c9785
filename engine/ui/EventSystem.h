// Routes pointer, keyboard and gamepad input to the UI, one per scene (it dies with the scene).
//
// Each frame, before anything reads the interface, it lays the rects out for the current screen
// (the reported size, or the canvases' reference screen when there is none, as headless runs have)
// and then:
//   pointer  a press lands on the topmost target under it (UIHitTest); a button held shows pressed
//            while the pointer stays on it, and clicks when released over it
//   keys     arrows / WASD / d-pad / stick move the focus to the nearest usable button that way;
//            Enter / Space / A click the focused one (with nothing focused, the default one);
//            Esc / B click the topmost cancel button
// A usable button is one that is active, interactable and the topmost target at its own centre, so
// focus never reaches a button hidden under a popup.
#pragma once

#include <vector>

#include "engine/ui/Widgets.h"

namespace engine {

class UIEventSystem : public Component {
public:
    static UIEventSystem* Current() { return s_current.Get(); }

    [[nodiscard]] UIButton* FocusedButton() const { return _focus.Get(); }
    void SetFocus(UIButton* p_button);

    // Every usable button, in draw order.
    void UsableButtons(std::vector<UIButton*>& p_out) const;

    // Lays out and handles this frame's input; Update calls it.
    void Process();
    // The screen the layout uses: the reported one, else the canvases' reference screen.
    void ScreenSize(int& p_w, int& p_h) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void MoveFocus(Vec2 p_direction);

    std::vector<UICanvas*> _canvases;  // scratch of the layout pass

    static inline Ref<UIEventSystem> s_current;
    Ref<Component> _pressTarget;
    Ref<UIButton> _focus;
    std::vector<Component*> _targets;  // this frame's pointer targets, in draw order
    bool _stickHeld = false;
};

// The topmost widget that takes the pointer at a screen point (pixels, y down, from the last
// layout): a UIButton or a UIRaycastTarget on an active object under interactable groups, drawn
// last among those whose rect holds the point. Null when none does.
[[nodiscard]] Component* UIHitTest(World& p_world, Vec2 p_screenPx);

// The screen point (pixels, y down) of engine::Input's pointer position (y up).
[[nodiscard]] Vec2 PointerToUI(Vec2 p_pointer, int p_screenH);

}  // namespace engine
