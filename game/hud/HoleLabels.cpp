/*
 * Shows each recent hole's points above it, using a pool of labels that grows on demand.
 * LateUpdate refreshes its list of holes every sixth frame, but works out text, fade and position
 * every frame from each hole's own age. Pool slots are handed out afresh in list order each frame,
 * and the slots left over are hidden.
 */
#include "game/hud/HoleLabels.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "game/hud/HudArt.h"
#include "game/treasure/HoleDisplay.h"

namespace Tarvo {

// Returns the label in a slot, first creating entries up to that index. An entry is a pill object
// with the text as its child, so moving or hiding the entry takes both along.
engine::UILabel& HoleLabels::LabelAt(size_t p_index) {
    while (_labels.size() <= p_index) {
        engine::GameObject& go = engine::GameObject::Create("HoleLabel" + std::to_string(_labels.size()));
        engine::GameObject* parent = m_parent.Get();
        go.transform().SetParent(&(parent ? *parent : gameObject()).transform(), false);
        auto& rect = go.AddComponent<engine::UIRect>();
        // Both anchors sit at one corner, so the anchored position counts from there and the size
        // stays fixed at 170 by 104.
        rect.m_anchorMin = rect.m_anchorMax = {0, 0};
        rect.m_pivot = {0.5f, 0.5f};
        rect.m_sizeDelta = {170, 104};
        // A dark pill under the points, so "+1" reads on snow and sand as well as on grass.
        go.AddComponent<engine::UIImage>().m_texture = kHudPill;
        engine::GameObject& text = engine::GameObject::Create("Points");
        text.transform().SetParent(&go.transform(), false);
        text.AddComponent<engine::UIRect>().Stretch();
        auto& label = text.AddComponent<engine::UILabel>();
        _labels.emplace_back(&label);
    }
    return *_labels[p_index];
}

void HoleLabels::LateUpdate() {
    // Holes come with finds, a few a match: the scene is searched a few times a second only.
    if (--_searchCooldown <= 0) {
        // The counter starts at 0, so the first frame searches. After that a new hole can wait up
        // to five frames for its label, which then starts at the hole's true age.
        std::vector<HoleDisplay*> found;
        gameObject().world().FindComponents<HoleDisplay>(found);
        _holes.assign(found.begin(), found.end());
        _searchCooldown = 6;
    }
    engine::UICanvas* canvas = nullptr;
    for (engine::Transform* t = &transform(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::UICanvas>();
    engine::Camera* camera = engine::Camera::Main(gameObject().world());
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (canvas && (w <= 0 || h <= 0)) {  // no screen reported (headless): the reference screen
        w = static_cast<int>(canvas->m_referenceResolution.x);
        h = static_cast<int>(canvas->m_referenceResolution.y);
    }
    size_t shown = 0;
    for (const auto& ref : _holes) {
        HoleDisplay* hole = ref.Get();
        if (!hole || !canvas || !camera || !hole->gameObject().ActiveInHierarchy()) continue;
        const double age = hole->Age();
        // A negative age, like one past kShowSeconds, means there is nothing to show.
        if (age < 0 || age > kShowSeconds) continue;
        const float t = static_cast<float>(age / kShowSeconds);
        // A slot does not belong to a hole: when an earlier label expires, the later ones move
        // down a slot. Text, size, colours and position must therefore all be written again each
        // frame.
        engine::UILabel& label = LabelAt(shown++);
        engine::GameObject& entry = label.transform().Parent()->gameObject();
        entry.SetActive(true);
        const bool gold = hole->Label() == "+3";
        label.m_text = hole->Label();
        // Sizes 12 and 20 become 60 and 100 reference pixels.
        label.m_fontSize = static_cast<float>(hole->LabelSize()) * kPixelsPerSize;
        // Fades over the last third of its time.
        const float alpha = std::clamp((1.0f - t) * 3.0f, 0.0f, 1.0f);
        // Text, shadow and pill share the same alpha so they vanish together. At t 0.5 it is
        // clamped to 1; at t 0.9 it is 0.3.
        label.m_color = (gold ? engine::Color::FromHex(0xFFD54A) : engine::Color::White()).WithAlpha(alpha);
        label.m_shadowColor = engine::Color{0, 0, 0, 0.85f * alpha};
        if (auto* pill = entry.GetComponent<engine::UIImage>())
            pill->m_color = {0.08f, 0.06f, 0.05f, 0.75f * alpha};
        // The point climbs from 1.4 to 2.6 units above the hole.
        const engine::Vec3 over = hole->transform().Position() + engine::Vec3{0, 1.4f + 1.2f * t, 0};
        const engine::Vec3 screen = camera->WorldToScreenPoint(over, w, h);
        entry.GetComponent<engine::UIRect>()->m_anchoredPosition =
            engine::ScreenToCanvas(*canvas, {screen.x, static_cast<float>(h) - screen.y}, w, h);
    }
    // Hides the slots no hole claimed this frame; the entries stay in the pool for reuse.
    for (size_t i = shown; i < _labels.size(); ++i)
        if (engine::UILabel* label = _labels[i].Get()) {
            engine::GameObject& entry = label->transform().Parent()->gameObject();
            if (entry.ActiveSelf()) entry.SetActive(false);
        }
}

}  // namespace Tarvo
