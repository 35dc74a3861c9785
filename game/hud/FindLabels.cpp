/*
 * Turns collect events into short-lived labels over the holes they opened. The event handler only
 * counts; LateUpdate pairs that count with holes not seen before, gives each the next label of a
 * ring, then ages, fades and places the running labels. _shown and m_labels share an index, so
 * slot i of one always describes slot i of the other.
 */
#include "game/hud/FindLabels.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/core/NotificationSystem.h"
#include "game/presentation/ReducedMotion.h"

namespace Tarvo {

void FindLabels::Describe(TreasureType p_type, std::string& p_text, engine::Color& p_color) {
    switch (p_type) {
        case TreasureType::GoldBone:
            p_text = "+3";
            p_color = engine::Color::FromHex(0xFFC83D);
            break;
        case TreasureType::Gift:
            p_text = "Gift!";
            p_color = engine::Color::FromHex(0xFF8FC8);
            break;
        default:
            p_text = "+1";
            p_color = engine::Color::White();
            break;
    }
}

// Labels start hidden; their slots start at age kSeconds, which LateUpdate treats as finished.
void FindLabels::Awake() {
    NotificationSystem::Subscribe(this);
    for (auto& ref : m_labels)
        if (engine::UILabel* label = ref.Get()) label->gameObject().SetActive(false);
}

void FindLabels::HandleEvent(const CollectEvent&) {
    // The hole appears in this same step; it is picked up at the end of the frame.
    ++_pending;
}

void FindLabels::LateUpdate() {
    if (_pending > 0) {
        std::vector<HoleDisplay*> holes;
        gameObject().world().FindComponents(holes);
        for (HoleDisplay* hole : holes) {
            // Holes outlive their labels, so those already announced are remembered and never use
            // up a later find's count.
            bool seen =
                std::any_of(_seen.begin(), _seen.end(), [&](const auto& r) { return r.Get() == hole; });
            if (seen || _pending == 0) continue;
            _seen.emplace_back(hole);
            --_pending;
            Shown& s = _shown[static_cast<size_t>(_next)];
            engine::UILabel* label = m_labels[static_cast<size_t>(_next)].Get();
            // The ring wraps at kLabels: a fifth find within 1.4 seconds takes over the first
            // label, restarting its age and text.
            _next = (_next + 1) % kLabels;
            s.at = hole->transform().Position() + engine::Vec3{0, 1.2f, 0};
            s.age = 0;
            if (label) {
                Describe(hole->GetTreasureType(), label->m_text, label->m_color);
                label->gameObject().SetActive(true);
            }
        }
        _pending = 0;  // a find whose hole never came (a test without templates) is dropped
        // Drops references to destroyed holes so the list does not grow with dead entries.
        std::erase_if(_seen, [](const auto& r) { return !r.Get(); });
    }

    // The camera is cached and looked up again only when it is gone or disabled.
    engine::Camera* camera = _camera.Get();
    if (!camera || !camera->IsActiveAndEnabled())
        _camera = camera = engine::Camera::Main(gameObject().world());
    const engine::UICanvas* canvas = nullptr;
    // The nearest canvas at or above this object is the one whose coordinates the labels use.
    for (engine::Transform* t = &transform(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::UICanvas>();
    int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    // With no usable screen size, the canvas's reference resolution stands in for it.
    if ((w <= 0 || h <= 0) && canvas) {
        w = static_cast<int>(canvas->m_referenceResolution.x);
        h = static_cast<int>(canvas->m_referenceResolution.y);
    }
    const float dt = engine::Time::DeltaTime();
    for (int i = 0; i < kLabels; ++i) {
        Shown& s = _shown[static_cast<size_t>(i)];
        engine::UILabel* label = m_labels[static_cast<size_t>(i)].Get();
        if (!label || s.age >= kSeconds) continue;
        s.age += dt;
        if (s.age >= kSeconds) {
            label->gameObject().SetActive(false);
            continue;
        }
        // k runs from 0 to 1 over the label's life. At 0.7 seconds k is 0.5, so alpha is 0.75 and
        // the climb 0.75 units; the square keeps the text strong early and drops it quickly at the
        // end.
        float k = s.age / kSeconds;
        label->m_color.a = 1 - k * k;
        // Ageing and fading come first, so a label still expires on time while there is no camera
        // or canvas.
        if (!camera || !canvas) continue;
        engine::Vec3 at = s.at + engine::Vec3{0, ReducedMotion::On() ? 0.0f : kRise * k, 0};
        engine::Vec3 screen = camera->WorldToScreenPoint(at, w, h);
        if (auto* rect = label->GetComponent<engine::UIRect>())
            rect->m_anchoredPosition =
                engine::ScreenToCanvas(*canvas, {screen.x, static_cast<float>(h) - screen.y}, w, h);
    }
}

}  // namespace Tarvo
