#include "engine/render/gl/UIRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/GlResources.h"

namespace engine {

namespace {
const char* kVs = R"(
precision highp float;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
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
}  // namespace

bool UIRenderer::Active() const {
    return UICanvas::Any(_world);
}

bool UIRenderer::EnsureGl() {
    if (_ready) return true;
    if (_failed) return false;
    _gl = &GlResources::Of(_world);
    _program = GlResources::BuildProgram("ui", kVs, kFs);
    if (!_program) {
        _failed = true;
        Log("Render: the UI renderer is off (no shader)");
        return false;
    }
    _uTex = glGetUniformLocation(_program, "uTex");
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);
    _ready = true;
    return true;
}

void UIRenderer::Flush(GLuint texture) {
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
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    _verts.clear();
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
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    float sx = 2.0f / static_cast<float>(width), sy = 2.0f / static_cast<float>(height);
    GLuint current = 0;
    bool any = false;
    for (const UIDrawItem& it : _list.items) {
        GLuint tex = 0;
        if (it.target) {
            tex = _gl->TargetTexture(*it.target);
            if (!tex) continue;  // nothing drawn into it yet
        } else if (it.texture) {
            tex = _gl->TextureName(*it.texture);
        } else {
            tex = _gl->WhiteTexture();
        }
        if (any && tex != current) Flush(current);
        current = tex;
        any = true;
        float x0 = it.x0 * sx - 1, x1 = it.x1 * sx - 1, y0 = 1 - it.y0 * sy, y1 = 1 - it.y1 * sy;
        const Color& c = it.color;
        _verts.push_back({x0, y0, it.u0, it.v0, c.r, c.g, c.b, c.a});
        _verts.push_back({x1, y0, it.u1, it.v0, c.r, c.g, c.b, c.a});
        _verts.push_back({x1, y1, it.u1, it.v1, c.r, c.g, c.b, c.a});
        _verts.push_back({x0, y1, it.u0, it.v1, c.r, c.g, c.b, c.a});
    }
    if (any) Flush(current);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
