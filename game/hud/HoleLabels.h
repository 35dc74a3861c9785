// The points of each find ("+1", "+3") over its hole: shown as the dog comes up with it, rising a
// little and fading out. One pooled label per hole on screen, laid out like the name tags (the
// hole's point projected by the main camera onto the canvas).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class HoleDisplay;

class HoleLabels : public engine::Component {
public:
    static constexpr double kShowSeconds = 2.2;  // a label lives this long after the dig
    static constexpr float kPixelsPerSize = 5;   // the hole's label size (12 or 20) in reference px

    // Where the labels are made; the component's own object when unset.
    engine::Ref<engine::GameObject> m_parent;

    // The label shown over each hole this frame (tests).
    [[nodiscard]] const std::vector<engine::Ref<engine::UILabel>>& Labels() const { return _labels; }

protected:
    void LateUpdate() override;

private:
    engine::UILabel& LabelAt(size_t p_index);

    std::vector<engine::Ref<engine::UILabel>> _labels;
    std::vector<engine::Ref<HoleDisplay>> _holes;
    int _searchCooldown = 0;
};

}  // namespace Tarvo
