/*
 * Insets a panel by the screen's unsafe margins, which it reads in pixels and scales by the
 * canvas' reference aspect. The result goes into the panel's UIRect and is kept for Insets.
 */
#include "game/presentation/SafeArea.h"

#include <algorithm>

#include "engine/device/Device.h"

namespace Tarvo {

void SafeArea::Apply() {
    engine::UIRect* rect = GetComponent<engine::UIRect>();
    const engine::UICanvas* canvas = nullptr;
    for (engine::Transform* t = transform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::UICanvas>();
    if (!rect || !canvas) return;
    const float rx = canvas->m_referenceResolution.x, ry = canvas->m_referenceResolution.y;
    if (rx <= 0 || ry <= 0) return;
    // For a 1080 x 1920 reference this is 0.5625, so a top margin of 100 pixels gives 56.25 - 32 =
    // 24.25 units.
    const float ratio = std::min(rx, ry) / std::max(rx, ry);
    const float W = static_cast<float>(engine::Device::ScreenWidth());
    const float H = static_cast<float>(engine::Device::ScreenHeight());
    if (W <= 0 || H <= 0) return;  // no screen yet (headless): nothing is unsafe
    const engine::ScreenRect safe = engine::Device::SafeArea();
    const float left = safe.x * ratio;
    const float right = ratio * (W - safe.width - safe.x);
    const float top = std::max(0.0f, ratio * (H - safe.height - safe.y) - 32);
    // Stretched over the parent, y down: insets become a smaller size and a shifted centre.
    rect->m_anchorMin = {0, 0};
    rect->m_anchorMax = {1, 1};
    rect->m_pivot = {0.5f, 0.5f};
    // With left 10 and right 30 the panel becomes 40 narrower and its centre moves by -10, which
    // puts each edge at its own inset.
    rect->m_sizeDelta = {-(left + right), -top};
    rect->m_anchoredPosition = {(left - right) * 0.5f, top * 0.5f};
    _insets = {left, right, top};
}

}  // namespace Tarvo
