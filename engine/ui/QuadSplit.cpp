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
constexpr float kMinBandArea = 1024;  // screen pixels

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

// How far each row of the uniform rectangle runs on with its value past one side (p_dir -1: left,
// 1: right), then the run of rows whose common reach holds the most texels beyond the rectangle.
TextureShape::Band SideBand(const std::vector<uint8_t>& p_px, int p_w, const TextureShape& p_s, int p_dir) {
    const uint8_t* v = &p_px[(static_cast<size_t>(p_s.uy0) * p_w + (p_dir < 0 ? p_s.ux0 : p_s.ux1 - 1)) * 4];
    const int rows = p_s.uy1 - p_s.uy0;
    std::vector<int> reach(static_cast<size_t>(rows));  // texels past the side, per row
    for (int r = 0; r < rows; ++r) {
        const size_t row = static_cast<size_t>(p_s.uy0 + r) * p_w;
        int n = 0;
        for (int x = p_dir < 0 ? p_s.ux0 - 1 : p_s.ux1; x >= 0 && x < p_w; x += p_dir, ++n)
            if (!Same(&p_px[(row + x) * 4], v)) break;
        reach[static_cast<size_t>(r)] = n;
    }
    int best = 0, from = 0, to = 0, width = 0;
    for (int a = 0; a < rows; ++a) {
        int common = reach[static_cast<size_t>(a)];
        for (int b = a; b < rows && common > 0; ++b) {
            common = std::min(common, reach[static_cast<size_t>(b)]);
            if (common * (b + 1 - a) > best)
                best = common * (b + 1 - a), from = a, to = b + 1, width = common;
        }
    }
    if (width < 2) return {};
    const int y0 = p_s.uy0 + from, y1 = p_s.uy0 + to;
    return p_dir < 0 ? TextureShape::Band{p_s.ux0 - width, y0, p_s.ux1, y1}
                     : TextureShape::Band{p_s.ux0, y0, p_s.ux1 + width, y1};
}

// Whether a solid range (fractions along the quad) is worth a piece of its own: wide and tall
// enough on the screen.
bool Big(const UIDrawItem& p_item, const Range& p_x, const Range& p_y, float p_minSolid) {
    return p_x.lo < p_x.hi && p_y.lo < p_y.hi &&
           std::abs(EdgeLerp(p_item.x0, p_item.x1, p_x.hi) - EdgeLerp(p_item.x0, p_item.x1, p_x.lo)) >=
               p_minSolid &&
           std::abs(EdgeLerp(p_item.y0, p_item.y1, p_y.hi) - EdgeLerp(p_item.y0, p_item.y1, p_y.lo)) >=
               p_minSolid;
}

// The part of a side band that falls in the columns p_x and the middle's rows p_rows, if worth a
// piece.
bool BandIn(const UIDrawItem& p_item, const TextureShape& p_shape, Range p_x, Range p_rows, float p_minSolid,
            Range& p_bx, Range& p_by) {
    for (const TextureShape::Band* band : {&p_shape.left, &p_shape.right}) {
        if (band->x0 >= band->x1) continue;
        Range bandX, bandY, unused;
        AxisRanges(p_item.u0, p_item.u1, p_shape.width, p_shape.clamp, p_shape.x0, p_shape.x1, band->x0,
                   band->x1, unused, bandX);
        AxisRanges(p_item.v0, p_item.v1, p_shape.height, p_shape.clamp, p_shape.y0, p_shape.y1, band->y0,
                   band->y1, unused, bandY);
        p_bx = {std::max(bandX.lo, p_x.lo), std::min(bandX.hi, p_x.hi)};
        p_by = {std::max(bandY.lo, p_rows.lo), std::min(bandY.hi, p_rows.hi)};
        if (!Big(p_item, p_bx, p_by, p_minSolid)) continue;
        // A band costs three more pieces than a plain strip: on a software rasteriser the setup
        // of those outweighs the texture samples saved unless the band is this large (measured on
        // the HUD's pills: a gain at 1080 pixels across, a loss at 540).
        const float w = std::abs(EdgeLerp(p_item.x0, p_item.x1, p_bx.hi) -
                                 EdgeLerp(p_item.x0, p_item.x1, p_bx.lo)),
                    h = std::abs(EdgeLerp(p_item.y0, p_item.y1, p_by.hi) -
                                 EdgeLerp(p_item.y0, p_item.y1, p_by.lo));
        if (w * h >= kMinBandArea) return true;
    }
    return false;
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
    shape.left = SideBand(px, w, shape, -1);
    shape.right = SideBand(px, w, shape, 1);
    return shape;
}

int SplitUIQuad(const UIDrawItem& item, const TextureShape& shape, UIQuadPiece (&p_out)[kMaxUIQuadPieces],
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
    int n = 0;
    auto piece = [&](float tx0, float ty0, float tx1, float ty1, bool solid) {
        if (tx0 >= tx1 || ty0 >= ty1) return;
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
        p_out[n++] = p;
    };
    auto big = [&](const Range& x, const Range& y) { return Big(item, x, y, p_minSolid); };
    auto bandIn = [&](Range x, Range& bx, Range& by) {
        return BandIn(item, shape, x, solidY, p_minSolid, bx, by);
    };
    // A side strip (the middle's rows, columns x): the band's part solid, the rest textured.
    auto side = [&](Range x) {
        Range bx, by;
        if (!bandIn(x, bx, by)) {
            piece(x.lo, solidY.lo, x.hi, solidY.hi, false);
            return;
        }
        piece(bx.lo, by.lo, bx.hi, by.hi, true);
        piece(x.lo, solidY.lo, x.hi, by.lo, false);
        piece(x.lo, by.hi, x.hi, solidY.hi, false);
        piece(x.lo, by.lo, bx.lo, by.hi, false);
        piece(bx.hi, by.lo, x.hi, by.hi, false);
    };
    const bool middle = big(solidX, solidY);
    Range bx, by;
    // No middle here, but maybe a band: a rounded end drawn on its own is one side strip.
    if (!middle && !(solidY.lo < solidY.hi && bandIn(keepX, bx, by))) {
        piece(keepX.lo, keepY.lo, keepX.hi, keepY.hi, false);
        return n;
    }
    piece(keepX.lo, keepY.lo, keepX.hi, solidY.lo, false);
    piece(keepX.lo, solidY.hi, keepX.hi, keepY.hi, false);
    if (!middle) {
        side(keepX);
        return n;
    }
    piece(solidX.lo, solidY.lo, solidX.hi, solidY.hi, true);
    side({keepX.lo, solidX.lo});
    side({solidX.hi, keepX.hi});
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
