#include "engine/ui/QuadSplit.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/ui/UI.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Float slack, in texels, between the ranges worked out here and the rasteriser's own uv at a
// pixel centre: a pixel this close to a boundary keeps being drawn the way it always was.
constexpr float kSlack = 1.0f / 64;

struct Range {
    float lo, hi;  // along the quad, 0 at (x0, y0) and 1 at (x1, y1); empty when lo >= hi
};

// The part of the quad, along one axis, whose samples fall within [p_sLo, p_sHi] (texels).
Range Along(float p_u0, float p_u1, int p_size, float p_sLo, float p_sHi) {
    const float s0 = p_u0 * static_cast<float>(p_size), s1 = p_u1 * static_cast<float>(p_size);
    if (s0 == s1) return s0 >= p_sLo && s0 <= p_sHi ? Range{0, 1} : Range{1, 0};
    float a = (p_sLo - s0) / (s1 - s0), b = (p_sHi - s0) / (s1 - s0);
    if (a > b) std::swap(a, b);
    return {std::max(0.0f, a), std::min(1.0f, b)};
}

// Along one axis: the samples whose footprint holds a texel of [c0, c1) (the rest see only
// transparent texels), and those whose footprint lies wholly in [a, b). A bilinear sample at s
// reads texels floor(s - 0.5) and the next; nearest reads floor(s), which the same bounds cover.
void AxisRanges(float p_u0, float p_u1, int p_size, bool p_clamp, int p_c0, int p_c1, int p_a, int p_b,
                Range& p_keep, Range& p_solid) {
    float keepLo = static_cast<float>(p_c0) - 0.5f - kSlack,
          keepHi = static_cast<float>(p_c1) + 0.5f + kSlack;
    // Past an edge a clamped texture repeats its edge texel; a repeating one wraps to the far side.
    if (p_clamp) {
        if (p_c0 == 0) keepLo = -kInf;
        if (p_c1 == p_size) keepHi = kInf;
    } else if (p_c0 == 0 || p_c1 == p_size) {
        keepLo = -kInf;
        keepHi = kInf;
    }
    p_keep = Along(p_u0, p_u1, p_size, keepLo, keepHi);
    float solidLo = static_cast<float>(p_a) + 0.5f + kSlack,
          solidHi = static_cast<float>(p_b) - 0.5f - kSlack;
    if (p_clamp && p_a == 0) solidLo = -kInf;
    if (p_clamp && p_b == p_size) solidHi = kInf;
    p_solid = p_a < p_b ? Along(p_u0, p_u1, p_size, solidLo, solidHi) : Range{1, 0};
    p_solid.lo = std::max(p_solid.lo, p_keep.lo);
    p_solid.hi = std::min(p_solid.hi, p_keep.hi);
}

float EdgeLerp(float p_a, float p_b, float p_t) {
    // The ends exactly, so pieces meet the quad's own edges and each other without a seam.
    if (p_t <= 0) return p_a;
    if (p_t >= 1) return p_b;
    return p_a + (p_b - p_a) * p_t;
}

bool Same(const uint8_t* p_a, const uint8_t* p_b) {
    return std::memcmp(p_a, p_b, 4) == 0;
}

}  // namespace

TextureShape ScanTextureShape(const Texture& texture) {
    TextureShape shape;
    const int w = texture.Width(), h = texture.Height();
    const std::vector<uint8_t>& px = texture.Pixels();
    if (texture.m_mipmaps || w <= 0 || h <= 0 || px.size() != static_cast<size_t>(w) * h * 4) return shape;
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    shape.known = true;
    shape.clamp = !texture.m_repeat;
    shape.width = w;
    shape.height = h;
    shape.x0 = w;
    shape.y0 = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)[3] != 0) {
                shape.x0 = std::min(shape.x0, x);
                shape.x1 = std::max(shape.x1, x + 1);
                shape.y0 = std::min(shape.y0, y);
                shape.y1 = std::max(shape.y1, y + 1);
            }
    if (shape.x1 == 0) {
        shape.x0 = shape.y0 = 0;
        return shape;
    }
    // Grow a rectangle of the centre texel's value one row or column at a time.
    const uint8_t* v = at(w / 2, h / 2);
    if (v[3] == 0) return shape;  // a transparent middle is trimmed, not filled
    int x0 = w / 2, y0 = h / 2, x1 = x0 + 1, y1 = y0 + 1;
    auto column = [&](int x) {
        for (int y = y0; y < y1; ++y)
            if (!Same(at(x, y), v)) return false;
        return true;
    };
    auto row = [&](int y) {
        for (int x = x0; x < x1; ++x)
            if (!Same(at(x, y), v)) return false;
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && column(x0 - 1)) --x0, grew = true;
        if (x1 < w && column(x1)) ++x1, grew = true;
        if (y0 > 0 && row(y0 - 1)) --y0, grew = true;
        if (y1 < h && row(y1)) ++y1, grew = true;
    }
    shape.ux0 = x0;
    shape.uy0 = y0;
    shape.ux1 = x1;
    shape.uy1 = y1;
    shape.value = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return shape;
}

int SplitUIQuad(const UIDrawItem& item, const TextureShape& shape, UIQuadPiece (&p_out)[5],
                float p_minSolid) {
    const UIQuadPiece whole{item.x0, item.y0, item.x1, item.y1,    item.u0,
                            item.v0, item.u1, item.v1, item.color, false};
    auto inUnit = [](float a, float b) { return std::min(a, b) >= 0 && std::max(a, b) <= 1; };
    if (!shape.known || !inUnit(item.u0, item.u1) || !inUnit(item.v0, item.v1)) {
        p_out[0] = whole;
        return 1;
    }
    if (shape.x0 == shape.x1) return 0;
    Range keepX, keepY, solidX, solidY;
    AxisRanges(item.u0, item.u1, shape.width, shape.clamp, shape.x0, shape.x1, shape.ux0, shape.ux1, keepX,
               solidX);
    AxisRanges(item.v0, item.v1, shape.height, shape.clamp, shape.y0, shape.y1, shape.uy0, shape.uy1, keepY,
               solidY);
    if (keepX.lo >= keepX.hi || keepY.lo >= keepY.hi) return 0;
    auto piece = [&](float tx0, float ty0, float tx1, float ty1, bool solid) {
        UIQuadPiece p{EdgeLerp(item.x0, item.x1, tx0),
                      EdgeLerp(item.y0, item.y1, ty0),
                      EdgeLerp(item.x0, item.x1, tx1),
                      EdgeLerp(item.y0, item.y1, ty1),
                      EdgeLerp(item.u0, item.u1, tx0),
                      EdgeLerp(item.v0, item.v1, ty0),
                      EdgeLerp(item.u0, item.u1, tx1),
                      EdgeLerp(item.v0, item.v1, ty1),
                      item.color,
                      solid};
        if (solid) {
            const Color& v = shape.value;
            p.color = {item.color.r * v.r, item.color.g * v.g, item.color.b * v.b, item.color.a * v.a};
        }
        return p;
    };
    const bool wide =
        std::abs(EdgeLerp(item.x0, item.x1, solidX.hi) - EdgeLerp(item.x0, item.x1, solidX.lo)) >= p_minSolid;
    const bool tall =
        std::abs(EdgeLerp(item.y0, item.y1, solidY.hi) - EdgeLerp(item.y0, item.y1, solidY.lo)) >= p_minSolid;
    if (solidX.lo >= solidX.hi || solidY.lo >= solidY.hi || !wide || !tall) {
        p_out[0] = piece(keepX.lo, keepY.lo, keepX.hi, keepY.hi, false);
        return 1;
    }
    int n = 0;
    p_out[n++] = piece(solidX.lo, solidY.lo, solidX.hi, solidY.hi, true);
    if (keepY.lo < solidY.lo) p_out[n++] = piece(keepX.lo, keepY.lo, keepX.hi, solidY.lo, false);
    if (solidY.hi < keepY.hi) p_out[n++] = piece(keepX.lo, solidY.hi, keepX.hi, keepY.hi, false);
    if (keepX.lo < solidX.lo) p_out[n++] = piece(keepX.lo, solidY.lo, solidX.lo, solidY.hi, false);
    if (solidX.hi < keepX.hi) p_out[n++] = piece(solidX.hi, solidY.lo, keepX.hi, solidY.hi, false);
    return n;
}

int SubtractCover(const UIQuadPiece& piece, const UIQuadPiece& p_cover, UIQuadPiece (&p_out)[4]) {
    const float x0 = std::min(piece.x0, piece.x1), x1 = std::max(piece.x0, piece.x1),
                y0 = std::min(piece.y0, piece.y1), y1 = std::max(piece.y0, piece.y1);
    const UIQuadPiece& c = p_cover;
    if (c.x0 >= x1 || x0 >= c.x1 || c.y0 >= y1 || y0 >= c.y1) return -1;
    if (c.x0 <= x0 && x1 <= c.x1 && c.y0 <= y0 && y1 <= c.y1) return 0;
    if (!piece.solid) return -1;
    int n = 0;
    auto strip = [&](float a0, float b0, float a1, float b1) {
        if (a0 < a1 && b0 < b1) p_out[n++] = {a0, b0, a1, b1, 0, 0, 0, 0, piece.color, true};
    };
    const float midY0 = std::max(y0, c.y0), midY1 = std::min(y1, c.y1);
    strip(x0, y0, x1, midY0);
    strip(x0, midY1, x1, y1);
    strip(x0, midY0, std::min(x1, c.x0), midY1);
    strip(std::max(x0, c.x1), midY0, x1, midY1);
    return n;
}

}  // namespace engine
