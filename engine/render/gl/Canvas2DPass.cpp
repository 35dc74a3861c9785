/*
 * Draws the arena's flat shapes as alpha-blended triangles with GL ES 3. Each frame the collected
 * items become quads in a CPU vertex list, which is uploaded to one buffer and drawn in a single
 * call, so list order alone decides what covers what. GL names are usable only in the context that
 * made them, so Render goes through EnsureGL before touching them, and ReleaseGL checks the same
 * generation before deleting.
 */
#include "engine/render/gl/Canvas2DPass.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlResources.h"

namespace engine {
namespace {

// Per vertex: world x, z; local u, v in -1..1 over the shape's square; colour; 1 for a circle.
constexpr int kFloatsPerVertex = 9;
constexpr int kVerticesPerShape = 6;

const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec2 aWorld;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCircle;
uniform vec2 uCentre;
uniform vec2 uScale;
out vec2 vLocal;
out vec4 vColor;
out float vCircle;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vCircle = aCircle;
    gl_Position = vec4((aWorld - uCentre) * uScale, 0.0, 1.0);
}
)";

// Circles are quads cut round in the fragment stage, with a one-pixel soft edge.
const char* kFragmentShader = R"(
in vec2 vLocal;
in vec4 vColor;
in float vCircle;
out vec4 oColor;
void main() {
    float alpha = vColor.a;
    if (vCircle > 0.5) {
        float d = length(vLocal);
        float edge = max(fwidth(d), 1e-4);
        float cover = clamp((1.0 - d) / edge + 0.5, 0.0, 1.0);
        if (cover <= 0.0) discard;
        alpha *= cover;
    }
    oColor = vec4(vColor.rgb, alpha);
}
)";

// Appends six vertices for one item. The unscaled corner travels along with the world position, so
// the fragment stage finds a circle's rim at distance 1 whatever the item's size.
void PushQuad(std::vector<float>& v, const Canvas2DItem& item) {
    float rad = item.yawDegrees * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    float circle = item.kind == Shape2D::Kind::Circle ? 1.0f : 0.0f;
    // Local (u, v) corners; two triangles.
    const float corners[kVerticesPerShape][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
        float lx = k[0] * item.halfSize.x;
        float lz = k[1] * item.halfSize.y;
        // Yaw about +y: positive angles turn +z towards +x.
        float wx = item.centre.x + lx * c + lz * s;
        float wz = item.centre.y - lx * s + lz * c;
        v.insert(v.end(),
                 {wx, wz, k[0], k[1], item.color.r, item.color.g, item.color.b, item.color.a, circle});
    }
}

}  // namespace

// The sum changes when either counter moves on, so one comparison covers both a new context and a
// restored one.
uint64_t Canvas2DPass::Generation() const {
    return (_generationSource ? _generationSource() : 0) + gl::RestoreCount();
}

// Returns whether the pass can draw in the present context. A failed build is remembered too, so
// the shaders are not compiled again every frame, only once the generation changes or after
// ReleaseGL.
bool Canvas2DPass::EnsureGL() {
    uint64_t generation = Generation();
    if (_built && _generation == generation) return !_failed;
    // Names from an older context died with it; start over.
    _program = _vao = _vbo = 0;
    // A new buffer has no storage, so zero makes the next Render allocate it before uploading.
    _vboBytes = 0;
    _failed = false;
    _built = true;
    _generation = generation;

    // Compile and link failures are logged by the builder.
    _program = GlResources::BuildProgram("Canvas2D", kVertexShader, kFragmentShader);
    if (!_program) {
        _failed = true;
        return false;
    }
    _uCentre = glGetUniformLocation(_program, "uCentre");
    _uScale = glGetUniformLocation(_program, "uScale");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Nine floats make a stride of 36 bytes; the attributes start at floats 0, 2, 4 and 8,
    // matching the order PushQuad writes.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attrib = [&](GLuint index, GLint size, int offsetFloats) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(
            index, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(offsetFloats * sizeof(float))));
    };
    attrib(0, 2, 0);
    attrib(1, 2, 2);
    attrib(2, 4, 4);
    attrib(3, 1, 8);
    glBindVertexArray(0);
    return true;
}

void Canvas2DPass::Render(int width, int height) {
    const World* world = _world ? _world : (World::HasCurrent() ? &World::Current() : nullptr);
    if (width <= 0 || height <= 0 || !world) return;
    if (!EnsureGL()) return;

    Color clear = Canvas2D::ClearColor();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Canvas2D::Collect(*world, _items);
    _vertices.clear();
    Vec2 centre = Canvas2D::ViewCentre();
    float half = Canvas2D::ViewHalfExtent();
    // The ground goes in first, so every shape is painted over it.
    PushQuad(_vertices, {Shape2D::Kind::Box, Canvas2D::GroundColor(), centre, {half, half}, 0, 0});
    for (const Canvas2DItem& item : _items) PushQuad(_vertices, item);

    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    size_t bytes = _vertices.size() * sizeof(float);
    // With the ground and three shapes, 4 quads of 216 bytes need 864; 1296 are reserved, enough
    // for 6 quads.
    if (bytes > _vboBytes) {
        // Grow with headroom so a few more shapes next frame do not reallocate the buffer again.
        _vboBytes = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());

    // Clip space spans 2 across each axis: pixels per unit x 2 / drawable size.
    float ppu = Canvas2D::PixelsPerUnit(width, height);
    glUseProgram(_program);
    glUniform2f(_uCentre, centre.x, centre.y);
    // At 40 pixels per unit and a width of 800 the x scale is 0.1, so a point 10 units from the
    // centre lands on the screen's edge.
    glUniform2f(_uScale, 2.0f * ppu / static_cast<float>(width), 2.0f * ppu / static_cast<float>(height));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

// Names from another generation are forgotten without deletion, since the same numbers could
// belong to other objects in the present context. A later Render builds everything anew.
void Canvas2DPass::ReleaseGL() {
    if (_built && _generation == Generation()) {
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_program) glDeleteProgram(_program);
    }
    _program = _vao = _vbo = 0;
    _vboBytes = 0;
    _built = false;
    _failed = false;
}

}  // namespace engine
