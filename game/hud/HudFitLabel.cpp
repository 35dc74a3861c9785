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
    // Widths scale with the size nearly in proportion; glyph metrics round per size, so the guess is
    // measured again and nudged down until it really fits (two steps at most in practice).
    float size = _maxSize;
    for (int step = 0; step < 4 && m_width > 0; ++step) {
        float width = engine::LayoutText(_fitted, size, 0, label->m_align, engine::FontSet::Default(),
                                         engine::GlyphAtlas::Default(), _quads)
                          .width;
        if (width <= m_width) break;
        size *= m_width / width * (step == 0 ? 1.0f : 0.99f);
        if (size < m_minSize) break;  // wraps at the floor instead
    }
    label->m_wrap = size < m_minSize;
    label->m_fontSize = label->m_wrap ? m_minSize : size;
}

}  // namespace Tarvo
