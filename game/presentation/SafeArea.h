// Fits a stretched panel inside the screen's safe area, once before the first frame: pulled in from
// the left and right by the unsafe margins and from the top by the top margin less 32 interface
// units, all scaled by the canvas' reference aspect (min / max of its reference resolution); the
// bottom edge stays. Without a canvas above, or with a reference resolution that has a zero side,
// it leaves the panel as it is.
#pragma once

#include "engine/ui/UI.h"

namespace Tarvo {

class SafeArea : public engine::Component {
public:
    // The insets last applied, interface units: left, right, top.
    [[nodiscard]] engine::Vec3 Insets() const { return _insets; }
    void Apply();

protected:
    void Start() override { Apply(); }

private:
    engine::Vec3 _insets;
};

}  // namespace Tarvo
