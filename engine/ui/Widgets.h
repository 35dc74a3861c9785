// Interactive widgets over the retained UI: buttons, progress bars and invisible touch catchers.
// Pointer, keyboard and gamepad reach them through the UIEventSystem (EventSystem.h), which decides
// what is pressed, focused or clicked; the widgets only show their state.
//
// A button's look per state: pressed squashes its rect to m_pressedScale and darkens the face;
// disabled greys the face and ignores every input; focused shows m_focusMark (a ring) when set.
#pragma once

#include <functional>

#include "engine/ui/UI.h"

namespace engine {

class UIButton : public Component {
public:
    enum class State { Normal, Focused, Pressed, Disabled };

    bool m_interactable = true;
    std::function<void()> m_onClick;
    // Run when a press is released over the button while it is not interactable: the place to say
    // why it is greyed (a greyed button never runs m_onClick).
    std::function<void()> m_onRefusedClick;
    Ref<UIImage> m_face;             // tinted per state; optional
    Ref<GameObject> m_focusMark;     // shown while focused; optional
    Color m_color = Color::White();  // the face's colour at rest
    float m_pressedScale = 0.92f;
    // The screen's main action: keyboard and gamepad focus it first.
    bool m_defaultFocus = false;
    // Esc and the gamepad's B press it ("back", "close").
    bool m_cancel = false;
    // While focused, left and right (arrows, A/D, d-pad, stick) stay with the widget (a carousel
    // pages with them) instead of moving the focus.
    bool m_horizontalKeys = false;

    // Runs m_onClick when the button can be used (interactable, active, enabled), and the process
    // wide click feedback (sound, haptics). Returns whether it ran.
    bool Click();
    [[nodiscard]] bool Usable() const;
    [[nodiscard]] State CurrentState() const;
    [[nodiscard]] bool Pressed() const { return _pressed; }
    [[nodiscard]] bool Focused() const { return _focused; }

    // Feedback every click gives (the game plays its click sound here).
    static void SetClickFeedback(std::function<void(const UIButton&)> p_feedback);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    friend class UIEventSystem;
    void ApplyLook(float p_dt);
    Ref<UIRect> _rect;
    float _baseScale = 1;
    float _squash = 1;  // animated towards m_pressedScale while pressed
    bool _pressed = false;
    bool _focused = false;
};

// Fills a child rect from the left: m_fill's right anchor follows m_value in 0..1.
class UIProgressBar : public Component {
public:
    Ref<UIRect> m_fill;
    void SetValue(float p_value);
    [[nodiscard]] float Value() const { return _value; }

private:
    float _value = 0;
};

// Draws nothing but takes the pointer over its rect, so what lies below gets no touch.
class UIRaycastTarget : public Component {};

}  // namespace engine
