// Drawing less of a UI image without changing a pixel of it. On a phone's GPU (and a software
// rasteriser) the interface pays per pixel shaded and per texture sample, so the UI pass draws an
// image's quad in pieces: the parts that would only sample fully transparent texels are left out,
// and the part that would only sample one repeated texel value (a pill's middle, a panel's body) is
// drawn as a solid colour, with no texture sample. Only pixels whose bilinear footprint lies wholly
// in such a region change how they are drawn, so the picture stays the same.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

struct UIDrawItem;

// What a scan of an image's texels found, in texels (x right, y up as uv), half-open ranges.
struct TextureShape {
    bool known = false;  // false: nothing is known, the whole quad is drawn textured
    bool clamp = true;   // the texture clamps to its edges (else it repeats)
    int width = 0, height = 0;
    // The texels with any alpha; empty (x0 == x1) when the image is wholly transparent.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A rectangle of texels that all hold `value`; empty when none worth using was found.
    int ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    Color value;
    // Rows of that rectangle along which `value` runs on past its left and right sides (a pill's
    // rounded ends are mostly solid too): texels [x0, x1) x [y0, y1), each holding the rectangle's
    // columns in those rows; empty when none is worth using.
    struct Band {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Band left, right;
};

// Scans a non-mipmapped texture's CPU pixels (mipmapped ones, and ones without pixels, come back
// unknown). The uniform rectangle grows from the centre texel while whole rows and columns match.
[[nodiscard]] TextureShape ScanTextureShape(const Texture& texture);

struct UIQuadPiece {
    float x0, y0, x1, y1;  // screen pixels
    float u0, v0, u1, v1;  // uv at (x0, y0) and (x1, y1), as UIDrawItem
    Color color;           // solid pieces: the item's colour times the uniform texel value
    bool solid;            // drawn without a texture
};

// The pieces that draw `item` (textured, uv within 0..1) over `shape`: none when it samples only
// transparent texels, else up to kMaxUIQuadPieces (a solid middle inside textured strips, the side
// strips with solid bands of their own), in any order since they never overlap. Pieces smaller than
// `p_minSolid` screen pixels across are not made solid.
constexpr int kMaxUIQuadPieces = 13;
int SplitUIQuad(const UIDrawItem& item, const TextureShape& shape, UIQuadPiece (&p_out)[kMaxUIQuadPieces],
                float p_minSolid = 4);

// An opaque solid piece drawn later hides whatever lies under it, so that part need not be drawn.
// `p_cover` is such a piece's rectangle (screen pixels, x0 < x1, y0 < y1). Returns -1 when `piece`
// is to be drawn as it is (it does not meet the cover, or it is textured and only partly under it),
// 0 when the cover hides all of it, else the number of pieces in `p_out` that draw exactly its
// pixels outside the cover (a solid piece only, so no texture coordinate is cut). A pixel belongs to
// a rectangle when its centre does, as the rasteriser decides, and the cut runs along the cover's
// own edges, so the pieces and the cover share no pixel and leave none out.
int SubtractCover(const UIQuadPiece& piece, const UIQuadPiece& p_cover, UIQuadPiece (&p_out)[4]);

}  // namespace engine
