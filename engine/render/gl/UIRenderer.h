// The UI pass: draws every UICanvas of its World over the scene (Order 50), as laid out by
// BuildUIDrawList, in screen pixels with straight (not premultiplied) alpha blending. Quads on the
// same texture go in one draw call: a quad joins the latest batch of its texture unless a batch
// drawn after that one overlaps it (quads that share no pixel may swap order without changing the
// picture), so a list of panels, icons and labels takes one call per texture rather than one per
// change. Quads wholly off the screen or transparent are dropped, and a textured image is drawn in
// pieces (SplitUIQuad): its transparent margins left out and its uniform middle drawn by a second
// program without a texture sample; solid pieces batch together like a texture of their own, the
// opaque ones with blending off. What an opaque solid piece drawn later hides is left out too (a
// pill's outline under its fill). Labels' glyphs are drawn whole by a third program, which reads the
// glyph atlas's distance fields.
// Buffers are reused, so a steady frame allocates nothing. Active only while the World holds a
// UICanvas.
#pragma once

#include <GLES3/gl3.h>

#include <unordered_map>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/ui/QuadSplit.h"
#include "engine/ui/UI.h"

namespace engine {

class GlResources;

class UIRenderer : public RenderPass {
public:
    explicit UIRenderer(World& world) : _world(world) {}

    void Render(int width, int height) override;
    [[nodiscard]] int Order() const override { return 50; }
    [[nodiscard]] bool Active() const override;
    [[nodiscard]] int LastDrawCalls() const { return _drawCalls; }
    [[nodiscard]] const UIDrawList& LastDrawList() const { return _list; }

private:
    struct V {
        float x, y, u, v, r, g, b, a;
        float edge;  // text: the field's rise per unit of texel value, over the pixel's footprint
    };
    struct Rect {
        float x0, y0, x1, y1;
        [[nodiscard]] bool Overlaps(const Rect& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    struct Batch {
        GLuint texture = 0;
        bool field = false;  // drawn by the text program: the texture holds distances
        Rect bounds{};
        std::vector<Rect> rects;
        std::vector<V> verts;
    };
    struct Piece {
        UIQuadPiece quad;
        GLuint key;  // the batch key: a texture, or kSolid / kOpaque
        float edge;  // > 0: a glyph, drawn by the text program (see V::edge)
    };
    struct Shape {
        uint64_t revision = 0;
        TextureShape shape;
    };
    // The batch keys of solid quads, drawn by the program without a texture (no texture has these
    // names): translucent ones blended, opaque ones written straight, which is the same picture for
    // less work per pixel.
    static constexpr GLuint kSolid = 0, kOpaque = ~GLuint{0};
    static GLuint SolidKey(const Color& c) { return c.a >= 1 ? kOpaque : kSolid; }
    bool EnsureGl();
    void ForgetGl();
    const TextureShape& ShapeOf(Texture& texture);
    void Collect(GLuint key, const UIQuadPiece& quad, float edge = 0) {
        _pieces.push_back({quad, key, edge});
    }
    void DropHidden();
    [[nodiscard]] static float FieldEdge(const UIDrawItem& p_item, const Texture& p_atlas);
    void Add(GLuint texture, const UIQuadPiece& quad, float sx, float sy, float edge = 0);
    Batch& BatchFor(GLuint texture, bool field, const Rect& rect);
    void DrawBatches();

    World& _world;
    GlResources* _gl = nullptr;
    bool _ready = false, _failed = false;
    uint64_t _glGeneration = 0;  // gl::ContextGeneration the names below were made under
    GLuint _program = 0, _solidProgram = 0, _fieldProgram = 0, _vao = 0, _vbo = 0, _ibo = 0;
    GLint _uTex = -1;
    size_t _iboQuads = 0;
    UIDrawList _list;
    std::unordered_map<uint64_t, Shape> _shapes;  // by texture id, scanned again when it changes
    std::vector<Batch> _batches;  // the first _batchCount are this frame's; the rest keep capacity
    size_t _batchCount = 0;
    std::vector<Piece> _pieces, _kept, _work;  // this frame's pieces in drawing order; DropHidden's
    std::vector<UIQuadPiece> _covers;
    std::vector<V> _verts;
    std::vector<uint32_t> _indices;
    int _drawCalls = 0;
};

}  // namespace engine
