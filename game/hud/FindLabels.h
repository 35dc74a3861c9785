// What each dig turned up, written over the hole as it opens: "+1" for a bone, "+3" in gold for a
// golden bone, "Gift!" for a gift box. The label rises a little and fades, so a find reads as well
// with the sound off (with reduced motion it only fades). A few labels are pooled under the HUD.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/core/Events.h"
#include "game/treasure/HoleDisplay.h"

namespace Tarvo {

class FindLabels : public engine::Component {
public:
    static constexpr int kLabels = 4;
    static constexpr float kSeconds = 1.4f;  // a label's life
    static constexpr float kRise = 1.5f;     // world units it climbs over its life

    std::array<engine::Ref<engine::UILabel>, kLabels> m_labels;

    void HandleEvent(const CollectEvent& p_event);
    // The label a find shows: its text and colour.
    static void Describe(TreasureType p_type, std::string& p_text, engine::Color& p_color);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Shown {
        engine::Vec3 at;
        float age = kSeconds;  // done
    };
    std::array<Shown, kLabels> _shown{};
    int _next = 0;
    int _pending = 0;  // finds whose hole has not been seen yet
    std::vector<engine::Ref<HoleDisplay>> _seen;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace Tarvo
