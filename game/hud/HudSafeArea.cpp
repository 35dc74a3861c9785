#include "game/hud/HudSafeArea.h"

#include "engine/device/Device.h"

namespace Tarvo {

using engine::UIRect;
namespace {
// Screen size for layout maths: the reported one, else the canvas' reference screen (headless).
void ScreenSize(const engine::UICanvas& p_canvas, int& p_w, int& p_h) {
    p_w = engine::Device::ScreenWidth();
    p_h = engine::Device::ScreenHeight();
    if (p_w <= 0 || p_h <= 0) {
        p_w = static_cast<int>(p_canvas.m_referenceResolution.x);
        p_h = static_cast<int>(p_canvas.m_referenceResolution.y);
    }
}
}  // namespace

void HudSafeArea::Awake() {
    _rect = GetComponent<UIRect>();
    for (engine::Transform* t = &transform(); t && !_canvas; t = t->Parent())
        _canvas = t->gameObject().GetComponent<engine::UICanvas>();
}

void HudSafeArea::LateUpdate() {
    UIRect* rect = _rect.Get();
    engine::UICanvas* canvas = _canvas.Get();
    if (!rect || !canvas) return;
    float inset = 0;
    if (engine::Device::ScreenWidth() > 0 && engine::Device::ScreenHeight() > 0) {
        int w, h;
        ScreenSize(*canvas, w, h);
        engine::ScreenRect safe = engine::Device::SafeArea();
        // The safe area counts y up from the bottom: what it leaves above it is the top inset.
        float topPx = static_cast<float>(h) - (safe.y + safe.height);
        if (topPx > 0) inset = topPx / canvas->ScaleFor(w, h);
    }
    rect->m_anchoredPosition.y = m_top + inset;
}

}  // namespace Tarvo
