#include "engine/render/gl/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/GlResources.h"

namespace engine {

namespace {
const char* kVs = R"(
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
out vec2 vUv;
out vec4 vColor;
flat out float vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aEdge;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";
// Text: the glyph atlas holds each glyph's distance to its outline, baked once at one size; the
// coverage of a pixel is that distance in screen pixels, plus a half, clamped (a box filter across
// the outline), so an edge is one pixel soft at every size the glyph is drawn. The pixel's
// footprint in field texels is the same for every pixel of a glyph's quad, which is drawn upright
// and unrotated, so it comes with the quad (vEdge: texels per unit of value over the footprint)
// rather than from derivatives per pixel; steadier, too, than the distance's own rate of change,
// which flattens where strokes meet.
const char* kFieldFs = R"(
in highp vec2 vUv;
in vec4 vColor;
flat in float vEdge;
uniform sampler2D uTex;
uniform float uOnEdge;
out vec4 oColor;
void main() {
    float coverage = clamp((texture(uTex, vUv).a - uOnEdge) * vEdge + 0.5, 0.0, 1.0);
    oColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";
// Solid quads (untextured images, the uniform middles of textured ones) skip the texture sample,
// which is much of what a pixel of the interface costs.
const char* kSolidFs = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";
// A texture scanned for its transparent margins and uniform middle only while it is this small: a
// larger one is an atlas or a picture, whose quads sample parts of it that a whole scan says little of.
constexpr int kMaxScannedTexels = 512 * 512;
}  // namespace

bool UIRenderer::Active() const {
    return UICanvas::Any(_world);
}

// Names from a context that is gone are dropped, never deleted. The texture shapes are the CPU's
// own and stay.
void UIRenderer::ForgetGl() {
    _ready = _failed = false;
    _program = _solidProgram = _fieldProgram = _vao = _vbo = _ibo = 0;
    _uTex = -1;
    _iboQuads = 0;
}

bool UIRenderer::EnsureGl() {
    if (_glGeneration != gl::ContextGeneration()) {
        ForgetGl();
        _glGeneration = gl::ContextGeneration();
    }
    if (_ready) return true;
    if (_failed) return false;
    _gl = &GlResources::Of(_world);
    _program = GlResources::BuildProgram("ui", kVs, kFs);
    _solidProgram = GlResources::BuildProgram("ui_solid", kVs, kSolidFs);
    _fieldProgram = GlResources::BuildProgram("ui_text", kVs, kFieldFs);
    if (!_program || !_solidProgram || !_fieldProgram) {
        _failed = true;
        Log("Render: the UI renderer is off (no shader)");
        return false;
    }
    _uTex = glGetUniformLocation(_program, "uTex");
    glUseProgram(_fieldProgram);
    glUniform1i(glGetUniformLocation(_fieldProgram, "uTex"), 0);
    glUniform1f(glGetUniformLocation(_fieldProgram, "uOnEdge"), GlyphAtlas::kOnEdge / 255.0f);
    glUseProgram(0);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);
    _ready = true;
    return true;
}

// Scanned before the texture's first upload, while it still holds the pixels it was made with. One
// that has let them go already (uploaded by an earlier renderer) is drawn again for the scan and
// lets them go again, so that every renderer splits it the same way.
const TextureShape& UIRenderer::ShapeOf(Texture& texture) {
    // The first sight of a texture creates its entry. The returned reference survives later
    // insertions, since unordered_map never moves its elements.
    Shape& s = _shapes[texture.Id()];
    if (s.revision != texture.Revision()) {
        s.revision = texture.Revision();
        // Multiplied in 64 bits so that huge sizes cannot overflow. A 512 x 512 texture is still
        // scanned; a 1024 x 512 one gets the default shape.
        const bool small = static_cast<int64_t>(texture.Width()) * texture.Height() <= kMaxScannedTexels;
        const bool held = texture.HoldsPixels();
        s.shape = small ? ScanTextureShape(texture) : TextureShape{};
        if (!held) texture.DropPixels();
    }
    return s.shape;
}

// Back to front, each piece is cut against the opaque solid pieces drawn after it; what is left of
// an opaque one hides what comes before. _kept ends in drawing order.
void UIRenderer::DropHidden() {
    _kept.clear();
    _covers.clear();
    for (size_t i = _pieces.size(); i-- > 0;) {
        _work.clear();
        _work.push_back(_pieces[i]);
        for (const UIQuadPiece& cover : _covers)
            // Pieces cut off by this cover go to the end, past w, and lie outside it already.
            for (size_t w = _work.size(); w-- > 0;) {
                UIQuadPiece out[4];
                const int n = SubtractCover(_work[w].quad, cover, out);
                if (n < 0) continue;
                Piece p = _work[w];
                _work[w] = _work.back();
                _work.pop_back();
                for (int k = 0; k < n; ++k) _work.push_back({out[k], p.key, p.edge});
            }
        for (const Piece& p : _work) {
            if (p.key == kOpaque) {
                const UIQuadPiece& q = p.quad;
                _covers.push_back({std::min(q.x0, q.x1), std::min(q.y0, q.y1), std::max(q.x0, q.x1),
                                   std::max(q.y0, q.y1), 0, 0, 0, 0, q.color, true});
            }
            _kept.push_back(p);
        }
    }
    std::reverse(_kept.begin(), _kept.end());
}

// What the text program's coverage rises by per unit of texel value on this glyph's quad: the
// field's texels per unit over the pixel's footprint in texels (the root mean square of its two
// sides, so a squeezed glyph takes the mean of its two scales).
float UIRenderer::FieldEdge(const UIDrawItem& p_item, const Texture& p_atlas) {
    // The atlas's texel values: kOnEdge on the outline, kOnEdge / kSpread more for each field texel in.
    constexpr float kTexelsPerUnit = 255.0f * GlyphAtlas::kSpread / GlyphAtlas::kOnEdge;
    const float w = std::fabs(p_item.x1 - p_item.x0), h = std::fabs(p_item.y1 - p_item.y0);
    if (w <= 0 || h <= 0) return kTexelsPerUnit;
    const float fx = std::fabs(p_item.u1 - p_item.u0) * static_cast<float>(p_atlas.Width()) / w,
                fy = std::fabs(p_item.v1 - p_item.v0) * static_cast<float>(p_atlas.Height()) / h;
    return kTexelsPerUnit / std::max(std::sqrt(0.5f * (fx * fx + fy * fy)), 1e-3f);
}

void UIRenderer::Add(GLuint texture, const UIQuadPiece& q, float sx, float sy, float edge) {
    const Rect rect{std::min(q.x0, q.x1), std::min(q.y0, q.y1), std::max(q.x0, q.x1), std::max(q.y0, q.y1)};
    std::vector<V>& verts = BatchFor(texture, edge > 0, rect).verts;
    float x0 = q.x0 * sx - 1, x1 = q.x1 * sx - 1, y0 = 1 - q.y0 * sy, y1 = 1 - q.y1 * sy;
    const Color& c = q.color;
    verts.push_back({x0, y0, q.u0, q.v0, c.r, c.g, c.b, c.a, edge});
    verts.push_back({x1, y0, q.u1, q.v0, c.r, c.g, c.b, c.a, edge});
    verts.push_back({x1, y1, q.u1, q.v1, c.r, c.g, c.b, c.a, edge});
    verts.push_back({x0, y1, q.u0, q.v1, c.r, c.g, c.b, c.a, edge});
}

UIRenderer::Batch& UIRenderer::BatchFor(GLuint texture, bool field, const Rect& rect) {
    for (size_t i = _batchCount; i-- > 0;) {
        Batch& b = _batches[i];
        if (b.texture == texture && b.field == field) {
            b.bounds = {std::min(b.bounds.x0, rect.x0), std::min(b.bounds.y0, rect.y0),
                        std::max(b.bounds.x1, rect.x1), std::max(b.bounds.y1, rect.y1)};
            b.rects.push_back(rect);
            return b;
        }
        // Drawn after the candidate and under this quad: the quad must come later still.
        if (b.bounds.Overlaps(rect) &&
            std::any_of(b.rects.begin(), b.rects.end(), [&](const Rect& r) { return r.Overlaps(rect); }))
            break;
    }
    if (_batchCount == _batches.size()) _batches.emplace_back();
    Batch& b = _batches[_batchCount++];
    b.texture = texture;
    b.field = field;
    b.bounds = rect;
    b.rects.clear();
    b.rects.push_back(rect);
    b.verts.clear();
    return b;
}

void UIRenderer::DrawBatches() {
    _verts.clear();
    for (size_t i = 0; i < _batchCount; ++i)
        _verts.insert(_verts.end(), _batches[i].verts.begin(), _batches[i].verts.end());
    if (_verts.empty()) return;
    size_t quads = _verts.size() / 4;
    if (quads > _iboQuads) {
        _iboQuads = std::max(quads, _iboQuads * 2);
        _indices.clear();
        for (uint32_t q = 0; q < _iboQuads; ++q)
            _indices.insert(_indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)),
                     _indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_verts.size() * sizeof(V)), _verts.data(),
                 GL_STREAM_DRAW);
    size_t firstQuad = 0;
    GLuint program = 0;
    bool blending = true;
    for (size_t i = 0; i < _batchCount; ++i) {
        const size_t n = _batches[i].verts.size() / 4;
        const GLuint key = _batches[i].texture;
        const bool solid = key == kSolid || key == kOpaque;
        const GLuint wanted = solid ? _solidProgram : _batches[i].field ? _fieldProgram : _program;
        if (wanted != program) glUseProgram(program = wanted);
        if (!solid) glBindTexture(GL_TEXTURE_2D, key);
        if ((key != kOpaque) != blending) {
            blending = !blending;
            blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(firstQuad * 6 * sizeof(uint32_t)));
        ++_drawCalls;
        firstQuad += n;
    }
}

void UIRenderer::Render(int width, int height) {
    _drawCalls = 0;
    if (width <= 0 || height <= 0 || !EnsureGl()) return;
    _gl->BeginFrame();
    BuildUIDrawList(_world, width, height, _list);
    if (_list.items.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform1i(_uTex, 0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    float sx = 2.0f / static_cast<float>(width), sy = 2.0f / static_cast<float>(height);
    _batchCount = 0;
    _pieces.clear();
    const float screenW = static_cast<float>(width), screenH = static_cast<float>(height);
    for (const UIDrawItem& it : _list.items) {
        // Wholly off the screen or wholly transparent: it would not change a pixel.
        if (it.color.a <= 0 || std::max(it.x0, it.x1) <= 0 || std::min(it.x0, it.x1) >= screenW ||
            std::max(it.y0, it.y1) <= 0 || std::min(it.y0, it.y1) >= screenH)
            continue;
        const UIQuadPiece whole{it.x0, it.y0, it.x1, it.y1, it.u0, it.v0, it.u1, it.v1, it.color, false};
        if (it.target) {
            const GLuint tex = _gl->TargetTexture(*it.target);
            if (tex) Collect(tex, whole);  // else nothing drawn into it yet
            continue;
        }
        if (!it.texture || !*it.texture) {
            UIQuadPiece solid = whole;
            solid.solid = true;
            Collect(SolidKey(solid.color), solid);
            continue;
        }
        // A glyph's quad is drawn whole: its texels are distances, which a scan for transparent
        // margins and uniform middles would take for coverage.
        if (it.field) {
            Collect(_gl->TextureName(*it.texture), whole, FieldEdge(it, **it.texture));
            continue;
        }
        const TextureShape& shape = ShapeOf(**it.texture);
        const GLuint tex = _gl->TextureName(*it.texture);
        UIQuadPiece pieces[kMaxUIQuadPieces];
        const int n = SplitUIQuad(it, shape, pieces);
        for (int i = 0; i < n; ++i) Collect(pieces[i].solid ? SolidKey(pieces[i].color) : tex, pieces[i]);
    }
    DropHidden();
    for (const Piece& p : _kept) Add(p.key, p.quad, sx, sy, p.edge);
    DrawBatches();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
