/*
 * Drives a button's look and clicks from its state, and a progress bar's fill from its value.
 * Awake records the resting scale and face colour; ApplyLook computes the shown ones from those
 * records on each LateUpdate, so tints and squashes do not accumulate.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
std::function<void(const UIButton&)>& Feedback() {
    static std::function<void(const UIButton&)> feedback;
    return feedback;
}
}  // namespace

void UIButton::SetClickFeedback(std::function<void(const UIButton&)> p_feedback) {
    Feedback() = std::move(p_feedback);
}

void UIButton::Awake() {
    _rect = GetComponent<UIRect>();
    if (UIRect* rect = _rect.Get()) _baseScale = rect->m_scale;
    if (UIImage* face = m_face.Get()) m_color = face->m_color;
    ApplyLook(1);
}

bool UIButton::Usable() const {
    if (!m_interactable || !IsActiveAndEnabled()) return false;
    // Starts at the button's own object, so a blocking group there counts as well as one on any
    // ancestor.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<UIGroup>(); g && g->Enabled() && !g->m_interactable)
            return false;
    return true;
}

UIButton::State UIButton::CurrentState() const {
    if (!m_interactable) return State::Disabled;
    if (_pressed) return State::Pressed;
    if (_focused) return State::Focused;
    return State::Normal;
}

bool UIButton::Click() {
    if (!Usable()) return false;
    if (Feedback()) Feedback()(*this);
    // The handler may destroy this button (a popup closing itself): copy it first.
    std::function<void()> onClick = m_onClick;
    if (onClick) onClick();
    return true;
}

void UIButton::ApplyLook(float p_dt) {
    float target = _pressed && m_interactable ? m_pressedScale : 1.0f;
    // Covers a share of the remaining distance: 30% at p_dt = 0.01. The cap at 1 prevents
    // overshoot on long frames, and Awake's p_dt of 1 jumps straight to the target.
    _squash += (target - _squash) * std::min(1.0f, p_dt * 30.0f);
    if (std::abs(_squash - target) < 0.002f) _squash = target;
    if (UIRect* rect = _rect.Get()) rect->m_scale = _baseScale * _squash;
    if (UIImage* face = m_face.Get()) {
        Color c = m_color;
        if (!m_interactable) {
            // Colours within 0 to 1 become greys from 0.12 to 0.92, with alpha kept.
            float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            c = {grey * 0.8f + 0.12f, grey * 0.8f + 0.12f, grey * 0.8f + 0.12f, c.a};
        } else if (_pressed) {
            c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
        }
        face->m_color = c;
    }
    if (GameObject* mark = m_focusMark.Get()) {
        bool show = _focused && m_interactable;
        if (mark->ActiveSelf() != show) mark->SetActive(show);
    }
}

void UIButton::LateUpdate() {
    ApplyLook(Time::UnscaledDeltaTime());
}

void UIButton::OnDisable() {
    // A button disabled while held must not come back pressed.
    _pressed = false;
}

void UIProgressBar::SetValue(float p_value) {
    _value = std::clamp(p_value, 0.0f, 1.0f);
    if (UIRect* fill = m_fill.Get()) {
        // Only the x anchors move: 0.25 spans the parent's left quarter.
        fill->m_anchorMin = {0, fill->m_anchorMin.y};
        fill->m_anchorMax = {_value, fill->m_anchorMax.y};
    }
}

}  // namespace engine
