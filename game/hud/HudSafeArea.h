// Moves a top-anchored rect down by the screen's top safe-area inset, in canvas pixels.
#pragma once

#include "engine/ui/UI.h"

namespace Tarvo {

class HudSafeArea : public engine::Component {
public:
    float m_top = 0;  // authored distance from the top edge, reference pixels

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::UIRect> _rect;
    engine::Ref<engine::UICanvas> _canvas;
};

}  // namespace Tarvo
