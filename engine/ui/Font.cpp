#include "engine/ui/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// The font file is mapped, not read: only the pages of the glyphs in use (and the tables) become
// resident, and they are the page cache's, shared and clean. A CJK face is megabytes, of which a
// game in one language touches little.
class FontFace {
public:
    FontFace() = default;
    // Copying is barred because the destructor unmaps data, and a second owner would unmap it
    // twice.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() {
        if (data) munmap(data, size);
    }
    bool Map(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // An empty file is skipped because mmap refuses a zero length; data then stays null and
        // Map returns false.
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<unsigned char*>(p);
                size = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping outlives the descriptor, so it can be closed at once on success and failure
        // alike.
        close(fd);
        return data != nullptr;
    }
    unsigned char* data = nullptr;
    size_t size = 0;
    // Points into data once initialised, so it must not be used after the mapping is gone.
    stbtt_fontinfo info{};
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

namespace {
// Kept apart from FontSet::Default() so that ResetDefault() can reach the set without loading its
// faces first.
FontSet& DefaultFonts() {
    static FontSet s_fonts;
    return s_fonts;
}
}  // namespace

FontSet& FontSet::Default() {
    FontSet& fonts = DefaultFonts();
    if (!fonts._defaultLoaded) {
        fonts._defaultLoaded = true;
        const char* kFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
        for (const char* f : kFaces)
            if (!fonts.AddFace(f)) {
                Log(std::string("Render: font missing: ") + f);
                fonts._missing.emplace_back(f);
            }
    }
    return fonts;
}

void FontSet::ResetDefault() {
    FontSet& fonts = DefaultFonts();
    fonts._faces.clear();
    fonts._missing.clear();
    fonts._defaultLoaded = false;
}

bool FontSet::AddMissingDefaultFaces() {
    FontSet& fonts = Default();
    bool added = false;
    for (auto it = fonts._missing.begin(); it != fonts._missing.end();) {
        if (fonts.AddFace(*it)) {
            Log("Render: font read: " + *it);
            it = fonts._missing.erase(it);
            added = true;
        } else {
            ++it;
        }
    }
    if (added) GlyphAtlas::Default().FacesAdded();
    return added;
}

bool FontSet::AddFace(const std::string& path, int index) {
    auto face = std::make_unique<FontFace>();
    if (!face->Map(path)) return false;
    // stb_truetype trusts the offsets it reads; a file shorter than its own header is not a font.
    if (face->size < 12) return false;
    // Gives the byte offset of one face inside a collection, or a negative value when the index
    // does not exist.
    int offset = stbtt_GetFontOffsetForIndex(face->data, index);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data, offset)) return false;
    _faces.push_back(std::move(face));
    return true;
}

// Glyph index 0 is the font's "missing glyph", so a face returning it is passed over for the next
// one.
int FontSet::FaceFor(uint32_t cp) const {
    for (size_t i = 0; i < _faces.size(); ++i)
        if (stbtt_FindGlyphIndex(&_faces[i]->info, static_cast<int>(cp)) != 0) return static_cast<int>(i);
    return -1;
}

// The face index is not checked: pass a result of FaceFor() that is not -1.
int FontSet::GlyphIndex(int face, uint32_t cp) const {
    return stbtt_FindGlyphIndex(&_faces[static_cast<size_t>(face)]->info, static_cast<int>(cp));
}

void FontSet::LineMetrics(float px, float& ascent, float& lineHeight) const {
    if (_faces.empty()) {
        ascent = px * 0.8f;
        lineHeight = px * 1.2f;
        return;
    }
    int a, d, gap;
    stbtt_GetFontVMetrics(&_faces[0]->info, &a, &d, &gap);
    float s = stbtt_ScaleForPixelHeight(&_faces[0]->info, px);
    ascent = static_cast<float>(a) * s;
    // The descent d is negative, so subtracting it adds its depth. With a = 1900, d = -500, gap =
    // 0 and px = 24 the scale is 24 / 2400 = 0.01, giving an ascent of 19 and a line height of 24.
    lineHeight = static_cast<float>(a - d + gap) * s;
}

float FontSet::Advance(int face, int glyph, float px) const {
    const stbtt_fontinfo& info = _faces[static_cast<size_t>(face)]->info;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
    return static_cast<float>(adv) * stbtt_ScaleForPixelHeight(&info, px);
}

// Each initialiser uses the one before it, so _maxSize, _startSize and _size must stay declared in
// that order.
GlyphAtlas::GlyphAtlas(int maxSize, int startSize)
    : _maxSize(std::max(maxSize, 16)), _startSize(std::clamp(startSize, 16, _maxSize)), _size(_startSize) {
    Reset();
}

GlyphAtlas& GlyphAtlas::Default() {
    static GlyphAtlas s_atlas;
    return s_atlas;
}

void GlyphAtlas::ResetDefault() {
    // An atlas with no glyph is as good as new: spare making one again.
    GlyphAtlas& atlas = Default();
    if (!atlas._baked.empty()) atlas.Reset();
}

namespace {
std::shared_ptr<Texture> NewAtlasTexture(int p_size) {
    auto texture = std::make_shared<Texture>(p_size, p_size, TexelFormat::Coverage8);
    texture->m_repeat = false;
    // Smaller mip levels would blend neighbouring glyphs across the one-texel gaps between them.
    texture->m_mipmaps = false;
    return texture;
}
}  // namespace

namespace {
// For each texel its distance outside the outline, rounded up to whole texels (1 for any inside
// or on it), as the bake wrote it: kOnEdge less kOnEdge / kSpread for each texel out. The boxes
// then grow level by level, each holding the ones before.
void FieldReach(const unsigned char* p_field, int p_w, int p_h, uint16_t (&p_reach)[GlyphAtlas::kSpread][4]) {
    constexpr int kLevels = GlyphAtlas::kSpread;
    int box[kLevels][4];
    for (auto& b : box) b[0] = p_w, b[1] = p_h, b[2] = 0, b[3] = 0;
    for (int y = 0; y < p_h; ++y)
        for (int x = 0; x < p_w; ++x) {
            const int v = p_field[static_cast<ptrdiff_t>(y) * p_w + x];
            // The smallest d with v > kOnEdge - kOnEdge * d / kSpread.
            const int d =
                v > GlyphAtlas::kOnEdge ? 1 : (GlyphAtlas::kOnEdge - v) * kLevels / GlyphAtlas::kOnEdge + 1;
            if (d > kLevels) continue;
            int* b = box[d - 1];
            b[0] = std::min(b[0], x), b[1] = std::min(b[1], y), b[2] = std::max(b[2], x + 1),
            b[3] = std::max(b[3], y + 1);
        }
    for (int d = 0; d < kLevels; ++d) {
        if (d > 0)
            for (int i = 0; i < 4; ++i)
                box[d][i] = i < 2 ? std::min(box[d][i], box[d - 1][i]) : std::max(box[d][i], box[d - 1][i]);
        for (int i = 0; i < 4; ++i) p_reach[d][i] = static_cast<uint16_t>(std::max(box[d][i], 0));
    }
}

// A pixel's footprint is kFieldSize / p_pixelHeight field texels, and the text program colours it
// while its sample lies less than half of that outside the outline; a bilinear sample at s reads
// texels floor(s - 0.5) and the next, so it reaches half a texel past the box of those that count.
// A little slack keeps a pixel right at a boundary drawn as it always was.
void Reach(const GlyphAtlas::Glyph& p_glyph, int p_pixelHeight, float (&p_out)[4]) {
    constexpr int kFieldSize = GlyphAtlas::kFieldSize, kSpread = GlyphAtlas::kSpread;
    constexpr float kSlack = 1.0f / 16;
    const float half = 0.5f * static_cast<float>(kFieldSize) / static_cast<float>(std::max(p_pixelHeight, 1));
    const int level = static_cast<int>(std::ceil(half));
    if (!p_glyph.valid || p_glyph.width <= 0 || p_glyph.height <= 0 || level > kSpread) {
        p_out[0] = p_out[1] = 0;
        p_out[2] = p_out[3] = 1;
        return;
    }
    const uint16_t* box = p_glyph.reach[std::max(level, 1) - 1];
    if (box[0] >= box[2] || box[1] >= box[3]) {  // nothing comes near enough to show
        p_out[0] = p_out[1] = p_out[2] = p_out[3] = 0;
        return;
    }
    // The glyph as baked: its field's size in texels.
    const float w = p_glyph.width, h = p_glyph.height;
    p_out[0] = std::max(0.0f, (static_cast<float>(box[0]) - 0.5f - kSlack) / w);
    p_out[1] = std::max(0.0f, (static_cast<float>(box[1]) - 0.5f - kSlack) / h);
    p_out[2] = std::min(1.0f, (static_cast<float>(box[2]) + 0.5f + kSlack) / w);
    p_out[3] = std::min(1.0f, (static_cast<float>(box[3]) + 0.5f + kSlack) / h);
}
}  // namespace

void GlyphAtlas::Reset() {
    _size = _startSize;
    _texture = NewAtlasTexture(_size);
    _baked.clear();
    _penX = _penY = 1;
    _rowHeight = 0;
    ++_generation;
}

GlyphAtlas::Glyph GlyphAtlas::Get(FontSet& fonts, int face, int glyph, int px) {
    Glyph g = Bake(fonts, face, glyph);
    Reach(g, px, g.drawn);
    const float k = static_cast<float>(px) / static_cast<float>(kFieldSize);
    g.width *= k;
    g.height *= k;
    g.offsetX *= k;
    g.offsetY *= k;
    return g;
}

const GlyphAtlas::Glyph& GlyphAtlas::Bake(FontSet& fonts, int face, int glyph) {
    const uint64_t key = (static_cast<uint64_t>(face) << 32) | static_cast<uint32_t>(glyph);
    auto it = _baked.find(key);
    if (it != _baked.end()) return it->second;
    const stbtt_fontinfo& info = fonts._faces[static_cast<size_t>(face)]->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kFieldSize));
    int w = 0, h = 0, x0 = 0, y0 = 0;
    // Null for a glyph with no outline (a space): nothing to draw.
    unsigned char* field = stbtt_GetGlyphSDF(&info, scale, glyph, kSpread, kOnEdge,
                                             static_cast<float>(kOnEdge) / kSpread, &w, &h, &x0, &y0);
    Glyph g{0,
            0,
            0,
            0,
            static_cast<float>(w),
            static_cast<float>(h),
            static_cast<float>(x0),
            static_cast<float>(y0),
            field && w > 0 && h > 0,
            {},
            {0, 0, 1, 1}};
    if (!g.valid || w + 2 > _maxSize || h + 2 > _maxSize) {
        stbtt_FreeSDF(field, nullptr);
        return _baked[key] = Glyph{0, 0, 0, 0, 0, 0, 0, 0, false, {}, {0, 0, 1, 1}};
    }
    FieldReach(field, w, h, g.reach);
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        stbtt_FreeSDF(field, nullptr);
        if (_size < _maxSize) {
            Grow();
        } else {
            Log("Render: glyph atlas full, starting it again");
            ++_restarts;
            Reset();
        }
        return Bake(fonts, face, glyph);
    }
    // Field row r is texture row y + r (v = row / size, so quads map it upright).
    auto& texels = _texture->Pixels();
    for (int row = 0; row < h; ++row)
        std::copy_n(field + static_cast<ptrdiff_t>(row) * w, w,
                    texels.begin() + static_cast<ptrdiff_t>(y + row) * _size + x);
    stbtt_FreeSDF(field, nullptr);
    const float inv = 1.0f / static_cast<float>(_size);
    g.u0 = static_cast<float>(x) * inv;
    g.v0 = static_cast<float>(y) * inv;
    g.u1 = static_cast<float>(x + w) * inv;
    g.v1 = static_cast<float>(y + h) * inv;
    _texture->MarkChanged(x, y, w, h);
    return _baked[key] = g;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (_penX + w + 1 > _size) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_penX + w + 1 > _size || _penY + h + 1 > _size) return false;
    x = _penX;
    y = _penY;
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    return true;
}

void GlyphAtlas::Grow() {
    // Twice the side, every field packed again, tallest first, on shelves as wide as the new side:
    // shelves kept from the smaller atlas would leave the right half of their rows empty for good.
    // Every uv moves; the generation moving on makes cached layouts take the new ones.
    const int old = _size;
    _size = std::min(old * 2, _maxSize);
    auto bigger = NewAtlasTexture(_size);
    const std::vector<uint8_t>& from = std::as_const(*_texture).Pixels();
    std::vector<uint8_t>& to = bigger->Pixels();
    std::vector<std::pair<uint64_t, Glyph*>> fields;
    for (auto& [key, g] : _baked)
        if (g.valid) fields.emplace_back(key, &g);
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return a.second->height != b.second->height ? a.second->height > b.second->height : a.first < b.first;
    });
    _penX = _penY = 1;
    _rowHeight = 0;
    const float oldSide = static_cast<float>(old), inv = 1.0f / static_cast<float>(_size);
    for (auto& [key, g] : fields) {
        const int w = static_cast<int>(g->width), h = static_cast<int>(g->height);
        const int fromX = static_cast<int>(std::lround(g->u0 * oldSide)),
                  fromY = static_cast<int>(std::lround(g->v0 * oldSide));
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            _baked.erase(key);  // cannot happen at twice the side; baked again if it did
            continue;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(fromY + row) * old + fromX, w,
                        to.begin() + static_cast<std::ptrdiff_t>(y + row) * _size + x);
        g->u0 = static_cast<float>(x) * inv;
        g->v0 = static_cast<float>(y) * inv;
        g->u1 = static_cast<float>(x + w) * inv;
        g->v1 = static_cast<float>(y + h) * inv;
    }
    _texture = std::move(bigger);
    ++_generation;
}

namespace {

using Item = FontSet::LayoutItem;

bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x30FF);
}

// Kinsoku: closing marks, small kana and the long-vowel mark never start a line, opening brackets
// never end one; a break there moves to the character before.
bool NoLineStart(uint32_t cp) {
    static constexpr std::u32string_view kMarks =
        U"、。，．・：；？！」』）〕］｝〉》】ー～ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
        U"）］｝，．：；？！％";
    return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool NoLineEnd(uint32_t cp) {
    static constexpr std::u32string_view kMarks = U"「『（〔［｛〈《【（［｛";
    return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// Whether a line may begin at code point i (a break before it) for the script's rules.
bool CjkBreakBefore(const std::vector<uint32_t>& cps, size_t i) {
    if (!BreaksAnywhere(cps[i]) || NoLineStart(cps[i])) return false;
    return i == 0 || !NoLineEnd(cps[i - 1]);
}

// Face, glyph and advance of each code point; returns how many no face has (a space aside, which
// needs no glyph). Those still take room, so that a gap shows where they are.
int ShapeCodepoints(const FontSet& fonts, const std::vector<uint32_t>& cps, float size,
                    std::vector<Item>& items) {
    items.clear();
    int missing = 0;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            items.push_back({Item::kLineBreak, 0, 0});
            continue;
        }
        int face = fonts.FaceFor(cp);
        if (face < 0) {
            if (cp != ' ') ++missing;
            items.push_back({Item::kNoFace, 0, size * 0.3f});
            continue;
        }
        int glyph = fonts.GlyphIndex(face, cp);
        items.push_back({face, glyph, fonts.Advance(face, glyph, size)});
    }
    return missing;
}

// The first item of every line: after each line break, and (with a maxWidth above 0) before the
// item that would overflow, moved back to the last place the line may break (after a space, before
// a CJK character); a line with no such place breaks where it overflows, but always keeps one item.
int BreakLines(const std::vector<Item>& items, const std::vector<uint32_t>& cps, float maxWidth,
               std::vector<size_t>& lineStarts) {
    int split = 0;
    lineStarts.clear();
    lineStarts.push_back(0);
    float x = 0;
    size_t lastBreak = 0;
    bool haveBreak = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].face == Item::kLineBreak) {
            lineStarts.push_back(i + 1);
            x = 0;
            haveBreak = false;
            continue;
        }
        // Before the overflow check: a CJK character that overflows may start the next line itself.
        if (CjkBreakBefore(cps, i) && i > lineStarts.back()) {
            lastBreak = i;
            haveBreak = true;
        }
        // A space hangs past the edge: only a visible character breaks the line.
        if (maxWidth > 0 && cps[i] != ' ' && x + items[i].advance > maxWidth && i > lineStarts.back()) {
            if (!haveBreak) ++split;
            size_t at = haveBreak ? lastBreak : i;
            lineStarts.push_back(at);
            x = 0;
            for (size_t k = at; k < i; ++k) x += items[k].advance;
            haveBreak = false;
        }
        if (cps[i] == ' ') {
            lastBreak = i + 1;
            haveBreak = true;
        }
        x += items[i].advance;
    }
    return split;
}

// Items [from, to) of one line.
struct LineSpan {
    size_t from, to;
};
LineSpan Line(const std::vector<size_t>& lineStarts, size_t itemCount, size_t l) {
    return {lineStarts[l], l + 1 < lineStarts.size() ? lineStarts[l + 1] : itemCount};
}

// Trailing spaces do not count.
float LineWidth(const std::vector<Item>& items, const std::vector<uint32_t>& cps, LineSpan line) {
    float w = 0;
    for (size_t k = line.from; k < line.to; ++k)
        if (items[k].face != Item::kLineBreak) w += items[k].advance;
    for (size_t k = line.to; k > line.from && cps[k - 1] == ' '; --k) w -= items[k - 1].advance;
    return w;
}

// One quad per visible glyph of the line, its pen starting `pen` pixels in and on `baseline`.
void PlaceLine(const std::vector<Item>& items, LineSpan line, float pen, float baseline, int px,
               FontSet& fonts, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads) {
    for (size_t k = line.from; k < line.to; ++k) {
        const Item& it = items[k];
        if (it.face >= 0) {
            const GlyphAtlas::Glyph g = atlas.Get(fonts, it.face, it.glyph, px);
            if (g.valid) {
                float gx = std::round(pen) + g.offsetX, gy = baseline + g.offsetY;
                quads.push_back({gx,
                                 gy,
                                 gx + g.width,
                                 gy + g.height,
                                 g.u0,
                                 g.v0,
                                 g.u1,
                                 g.v1,
                                 {g.drawn[0], g.drawn[1], g.drawn[2], g.drawn[3]}});
            }
        }
        pen += it.advance;
    }
}

}  // namespace

TextLayoutResult MeasureText(std::string_view text, float pixelHeight, float maxWidth, FontSet& fonts) {
    std::vector<uint32_t>& cps = fonts._layoutCodepoints;
    std::vector<Item>& items = fonts._layoutItems;
    std::vector<size_t>& lineStarts = fonts._layoutLineStarts;
    TextLayoutResult res;
    Utf8::Decode(text, cps);
    const float size = static_cast<float>(TextPixelSize(pixelHeight));
    res.missing = ShapeCodepoints(fonts, cps, size, items);
    res.splitWords = BreakLines(items, cps, maxWidth, lineStarts);
    float ascent, lineHeight;
    fonts.LineMetrics(size, ascent, lineHeight);
    res.lines = static_cast<int>(lineStarts.size());
    for (size_t l = 0; l < lineStarts.size(); ++l)
        res.width = std::max(res.width, LineWidth(items, cps, Line(lineStarts, items.size(), l)));
    res.height = lineHeight * static_cast<float>(res.lines);
    return res;
}

int TextPixelSize(float pixelHeight) {
    return std::clamp(static_cast<int>(std::lround(pixelHeight)), 4, 256);
}

TextLayoutResult LayoutText(std::string_view text, float pixelHeight, float maxWidth, TextAlign align,
                            FontSet& fonts, GlyphAtlas& atlas, std::vector<GlyphQuad>& quads) {
    quads.clear();
    // Measuring leaves the shaped items and the line starts in the set's working lists.
    TextLayoutResult res = MeasureText(text, pixelHeight, maxWidth, fonts);
    const std::vector<uint32_t>& cps = fonts._layoutCodepoints;
    const std::vector<Item>& items = fonts._layoutItems;
    const std::vector<size_t>& lineStarts = fonts._layoutLineStarts;
    const int px = TextPixelSize(pixelHeight);
    float ascent, lineHeight;
    fonts.LineMetrics(static_cast<float>(px), ascent, lineHeight);
    float box = maxWidth > 0 ? maxWidth : res.width;
    LayOutWhileAtlasMoves(atlas, [&] {
        quads.clear();
        for (size_t l = 0; l < lineStarts.size(); ++l) {
            const LineSpan line = Line(lineStarts, items.size(), l);
            float w = LineWidth(items, cps, line);
            float pen = align == TextAlign::Left     ? 0
                        : align == TextAlign::Center ? (box - w) * 0.5f
                                                     : box - w;
            PlaceLine(items, line, pen, ascent + lineHeight * static_cast<float>(l), px, fonts, atlas, quads);
        }
    });
    return res;
}

}  // namespace engine
