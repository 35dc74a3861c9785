/*
 * Rasterises shapes into a float colour array and copies the result into a texture. Paint derives
 * a texel's coverage from a signed distance and Fill from a count of inside samples; both pass
 * touched texels to Over, which blends them into the array. Calls stack in order, so a later shape
 * covers an earlier one, and ToTexture takes whatever has been drawn so far.
 */
#include "game/presentation/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {

using engine::Color;

ArtCanvas::ArtCanvas(int p_w, int p_h)
    : _w(p_w), _h(p_h), _px(static_cast<size_t>(p_w * p_h), Color{1, 1, 1, 0}) {}

void ArtCanvas::Paint(const Sdf& p_sdf, Color p_color) {
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            float d = p_sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Measured at the texel's centre: a distance of -0.5 or less covers it fully, 0 covers
            // half, 0.5 or more nothing.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) Over(x, y, p_color, cover);
        }
}

void ArtCanvas::Fill(const Inside& p_inside, Color p_color, float p_x0, float p_y0, float p_x1, float p_y1) {
    // The default bounds of 1e9 still fit an int, so the cast is valid before the canvas limits
    // apply.
    int xa = std::max(0, static_cast<int>(std::floor(p_x0))),
        xb = std::min(_w, static_cast<int>(std::ceil(p_x1)) + 1);
    int ya = std::max(0, static_cast<int>(std::floor(p_y0))),
        yb = std::min(_h, static_cast<int>(std::ceil(p_y1)) + 1);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 along each axis; 4 hits of 16 give a
            // coverage of 0.25.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += p_inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
            if (hits) Over(x, y, p_color, static_cast<float>(hits) / 16.0f);
        }
}

void ArtCanvas::Ellipse(float p_cx, float p_cy, float p_rx, float p_ry, Color p_color) {
    Fill(
        [=](float x, float y) {
            // A zero radius divides to infinity or NaN, which fails the test, so nothing is drawn.
            float dx = (x - p_cx) / p_rx, dy = (y - p_cy) / p_ry;
            return dx * dx + dy * dy <= 1.0f;
        },
        p_color, p_cx - std::fabs(p_rx) - 1, p_cy - std::fabs(p_ry) - 1, p_cx + std::fabs(p_rx) + 1,
        p_cy + std::fabs(p_ry) + 1);
}

std::shared_ptr<engine::Texture> ArtCanvas::ToTexture(bool p_repeat) const {
    auto tex = std::make_shared<engine::Texture>(_w, _h, Color{1, 1, 1, 0});
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) tex->SetPixel(x, y, _px[static_cast<size_t>(y * _w + x)]);
    tex->m_repeat = p_repeat;
    tex->m_mipmaps = false;
    tex->MarkChanged();
    return tex;
}

void ArtCanvas::Over(int p_x, int p_y, Color p_c, float p_coverage) {
    Color& d = _px[static_cast<size_t>(p_y * _w + p_x)];
    float a = p_c.a * p_coverage;
    // Colours are not premultiplied, hence the division in mix: alpha 0.5 over 0.5 gives 0.75, and
    // the new colour weighs 0.5 / 0.75, two thirds.
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
    d = {mix(p_c.r, d.r), mix(p_c.g, d.g), mix(p_c.b, d.b), outA};
}

}  // namespace Tarvo
