#include "game/hud/KeepOffTag.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Tarvo {

float KeepOffTag::Covered(const engine::UIRectPx& p_sign, const engine::UIRectPx& p_tag) {
    const float w = std::min(p_sign.x + p_sign.width, p_tag.x + p_tag.width) - std::max(p_sign.x, p_tag.x);
    const float h = std::min(p_sign.y + p_sign.height, p_tag.y + p_tag.height) - std::max(p_sign.y, p_tag.y);
    return w > 0 && h > 0 ? w * h : 0;
}

void KeepOffTag::OnEnable() {
    // Looked up once per showing: the tag is built with the match's HUD, after the menus.
    engine::GameObject* tag = gameObject().world().Find("NameTag0");
    _tag = tag ? tag->GetComponent<engine::UIRect>() : nullptr;
    if (engine::UIRect* sign = m_sign.Get()) sign->m_anchorMin.y = sign->m_anchorMax.y = m_heights[0];
}

void KeepOffTag::LateUpdate() {
    engine::UIRect* sign = m_sign.Get();
    const engine::UIRect* tag = _tag.Get();
    if (!sign || !tag || !tag->IsActiveAndEnabled()) return;
    const engine::Transform* up = sign->transform().Parent();
    const engine::UIRect* parent = up ? up->gameObject().GetComponent<engine::UIRect>() : nullptr;
    if (!parent) return;
    // The tag's crown stands above its rect.
    engine::UIRectPx around = tag->ScreenRect();
    around.y -= around.height;
    around.height *= 2;
    const engine::UIRectPx now = sign->ScreenRect();
    if (now.height <= 0) return;
    const float at = sign->m_anchorMin.y, span = parent->ScreenRect().height;
    auto coverAt = [&](float p_height) {
        engine::UIRectPx moved = now;
        moved.y += (p_height - at) * span;
        return Covered(moved, around);
    };
    // Home when home is clear; else where it is while that is clear; else the first clear place,
    // or the one that covers least.
    float best = m_heights[0];
    if (coverAt(best) > 0 && coverAt(at) <= 0) best = at;
    float bestCover = coverAt(best);
    for (float height : m_heights) {
        if (bestCover <= 0) break;
        if (const float cover = coverAt(height); cover < bestCover) {
            best = height;
            bestCover = cover;
        }
    }
    sign->m_anchorMin.y = sign->m_anchorMax.y = best;
}

}  // namespace Tarvo
