// A float canvas for the procedural interface art, packed into an engine::Texture at the end.
// Texel coordinates have y up (row 0 at the bottom), as textures store them. Shapes are laid over
// what is there ("over" compositing), anti-aliased either from a signed distance (one texel of
// ramp) or by 4 x 4 samples of an inside test.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Resources.h"

namespace Tarvo {

class ArtCanvas {
public:
    using Sdf = std::function<float(float, float)>;  // signed distance in texels, negative inside
    using Inside = std::function<bool(float, float)>;

    ArtCanvas(int p_w, int p_h);

    void Paint(const Sdf& p_sdf, engine::Color p_color);
    // Only the texels of the given bounds (the whole canvas by default) are sampled.
    void Fill(const Inside& p_inside, engine::Color p_color, float p_x0 = -1e9f, float p_y0 = -1e9f,
              float p_x1 = 1e9f, float p_y1 = 1e9f);
    void Ellipse(float p_cx, float p_cy, float p_rx, float p_ry, engine::Color p_color);
    void Circle(float p_cx, float p_cy, float p_r, engine::Color p_color) {
        Ellipse(p_cx, p_cy, p_r, p_r, p_color);
    }

    // Interface art is drawn at about its own size: no mip levels.
    [[nodiscard]] std::shared_ptr<engine::Texture> ToTexture(bool p_repeat = false) const;

    [[nodiscard]] int Width() const { return _w; }
    [[nodiscard]] int Height() const { return _h; }

private:
    void Over(int p_x, int p_y, engine::Color p_c, float p_coverage);

    int _w, _h;
    std::vector<engine::Color> _px;
};

}  // namespace Tarvo
