// Text shaping for UI labels: font faces read with stb_truetype, a primary face with per-glyph
// fallback to further faces (DejaVu Sans for Latin and Cyrillic, WenQuanYi Micro Hei for CJK), and
// a glyph atlas filled on demand. All GL-free: the atlas is an engine::Texture the UI renderer
// uploads when its revision changes.
//
// Coordinates of a layout: pixels, y down, origin at the top-left of the text's box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class FontFace;
class GlyphAtlas;
struct GlyphQuad;
struct TextLayoutResult;
enum class TextAlign;

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The game's faces, loaded on first use from the Debian font packages; a missing file logs one
    // "Render: ..." line and the set works with what it has (no faces: labels draw nothing).
    static FontSet& Default();
    // Drops the default set's faces; the next Default() loads them again.
    static void ResetDefault();
    // Reads the default faces that were missing when the set was loaded (a browser fetches some
    // after the start), after the ones it has, so every glyph baked so far keeps its face. True
    // when one was added: the default atlas then has cached layouts lay out again.
    static bool AddMissingDefaultFaces();

    // Adds a face after the existing ones (the first is the primary); false when it cannot be read.
    bool AddFace(const std::string& path, int index = 0);
    [[nodiscard]] int FaceCount() const { return static_cast<int>(_faces.size()); }

    // The first face that has a glyph for `codepoint`; -1 when none does.
    [[nodiscard]] int FaceFor(uint32_t codepoint) const;
    [[nodiscard]] int GlyphIndex(int face, uint32_t codepoint) const;
    // Primary face metrics at a pixel height: ascent (positive), line height.
    void LineMetrics(float pixelHeight, float& ascent, float& lineHeight) const;
    [[nodiscard]] float Advance(int face, int glyph, float pixelHeight) const;

    // One code point of a layout under way (LayoutText's).
    struct LayoutItem {
        static constexpr int kNoFace = -1, kLineBreak = -2;
        int face, glyph;  // a face index, kNoFace (no face has it) or kLineBreak
        float advance;    // pixels
    };

private:
    friend class GlyphAtlas;
    friend TextLayoutResult MeasureText(std::string_view, float, float, FontSet&);
    friend TextLayoutResult LayoutText(std::string_view, float, float, TextAlign, FontSet&, GlyphAtlas&,
                                       std::vector<GlyphQuad>&);
    std::vector<std::unique_ptr<FontFace>> _faces;
    bool _defaultLoaded = false;        // Default() only
    std::vector<std::string> _missing;  // Default() only: its faces that could not be read
    // LayoutText's working lists, kept so that laying text out allocates nothing once they have grown.
    std::vector<uint32_t> _layoutCodepoints;
    std::vector<LayoutItem> _layoutItems;
    std::vector<size_t> _layoutLineStarts;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels in the text box, y down
    float u0, v0, u1, v1;  // atlas uv
    // The part of the quad that the text program can colour at this size, as fractions of it from
    // its top-left corner (x0, y0, x1, y1): past it the field lies farther outside the outline than
    // half a pixel, so drawing it would shade pixels only to leave them as they were.
    float reach[4] = {0, 0, 1, 1};
};

// A shelf-packed atlas of glyph distance fields, one byte a texel in a coverage texture: the alpha
// is the distance to the glyph's outline, kOnEdge on it, rising inside and falling outside to 0 at
// kSpread field texels. Each glyph is baked once, at kFieldSize pixels, and drawn at any size by
// the UI pass's text program, which turns the distance into the coverage of the pixel it shades:
// the atlas holds each glyph the game's texts use once, whatever sizes its labels take (a pulse,
// a fitted title, any window size). It starts small and doubles its side when full (packing its
// fields again on the wider shelves), up to `maxSize`; full at that size it starts again empty.
// Either way it bumps Generation(), so cached layouts lay out again. The default atlas's ceiling
// is 2048 (4 MiB of texels): the game's screens in one Latin or Cyrillic language take 512, in a
// CJK one 1024, and in all ten languages one after another a third of 2048.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int maxSize = 2048, int startSize = 256);

    static constexpr int kFieldSize = 48;  // pixels of line height the fields are baked at
    static constexpr int kSpread = 6;      // field texels from the outline to 0 (outside) or 255 (inside)
    static constexpr int kOnEdge = 128;    // the texel value on the outline

    struct Glyph {
        float u0, v0, u1, v1;
        float width, height;     // pixels as drawn at the size asked for, the field's margin included
        float offsetX, offsetY;  // from the pen position on the baseline to the quad's top-left
        bool valid;
        // For d = 1 .. kSpread: the box of field texels (x0, y0, x1, y1, half-open, from the field's
        // top-left) holding every texel less than d texels outside the outline; [d - 1].
        uint16_t reach[kSpread][4];
        // Get's: the part of the quad that can be coloured at the size asked for (GlyphQuad::reach).
        float drawn[4];
    };
    // Bakes the glyph's field on first use; the quad is the field's, scaled to `pixelHeight`.
    Glyph Get(FontSet& fonts, int face, int glyph, int pixelHeight);
    [[nodiscard]] const std::shared_ptr<engine::Texture>& AtlasTexture() const { return _texture; }
    [[nodiscard]] uint64_t Generation() const { return _generation; }
    [[nodiscard]] int Size() const { return _size; }
    // Times it was full at its largest and started again since it was made.
    [[nodiscard]] int Restarts() const { return _restarts; }
    // Texel rows in use (the shelves so far), and glyph fields baked, for sizing it.
    [[nodiscard]] int RowsUsed() const { return _penY + _rowHeight; }
    [[nodiscard]] size_t Bakes() const { return _baked.size(); }
    static GlyphAtlas& Default();
    // Empties the default atlas (its generation moves on, so cached layouts lay out again).
    static void ResetDefault();
    // The font set gained a face: a code point no face had may have one now. Cached layouts lay
    // out again; the baked fields stay.
    void FacesAdded() { ++_generation; }

private:
    void Reset();
    void Grow();
    // The next w x h texels on the shelves, one texel apart; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y);
    const Glyph& Bake(FontSet& fonts, int face, int glyph);
    std::shared_ptr<engine::Texture> _texture;
    std::unordered_map<uint64_t, Glyph> _baked;  // by face and glyph: field texels at kFieldSize
    int _maxSize, _startSize, _size;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    uint64_t _generation = 1;
    int _restarts = 0;
};

// Runs `p_layOut` again while a glyph it asked for made the atlas grow or start again: that moves
// the texels of every quad laid out before it (those glyphs are in the atlas by the next pass; a
// second change in a row is rare, so three passes at most).
template <class LayOut>
void LayOutWhileAtlasMoves(const GlyphAtlas& p_atlas, LayOut&& p_layOut) {
    for (int pass = 0; pass < 3; ++pass) {
        const uint64_t generation = p_atlas.Generation();
        p_layOut();
        if (p_atlas.Generation() == generation) return;
    }
}

enum class TextAlign { Left, Center, Right };

struct TextLayoutResult {
    float width = 0, height = 0;  // pixels of the laid-out block
    int lines = 0;
    int missing = 0;     // code points no face could show (drawn as nothing)
    int splitWords = 0;  // lines broken where no break may fall (a word wider than maxWidth)
};

// LayoutText's block size and line count without placing a glyph (nothing baked): what a layout
// measures with. The same breaks as LayoutText at the same size and width.
TextLayoutResult MeasureText(std::string_view text, float pixelHeight, float maxWidth, FontSet& fonts);
// The whole pixel size text of `pixelHeight` is shaped at (rounded, 4 to 256).
int TextPixelSize(float pixelHeight);

// Lays `text` out at `pixelHeight`, wrapping at `maxWidth` (0: no wrapping; CJK may break between
// two characters but not before a closing mark or after an opening one, other scripts at spaces), each line
// aligned inside `maxWidth` (or the block's own width). `quads` is cleared and refilled; reusing it keeps a
// frame allocation-free.
TextLayoutResult LayoutText(std::string_view text, float pixelHeight, float maxWidth, TextAlign align,
                            FontSet& fonts, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads);

}  // namespace engine
