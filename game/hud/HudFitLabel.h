// Shrinks a one-line label's font, from its authored size down, until its text fits m_width
// reference pixels. With a floor (m_minSize) a text that would need a smaller font keeps the floor
// and wraps onto more lines instead, so long translations stay readable. Measured again only when
// the text changes.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UI.h"

namespace Tarvo {

class HudFitLabel : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_label;
    float m_width = 0;    // reference pixels
    float m_minSize = 0;  // reference pixels; 0: shrink as far as needed, never wrap

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float _maxSize = 0;
    std::string _fitted;
    std::vector<engine::GlyphQuad> _quads;
};

}  // namespace Tarvo
