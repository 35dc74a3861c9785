#include "game/hud/KeepOffTag.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Layout.h"

namespace Tarvo {

namespace {
engine::UILayoutRoot* RootOf(engine::Transform* p_t) {
    for (; p_t; p_t = p_t->Parent())
        if (auto* root = p_t->gameObject().GetComponent<engine::UILayoutRoot>()) return root;
    return nullptr;
}
}  // namespace

float KeepOffTag::Covered(const engine::UIRectPx& p_sign, const engine::UIRectPx& p_tag) {
    const float w = std::min(p_sign.x + p_sign.width, p_tag.x + p_tag.width) - std::max(p_sign.x, p_tag.x);
    const float h = std::min(p_sign.y + p_sign.height, p_tag.y + p_tag.height) - std::max(p_sign.y, p_tag.y);
    return w > 0 && h > 0 ? w * h : 0;
}

engine::Vec2 KeepOffTag::Anchor() const {
    const engine::UIRect* sign = m_sign.Get();
    if (!sign) return {};
    if (const auto* box = sign->GetComponent<engine::UILayout>()) return box->m_anchor;
    return {sign->m_anchorMin.x, sign->m_anchorMin.y};
}

void KeepOffTag::MoveTo(engine::Vec2 p_anchor) {
    engine::UIRect* sign = m_sign.Get();
    if (!sign) return;
    if (auto* box = sign->GetComponent<engine::UILayout>()) {
        if (box->m_anchor == p_anchor) return;
        box->m_anchor = p_anchor;
        // Its rect shows the move once the layout and then the UI have run again.
        _settling = 2;
        if (engine::UILayoutRoot* root = RootOf(&sign->transform())) root->SetDirty();
        return;
    }
    sign->m_anchorMin = sign->m_anchorMax = p_anchor;
}

void KeepOffTag::OnEnable() {
    // Looked up once per showing: the tag is built with the match's HUD, after the menus.
    engine::GameObject* tag = gameObject().world().Find("NameTag0");
    _tag = tag ? tag->GetComponent<engine::UIRect>() : nullptr;
    if (!_homeKnown) _homeX = Anchor().x;
    _homeKnown = true;
    MoveTo({_homeX, m_heights[0]});
}

void KeepOffTag::LateUpdate() {
    engine::UIRect* sign = m_sign.Get();
    const engine::UIRect* tag = _tag.Get();
    if (!sign || !tag || !tag->IsActiveAndEnabled()) return;
    if (_settling > 0) {
        --_settling;
        return;
    }
    const engine::Transform* up = sign->transform().Parent();
    const engine::UIRect* parent = up ? up->gameObject().GetComponent<engine::UIRect>() : nullptr;
    if (!parent) return;
    // The tag's crown stands above its rect.
    engine::UIRectPx around = tag->ScreenRect();
    around.y -= around.height;
    around.height *= 2;
    const engine::UIRectPx now = sign->ScreenRect();
    if (now.height <= 0) return;
    // How far a whole step of the anchor moves the sign: a rect's anchors move it by its parent's
    // size; a laid-out box's anchor by the room its frame leaves around it.
    const engine::UIRectPx frame = parent->ScreenRect();
    const bool laid = sign->GetComponent<engine::UILayout>() != nullptr;
    const engine::Vec2 span{laid ? frame.width - now.width : frame.width,
                            laid ? frame.height - now.height : frame.height};
    const engine::Vec2 at = Anchor();
    auto coverAt = [&](engine::Vec2 p_spot) {
        engine::UIRectPx moved = now;
        moved.x += (p_spot.x - at.x) * span.x;
        moved.y += (p_spot.y - at.y) * span.y;
        return Covered(moved, around);
    };
    std::array<engine::Vec2, 5> spots{};
    for (size_t i = 0; i < m_heights.size(); ++i) spots[i] = {_homeX, m_heights[i]};
    for (size_t i = 0; i < m_sides.size(); ++i) spots[m_heights.size() + i] = {m_sides[i], m_heights[0]};
    // Home when home is clear; else where it is while that is clear; else the first clear spot,
    // or the one that covers least.
    engine::Vec2 best = spots[0];
    if (coverAt(best) > 0 && coverAt(at) <= 0) best = at;
    float bestCover = coverAt(best);
    for (engine::Vec2 spot : spots) {
        if (bestCover <= 0) break;
        if (const float cover = coverAt(spot); cover < bestCover) {
            best = spot;
            bestCover = cover;
        }
    }
    MoveTo(best);
}

}  // namespace Tarvo
