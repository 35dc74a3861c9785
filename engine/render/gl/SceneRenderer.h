// The 3-D scene pass: for every enabled Camera of its World, lowest depth first, it clears as the
// camera asks (or, when a level backdrop fills the whole view, draws that first in the clear's
// place), then draws every active MeshRenderer on a layer in the camera's culling mask whose
// bounding sphere meets the view, lit by the World's RenderSettings (directional Lambert +
// hemispheric ambient + a soft rim), then the blob shadows of shadow casters on the ground plane
// (y = 0), then translucent meshes, then the particles as camera-facing soft quads. Cameras with a
// target texture draw into a framebuffer object of that name, which the UI can show.
//
// The cameras that draw to the screen draw at the scaler's share of its resolution (see
// RenderScale), into a target of that size stretched over the screen at the end of the pass, under
// the interface, which stays sharp. Cameras with a target texture keep their full size.
//
// Order 0; Active only while the World holds a Camera. GL objects are made on first use and
// cached (see GlResources); the draw lists are reused, so a steady frame allocates nothing.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderScale.h"
#include "engine/render/StaticBatches.h"

namespace engine {

class Camera;
class MeshRenderer;
struct Material;
class ParticleSystem;
class GlResources;
struct GpuMesh;
struct RenderTarget;
struct Bounds;
class Frustum;

class SceneRenderer : public RenderPass {
public:
    // Full size until the scaler is made adaptive (Scaler().Fix(0)) or given a smaller scale.
    explicit SceneRenderer(World& world) : _world(world) { _scaler.Fix(1); }

    void Render(int width, int height) override;
    [[nodiscard]] int Order() const override { return 0; }
    [[nodiscard]] bool Active() const override;

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int culled = 0;       // meshes left out as outside a camera's view (summed over the cameras)
        int stillMerged = 0;  // still renderers drawn inside the batches (StaticBatches), this frame
        int64_t triangles = 0;
        int shadows = 0;
        int particles = 0;
        int clearsSkipped = 0;        // cameras whose ground filled the view, drawn as their clear
        int groundsWithoutDepth = 0;  // of those, the ones with nothing below: no depth work for it
        float scale = 1;              // of the screen's side, that the screen's cameras drew at
    };
    [[nodiscard]] const Stats& LastFrame() const { return _stats; }
    // Adaptive from the frames' cost unless fixed (RenderScaler::Fix).
    [[nodiscard]] RenderScaler& Scaler() { return _scaler; }

    // Whether a level rectangle (the bounds of a mesh that fills them, placed by `model`) shows its
    // front at every pixel the camera draws into, between its near and far planes. The rays through
    // the view's four corners meeting it there is enough: what they enclose on the plane is convex.
    static bool RectangleCoversView(const Camera& cam, int width, int height, const Mat4& model,
                                    const Bounds& bounds);

private:
    struct SpriteVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    bool EnsureGl();
    void ForgetGl();
    void DrawCamera(Camera& camera, int width, int height, int sceneWidth, int sceneHeight);
    // The screen's cameras' target this frame: the screen, the blur's capture or a scaled one.
    void ChooseScreenTarget(int width, int height);
    [[nodiscard]] bool FirstScreenCameraClearsAll() const;
    void StretchToScreen(int width, int height);
    float MeasuredScale(int width, int height);
    // DrawCamera's steps, in order: the meshes it sees (into _onLayers and _visible), the opaque
    // ones' draw order (_opaque), whether a ground that fills the view moved to the front of it to
    // stand in for the clear, the clear, and the quads of the blob shadows and of the particles
    // (into _sprites).
    void CollectVisible(const Camera& camera, const Frustum& frustum, Vec3 eye);
    void CollectBatches(const Camera& camera, const Frustum& frustum, Vec3 eye);
    // One into _visible when it meets the view; `batch` when it is a merge of still renderers.
    void AddVisible(const Material& material, bool backdrop, bool batch, const GpuMesh* mesh,
                    const Mat4& model, const Frustum& frustum, Vec3 eye);
    void SortOpaque();
    bool PutGroundFirst(const Camera& camera, int width, int height);
    bool PrepareGroundWithoutDepth();
    bool BuildMeshProgram(int program);
    void Clear(const Camera& camera);
    void CollectShadows(const Frustum& frustum);
    void CollectParticles(const Camera& camera);
    void SetViewUniforms(const Mat4& viewProj, Vec3 eye);
    void DrawMeshes(bool translucent);
    void DrawSprites(const Mat4& viewProj, float softness, GLenum srcBlend, GLenum dstBlend);

    World& _world;
    GlResources* _gl = nullptr;
    GLuint _screenFbo = 0;                  // what a camera without a target texture draws into this frame
    const RenderTarget* _scaled = nullptr;  // _screenFbo's target when the scene is drawn smaller
    int _sceneW = 0, _sceneH = 0;           // the screen's cameras' size in pixels, this frame
    RenderScaler _scaler;
    double _lastClock = -1;  // process CPU seconds at the previous frame's start
    bool _ready = false, _failed = false;
    uint64_t _glGeneration = 0;  // gl::ContextGeneration the names below were made under
    // The lit mesh shader with a texture, and without one (the colour per vertex alone); each also
    // clipped at the ground's plane.
    static constexpr int kTextured = 0, kFlat = 1, kClipped = 2, kMeshPrograms = 4;
    GLuint _meshPrograms[kMeshPrograms] = {}, _spriteProgram = 0;
    struct MeshUniforms {
        GLint model, viewProj, normal, tex, color, lightDir, lightColor, ambient, rim, eye, unlit, fogColor,
            fog, groundY;
    };
    MeshUniforms _mu[kMeshPrograms]{};
    struct {
        GLint viewProj, softness, groundY;
    } _su{};
    GLuint _spriteVao = 0, _spriteVbo = 0, _spriteIbo = 0;
    size_t _spriteIboQuads = 0;

    std::vector<Camera*> _cameras;
    const std::vector<MeshRenderer*>* _renderers = nullptr;  // the World's registry, this frame
    struct Visible {
        const Material* material;
        bool backdrop;
        const GpuMesh* mesh;
        Mat4 model;
        float depth;  // opaque draw order key: nearest first, surfaces that fill the view last
        bool sunk;    // reaches below the ground's plane (PrepareGroundWithoutDepth)
    };
    std::vector<MeshRenderer*> _onLayers;  // on the camera's layers, culled or not
    StaticBatches _still;                  // what of the scenery is drawn merged
    std::vector<Visible> _visible;
    std::vector<size_t> _opaque;       // indices into _visible, in draw order
    bool _groundFirst = false;         // _opaque[0] fills the view: drawn first, as the clear
    bool _groundWithoutDepth = false;  // ... and drawn without depth, what is below it clipped
    float _groundY = 0;                // the plane of that ground
    const std::vector<ParticleSystem*>* _particleSystems = nullptr;
    std::vector<SpriteVertex> _sprites;
    std::vector<uint32_t> _spriteIndices;
    Stats _stats;
};

}  // namespace engine
