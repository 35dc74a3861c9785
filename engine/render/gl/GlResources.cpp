#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Resources.h"
#include "engine/render/gl/ProgramCache.h"

namespace engine {

namespace {
uint64_t (*g_generationSource)() = nullptr;
bool g_lost = false;
uint64_t g_restores = 0;
}  // namespace

void SetGlContextGenerationSource(uint64_t (*source)()) {
    g_generationSource = source;
}

namespace gl {
void ContextLost() {
    if (!g_lost) Log("Render: the GL context is lost; drawing stops until it comes back");
    g_lost = true;
}

void ContextRestored() {
    g_lost = false;
    ++g_restores;
    Log("Render: a new GL context; every GL object is made again");
}

bool ContextIsLost() {
    return g_lost;
}

// Both counts only grow, so their sum changes whenever either does.
uint64_t ContextGeneration() {
    return (g_generationSource ? g_generationSource() : 0) + g_restores;
}

uint64_t RestoreCount() {
    return g_restores;
}
}  // namespace gl

void BindScreen(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

GlResources& GlResources::Of(World& world) {
    if (auto* r = world.GetSubsystem<GlResources>()) return *r;
    return world.AddSubsystem(std::make_unique<GlResources>());
}

// The World may outlive its context (the backend tears the window down first), and GL calls
// without a current context are undefined: the names die with the context, or with ReleaseGl.
GlResources::~GlResources() = default;

void GlResources::ReleaseGl() {
    FreeAll();
}

void GlResources::BeginFrame() {
    SyncContext();
    ++_frames;
    if (_frames % kCollectEveryFrames == 0) Collect();
    if (_frames % kTargetIdleFrames == 0) CollectTargets();
}

void GlResources::SyncContext() {
    const uint64_t gen = gl::ContextGeneration();
    if (gen == _generation) return;
    // A kept target was drawn once, by something that may be gone: its remaker draws it again.
    std::vector<std::string> kept;
    for (const auto& [name, rt] : _targets)
        if (rt.kept) kept.push_back(name);
    ForgetAll();
    _generation = gen;
    for (const std::string& name : kept) Resources::Instance().TargetLost(name);
}

void GlResources::ForgetAll() {
    _meshes.clear();
    _textures.clear();
    _targets.clear();
    _white = 0;
}

void GlResources::FreeAll() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.name);
    for (auto& [name, rt] : _targets) DeleteTarget(rt);
    if (_white) glDeleteTextures(1, &_white);
    ForgetAll();
}

void GlResources::DeleteTarget(RenderTarget& rt) {
    if (rt.fbo) glDeleteFramebuffers(1, &rt.fbo);
    if (rt.color) glDeleteTextures(1, &rt.color);
    if (rt.depth) glDeleteRenderbuffers(1, &rt.depth);
    rt = {};
}

void GlResources::FreeTarget(const std::string& name) {
    auto it = _targets.find(name);
    if (it == _targets.end()) return;
    DeleteTarget(it->second);
    _targets.erase(it);
}

void GlResources::CollectTargets() {
    // A target is a screen-sized image or a preview's picture, often a megabyte or more; one that
    // no pass drew into or sampled for a few frames belongs to a screen that has closed.
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (!it->second.kept && it->second.lastUsed + kTargetIdleFrames <= _frames) {
            DeleteTarget(it->second);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

void GlResources::CollectTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlResources::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    CollectTextures();
}

const GpuMesh* GlResources::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    GpuMesh& g = _meshes[mesh->Id()];
    if (g.vao && g.revision == mesh->Revision()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.revision = mesh->Revision();
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    g.bounds = mesh->ComputeBounds();
    g.center = g.bounds.Center();
    g.levelRectangle = mesh->FillsLevelRectangle();
    float r2 = 0;
    for (const Vertex& v : mesh->vertices) r2 = std::max(r2, (v.position - g.center).SqrMagnitude());
    g.radius = std::sqrt(r2);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    ++_uploads;
    return &g;
}

GLuint GlResources::WhiteTexture() {
    if (!_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &_white);
        glBindTexture(GL_TEXTURE_2D, _white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
}

namespace {
// A coverage texture is one byte a texel on the GPU too, read as white with that alpha through the
// texture's swizzle. WebGL has no swizzle: there it goes up as white RGBA texels.
#ifdef __EMSCRIPTEN__
constexpr bool kCoverageAsRgba = true;
#else
constexpr bool kCoverageAsRgba = false;
#endif

// Sends texels [x, x + w) x [y, y + h) of level 0, already in storage of the texture's size.
void SendRect(const Texture& texture, const std::vector<uint8_t>& pixels, Texture::TexelRect r) {
    const int width = texture.Width();
    if (texture.Format() == TexelFormat::Rgba8) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
            pixels.data() +
                (static_cast<size_t>(r.y) * static_cast<size_t>(width) + static_cast<size_t>(r.x)) * 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    if (!kCoverageAsRgba) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
            pixels.data() + static_cast<size_t>(r.y) * static_cast<size_t>(width) + static_cast<size_t>(r.x));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4, 255);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)) * 4 + 3] =
                pixels[static_cast<size_t>(r.y + y) * static_cast<size_t>(width) +
                       static_cast<size_t>(r.x + x)];
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}
}  // namespace

GLuint GlResources::TextureName(const std::shared_ptr<Texture>& texture) {
    if (!texture) return WhiteTexture();
    // A new texture often replaces one that just died (the glyph atlas growing or starting again):
    // its GL copy goes now rather than at the next sweep.
    if (_textures.find(texture->Id()) == _textures.end()) CollectTextures();
    GpuTexture& g = _textures[texture->Id()];
    if (g.name && g.revision == texture->Revision()) return g.name;
    if (!g.name) glGenTextures(1, &g.name);
    g.owner = texture;
    const uint64_t sentRevision = g.revision;
    g.revision = texture->Revision();
    glBindTexture(GL_TEXTURE_2D, g.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool coverage = texture->Format() == TexelFormat::Coverage8;
    const bool mipmapped = texture->m_mipmaps && !coverage;
    int w = texture->Width(), h = texture->Height();
    // Read through a const view: writing access would make the texture keep its pixels.
    const std::vector<uint8_t>& pixels = std::as_const(*texture).Pixels();
    // Filters before the image: a driver sizes a new texture's storage by its filter, and with the
    // default (a mipmapped one) it makes room for every level, a third more than one level needs.
    GLint wrap = texture->m_repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint min = texture->m_filter ? (mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                  : (mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->m_filter ? GL_LINEAR : GL_NEAREST);
    // A texture that changes in place (the glyph atlas) keeps its storage and sends only the texels
    // that changed since its last upload: the driver copies them in, nothing is allocated.
    if (!mipmapped && !g.mipmapped && g.width == w && g.height == h) {
        Texture::TexelRect changed;
        if (!texture->ChangedSince(sentRevision, changed)) changed = {0, 0, w, h};
        if (!changed.Empty()) SendRect(*texture, pixels, changed);
        texture->ChangesSent(g.revision);
        texture->DropPixels();
        ++_uploads;
        return g.name;
    }
    g.width = w;
    g.height = h;
    g.mipmapped = mipmapped;
    if (coverage && !kCoverageAsRgba) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    } else if (coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SendRect(*texture, pixels, {0, 0, w, h});
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    texture->ChangesSent(g.revision);
    // The smaller levels are made here rather than by glGenerateMipmap: a software rasteriser
    // draws those into the texture, and from then on treats it as a render target that every
    // later frame must wait for before it samples the texture (milliseconds a frame).
    if (mipmapped) {
        std::vector<uint8_t> level = HalveRgba(pixels, w, h);
        for (int i = 1; w > 1 || h > 1; ++i) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            if (w > 1 || h > 1) level = HalveRgba(level, w, h);
        }
    }
    // With a software rasteriser the GPU's copy is in this process too: a texture that can draw its
    // pixels again (after a context loss) does not keep a second one.
    texture->DropPixels();
    ++_uploads;
    return g.name;
}

const RenderTarget* GlResources::Target(const std::string& name, int width, int height, bool withDepth,
                                        bool keep) {
    RenderTarget& rt = _targets[name];
    rt.lastUsed = _frames;
    rt.kept = rt.kept || keep;
    if (rt.fbo && rt.width == width && rt.height == height && (rt.depth != 0) == withDepth) return &rt;
    if (!rt.fbo) {
        glGenFramebuffers(1, &rt.fbo);
        glGenTextures(1, &rt.color);
    }
    if (withDepth && !rt.depth) glGenRenderbuffers(1, &rt.depth);
    if (!withDepth && rt.depth) {
        glDeleteRenderbuffers(1, &rt.depth);
        rt.depth = 0;
    }
    rt.width = width;
    rt.height = height;
    glBindTexture(GL_TEXTURE_2D, rt.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // one level: see TextureName
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.color, 0);
    if (rt.depth) {
        glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log("Render: render texture '" + name + "' is incomplete (status " + std::to_string(status) + ")");
        FreeTarget(name);
        return nullptr;
    }
    return &rt;
}

GLuint GlResources::TargetTexture(const std::string& name) const {
    auto it = _targets.find(name);
    if (it == _targets.end()) return 0;
    it->second.lastUsed = _frames;
    return it->second.color;
}

namespace {
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    const char* parts[] = {kShaderPreamble, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log(std::string("Render: shader '") + name + "' does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint GlResources::BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const gl::ProgramCacheEntry cached = gl::ProgramCacheEntryFor(vertexSource, fragmentSource);
    if (GLuint p = gl::LoadCachedProgram(name, cached)) return p;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
    if (!cached.path.empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        Log(std::string("Render: shader '") + name + "' does not link: " + info);
        glDeleteProgram(p);
        return 0;
    }
    gl::StoreProgram(name, p, cached);
    return p;
}

}  // namespace engine
