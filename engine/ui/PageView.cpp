#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void PagingModel::SetPages(int p_count, float p_pageWidth) {
    _count = std::max(1, p_count);
    _width = p_pageWidth > 0 ? p_pageWidth : 1;
    _target = Clamp(_target);
}

int PagingModel::Clamp(int p_page) const {
    return std::clamp(p_page, 0, _count - 1);
}

void PagingModel::GoTo(int p_page) {
    if (p_page < 0 || p_page >= _count) return;
    _target = p_page;
    _offset = static_cast<float>(p_page) * _width;
    _velocity = 0;
    _dragging = false;
}

void PagingModel::Step(int p_delta) {
    if (_dragging) return;
    _target = Clamp(_target + p_delta);
}

void PagingModel::BeginDrag() {
    _dragging = true;
    _dragFrom = CurrentPage();
    _velocity = 0;
}

void PagingModel::Drag(float p_delta, float p_dt) {
    if (!_dragging) return;
    float move = -p_delta;
    const float end = static_cast<float>(_count - 1) * _width;
    // Past either end the content lags behind the finger, so the edge is felt.
    if ((_offset <= 0 && move < 0) || (_offset >= end && move > 0)) move *= kEdgeResistance;
    _offset += move;
    if (p_dt > 0) {
        // Smoothed, so one jittery frame does not decide the flick; a finger held still decays it.
        const float instant = move / p_dt;
        _velocity = 0.6f * instant + 0.4f * _velocity;
    }
}

void PagingModel::EndDrag() {
    if (!_dragging) return;
    _dragging = false;
    const float projected = _offset + _velocity * kProjection;
    int page = Clamp(static_cast<int>(std::lround(projected / _width)));
    // A quick flick always turns at least one page its way, even a short one.
    const float speed = _velocity / _width;
    if (speed > kFlickSpeed) page = std::max(page, Clamp(_dragFrom + 1));
    if (speed < -kFlickSpeed) page = std::min(page, Clamp(_dragFrom - 1));
    _target = page;
    // Keep the speed that carries towards the page below what the spring would carry past it.
    const float x0 = _offset - static_cast<float>(_target) * _width;
    if (_velocity * x0 < 0 && std::fabs(_velocity) > kSpring * std::fabs(x0)) _velocity = -kSpring * x0;
}

void PagingModel::Advance(float p_dt) {
    if (_dragging || p_dt <= 0) return;
    // The exact critically damped spring: stable for any frame time, no overshoot.
    const float goal = static_cast<float>(_target) * _width;
    const float x0 = _offset - goal;
    const float v0 = _velocity;
    const float w = kSpring;
    const float e = std::exp(-w * p_dt);
    const float c = v0 + w * x0;
    _offset = goal + (x0 + c * p_dt) * e;
    _velocity = (v0 - w * c * p_dt) * e;
    if (std::fabs(_offset - goal) < 0.001f * _width && std::fabs(_velocity) < 0.01f * _width) {
        _offset = goal;
        _velocity = 0;
    }
}

int PagingModel::CurrentPage() const {
    return Clamp(static_cast<int>(std::lround(_offset / _width)));
}

bool PagingModel::Settled() const {
    return !_dragging && _velocity == 0 && _offset == static_cast<float>(_target) * _width;
}

// --- the view ---

void UIPageView::Awake() {
    _button = GetComponent<UIButton>();
    if (!_button) _button = &gameObject().AddComponent<UIButton>();
    _button->m_horizontalKeys = true;
    _button->m_pressedScale = 1;  // the carousel slides; it does not squash
    Refresh();
}

void UIPageView::AddPage(GameObject& p_holder) {
    if (UIRect* content = m_content.Get()) p_holder.transform().SetParent(&content->transform(), false);
}

void UIPageView::Refresh() {
    UIRect* content = m_content.Get();
    if (!content) return;
    const auto& pages = content->transform().Children();
    for (size_t i = 0; i < pages.size(); ++i)
        if (auto* rect = pages[i]->gameObject().GetComponent<UIRect>())
            rect->m_anchoredPosition = {static_cast<float>(i) * m_pageWidth, 0};
    const int current = _model.CurrentPage();
    _model.SetPages(static_cast<int>(pages.size()), m_pageWidth);
    _model.GoTo(std::min(current, _model.PageCount() - 1));
    Apply();
}

void UIPageView::GoToPage(int p_page) {
    _model.GoTo(p_page);
    Apply();
}

float UIPageView::PositionOfPage(int p_page) const {
    return -static_cast<float>(p_page) * m_pageWidth;
}

void UIPageView::Apply() {
    if (UIRect* content = m_content.Get()) content->m_anchoredPosition.x = -_model.Offset();
}

float UIPageView::ReferenceScale() const {
    for (Transform* t = &transform(); t; t = t->Parent())
        if (auto* canvas = t->gameObject().GetComponent<UICanvas>()) {
            int w = 1080, h = 1920;
            if (UIEventSystem* events = UIEventSystem::Current()) events->ScreenSize(w, h);
            return canvas->ScaleFor(w, h);
        }
    return 1;
}

void UIPageView::OnDisable() {
    if (_model.Dragging()) _model.EndDrag();
    _pressed = false;
}

void UIPageView::Update() {
    const float dt = Time::UnscaledDeltaTime();
    UIButton* button = _button.Get();
    int screenH = 1920, screenW = 1080;
    if (UIEventSystem* events = UIEventSystem::Current()) events->ScreenSize(screenW, screenH);

    // A press that lands on the carousel drags it, wherever it then goes.
    if (Input::PointerPressedThisFrame() && button && button->Usable() &&
        UIHitTest(gameObject().world(), PointerToUI(Input::PressPosition(), screenH)) == button) {
        _pressed = true;
        _moved = 0;
        _lastX = Input::PressPosition().x;
        _model.BeginDrag();
    }
    if (_pressed) {
        const float x = Input::PointerPosition().x;
        const float scale = ReferenceScale();
        _moved += std::fabs(x - _lastX);
        // The lifting frame brings no motion of its own: it must not damp the flick.
        if (Input::PointerDown() || x != _lastX) _model.Drag((x - _lastX) / scale, dt);
        _lastX = x;
        if (!Input::PointerDown()) {
            _pressed = false;
            _model.EndDrag();
            // A tap on a side page brings that page to the centre.
            if (_moved < 12 * scale && m_onTap) {
                const Vec2 at = PointerToUI(Input::PointerPosition(), screenH);
                const UIRectPx& r = GetComponent<UIRect>()->ScreenRect();
                const float fromCentre = (at.x - (r.x + r.width * 0.5f)) / (m_pageWidth * scale);
                m_onTap(static_cast<int>(std::lround(fromCentre)));
            }
        }
    }

    // Keys and the gamepad page while the carousel has the focus.
    if (button && button->Focused() && !_model.Dragging() && !Input::TextInputActive()) {
        auto key = [](Key k) { return Input::KeyPressedThisFrame(k); };
        auto pad = [](GamepadButton b) { return Input::GamepadButtonPressedThisFrame(b); };
        int step = 0;
        if (key(Key::Left) || key(Key::A) || pad(GamepadButton::DpadLeft)) step = -1;
        if (key(Key::Right) || key(Key::D) || pad(GamepadButton::DpadRight)) step = 1;
        const float stickX = Input::GamepadStick().x;
        const bool stickOut = std::fabs(stickX) > 0.6f;
        if (stickOut && !_stickHeld) step = stickX > 0 ? 1 : -1;
        _stickHeld = stickOut;
        if (step != 0) _model.Step(step);
    }
    _model.Advance(dt);
    Apply();
}

}  // namespace engine
