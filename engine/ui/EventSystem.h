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
    // The pointer targets in draw order, with each one's rect and, for a button, the button.
    struct Targets {
        uint64_t stamp = 0;  // the World's StructureStamp when they were collected
        std::vector<UICanvas*> canvases;
        std::vector<std::pair<const UIGroup*, bool>> groups;  // each group met, with m_interactable
        std::vector<Component*> targets;
        std::vector<UIRect*> rects;
        std::vector<UIButton*> buttons;  // null for a plain raycast target
    };
    // The targets under p_canvases (living, in draw order), collected again only when something
    // they depend on changed since the last call.
    const Targets& CurrentTargets(const std::vector<UICanvas*>& p_canvases) const;
    void MoveFocus(Vec2 p_direction);

    std::vector<UICanvas*> _canvases;  // scratch of the layout pass
    mutable std::vector<UICanvas*> _canvasScratch;
    mutable Targets _cache;

    static inline Ref<UIEventSystem> s_current;
    Ref<Component> _pressTarget;
    Ref<UIButton> _focus;
    bool _stickHeld = false;
};

// The topmost widget that takes the pointer at a screen point (pixels, y down, from the last
// layout): a UIButton or a UIRaycastTarget on an active object under interactable groups, drawn
// last among those whose rect holds the point. Null when none does.
[[nodiscard]] Component* UIHitTest(World& p_world, Vec2 p_screenPx);

// The screen point (pixels, y down) of engine::Input's pointer position (y up).
[[nodiscard]] Vec2 PointerToUI(Vec2 p_pointer, int p_screenH);

}  // namespace engine
