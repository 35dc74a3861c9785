// AudioClick: a button's click. On pointer down over the button: "UIBack" for a negative button,
// "UIOk" otherwise, and a light haptic tick. A button widget may call OnPointerDown itself; on
// its own the component watches the pointer over its object's UIRect.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class AudioClick : public engine::Component {
public:
    bool m_negative = false;

    void OnPointerDown();

protected:
    void Update() override;
};

}  // namespace Tarvo
