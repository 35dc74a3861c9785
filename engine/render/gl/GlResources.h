// GL objects shared by the renderers of one World: uploaded meshes and textures (keyed by the
// CPU object's id, uploaded once and again only when its revision changes, freed when the CPU
// object dies), render targets by name (freed when nothing has drawn into or from one for a
// while, made again on the next use), and shader compilation. Every failure logs one
// "Render: ..." line and yields a null GL name; drawing with it draws nothing.
//
// Context loss: when the backend makes a new GL context the old names are meaningless. Install a
// generation source (the desktop backend's GlContextGeneration), or call gl::ContextRestored, and
// the cache forgets (does not delete) everything when the generation changes.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

void SetGlContextGenerationSource(uint64_t (*source)());

namespace gl {
// A context lost and given back (a browser drops a WebGL context under memory pressure or a GPU
// reset). ContextLost: every GL name the renderers hold is dead, and the backend draws nothing
// until ContextRestored, which says a fresh context is current. From then on each GL owner forgets
// its names (no glDelete* on a dead name) and makes them again at its next frame from what the
// engine still holds: shaders from their source, meshes and textures from their CPU objects (one
// with a remaker draws its pixels again, the glyph atlas keeps its own), render targets on demand,
// the blur's still from the scene drawn once more. The game itself never notices.
void ContextLost();
void ContextRestored();
[[nodiscard]] bool ContextIsLost();
// Changes whenever the names made before are no longer valid: a new context from the installed
// generation source, or a restore. GL owners keep the value they built under.
[[nodiscard]] uint64_t ContextGeneration();
// Restores so far (ContextGeneration without the generation source).
[[nodiscard]] uint64_t RestoreCount();
}  // namespace gl

// The window's own framebuffer as the draw target, at the drawable size in pixels (a GL backend's
// FrameDesc::bindScreen).
void BindScreen(int width, int height);

// The first lines of every shader the renderers build. Shading is mediump, which phones run fastest;
// a vertex shader that places vertices restates highp (the vertex default) so positions keep it.
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision mediump float;\n";

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t revision = 0;
    std::weak_ptr<Mesh> owner;
    Vec3 center;  // a sphere around every vertex, in the mesh's own space, for culling
    float radius = 0;
    // A level rectangle filled edge to edge (Mesh::FillsLevelRectangle), and its bounds.
    bool levelRectangle = false;
    Bounds bounds;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;  // depth 0: a target without one
    int width = 0, height = 0;
    mutable uint64_t lastUsed = 0;  // BeginFrame count at the last Target or TargetTexture
    bool kept = false;              // drawn once and shown later: never collected as idle
};

class GlResources : public Subsystem {
public:
    static GlResources& Of(World& world);
    ~GlResources() override;

    // Call at the start of every Render: checks the context generation, frees GL objects whose CPU
    // owner died (every few hundred frames).
    void BeginFrame();
    // Deletes every GL object now; only with this World's context current. Without it the
    // objects die with their context.
    void ReleaseGl();

    // Null (0 vao) when the mesh is empty.
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    // A white 1x1 texture when `texture` is null.
    GLuint TextureName(const std::shared_ptr<Texture>& texture);
    GLuint WhiteTexture();
    // Created or resized on demand (with a depth buffer only when asked); null when the driver
    // refuses. A kept target outlives idle sweeps (an icon drawn once, shown whenever its cell
    // scrolls into view); FreeTarget still deletes it. A new context loses it with the rest, and
    // its remaker (Resources::SetTargetRemaker) is told so at the next BeginFrame.
    const RenderTarget* Target(const std::string& name, int width, int height, bool withDepth = true,
                               bool keep = false);
    // The colour texture of a render target drawn earlier, 0 when none has that name.
    [[nodiscard]] GLuint TargetTexture(const std::string& name) const;
    // Deletes a render target now (nothing when there is none of that name).
    void FreeTarget(const std::string& name);
    [[nodiscard]] size_t TargetCount() const { return _targets.size(); }
    // BeginFrame calls between sweeps of GL objects whose CPU owner died.
    static constexpr uint64_t kCollectEveryFrames = 300;
    // BeginFrame calls without a use after which a render target is deleted (each pass begins a
    // frame, so a few frames of the game).
    static constexpr uint64_t kTargetIdleFrames = 30;

    // Links a program from vertex and fragment sources; 0 (and one log line) on failure. Both
    // sources start after kShaderPreamble, which is put in front of them here. With a program
    // cache folder set (gl/ProgramCache.h) it links from the kept binary when one reads and links.
    static GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

    [[nodiscard]] uint64_t UploadCount() const { return _uploads; }

private:
    void SyncContext();
    void ForgetAll();
    void FreeAll();
    void Collect();
    void CollectTextures();
    void CollectTargets();
    static void DeleteTarget(RenderTarget& rt);

    struct GpuTexture {
        GLuint name = 0;
        uint64_t revision = 0;
        std::weak_ptr<Texture> owner;
        int width = 0, height = 0;  // of level 0 as last uploaded
        bool mipmapped = false;
    };
    std::map<uint64_t, GpuMesh> _meshes;
    std::map<uint64_t, GpuTexture> _textures;
    std::map<std::string, RenderTarget> _targets;
    GLuint _white = 0;
    uint64_t _generation = 0;
    uint64_t _frames = 0;
    uint64_t _uploads = 0;
};

}  // namespace engine
