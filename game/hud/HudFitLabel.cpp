#include "game/hud/HudFitLabel.h"

namespace Tarvo {

using engine::UILabel;

void HudFitLabel::Start() {
    if (UILabel* label = m_label.Get()) _maxSize = label->m_fontSize;
}

void HudFitLabel::LateUpdate() {
    UILabel* label = m_label.Get();
    if (!label || label->m_text == _fitted || _maxSize <= 0) return;
    _fitted = label->m_text;
    // Widths scale with the size, so one measure at the full size gives the size that fits.
    engine::TextLayoutResult r =
        engine::LayoutText(_fitted, _maxSize, 0, label->m_align, engine::FontSet::Default(),
                           engine::GlyphAtlas::Default(), _quads);
    float size = r.width > m_width && m_width > 0 ? _maxSize * m_width / r.width : _maxSize;
    label->m_wrap = size < m_minSize;
    label->m_fontSize = label->m_wrap ? m_minSize : size;
}

}  // namespace Tarvo
