#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Frustum.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"

namespace engine {

namespace {

// Lit per vertex: on a software rasteriser, as on a phone's GPU, the fragment stage is what a frame
// pays for at every pixel, and the models are small and low-poly enough that the light, the rim and
// the fog change too little across a triangle to show. The vertex stage folds them into a factor
// and an offset: the fragment is texture * factor + offset.
const char* kMeshVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform vec3 uEye;
uniform float uUnlit;
uniform vec3 uFogColor;
uniform vec2 uFog;
#ifdef CLIP
uniform float uGroundY;
out float vHeight;
#endif
#ifdef FLAT
out vec4 vColor;
#else
out vec4 vScale;
out vec3 vOffset;
out vec2 vUv;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormal * aNormal);
    vec3 l = normalize(-uLightDir);
    // Half-wrapped Lambert: the dark side keeps some shape instead of going flat.
    float ndl = max(dot(n, l) * 0.8 + 0.2, 0.0);
    vec3 v = normalize(uEye - w.xyz);
    vec3 ambient = uAmbient * mix(0.7, 1.0, 0.5 + 0.5 * n.y);
    float r = 1.0 - max(dot(n, v), 0.0);
    vec3 light = mix(ambient + uLightColor * ndl, vec3(1.0), uUnlit);
    vec3 rim = (1.0 - uUnlit) * uRim * r * r * r * uLightColor;
    float d = length(uEye - w.xyz);
    float f = uFog.y > uFog.x ? clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    vec4 tint = aColor * uColor;
#ifdef FLAT
    vColor = vec4(tint.rgb * light * (1.0 - f) + rim * (1.0 - f) + uFogColor * f, tint.a);
#else
    vScale = vec4(tint.rgb * light * (1.0 - f), tint.a);
    vOffset = rim * (1.0 - f) + uFogColor * f;
    vUv = aUv;
#endif
#ifdef CLIP
    vHeight = w.y - uGroundY;
#endif
    gl_Position = uViewProj * w;
}
)";

// A mesh that reaches below a ground drawn without depth shows only what lies above the ground.
const char* kClipFs = R"(
#ifdef CLIP
in float vHeight;
#define CLIP_BELOW_GROUND if (vHeight < 0.0) discard;
#else
#define CLIP_BELOW_GROUND
#endif
)";

const char* kMeshFs = R"(
in vec4 vScale;
in vec3 vOffset;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    CLIP_BELOW_GROUND
    vec4 t = texture(uTex, vUv);
    oColor = vec4(t.rgb * vScale.rgb + vOffset, t.a * vScale.a);
}
)";

// A material without a texture takes its colour from the vertices alone: no sample and one
// interpolant where the textured shader has three, at every pixel (most props, and the ground,
// which covers most of the picture, are coloured per vertex). The vertex stage adds the offset in.
const char* kFlatMeshFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() {
    CLIP_BELOW_GROUND
    oColor = vColor;
}
)";

const char* kSpriteVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uGroundY;
out vec2 vUv;
out vec4 vColor;
out float vHeight;
void main() {
    vUv = aUv;
    vColor = aColor;
    vHeight = aPos.y - uGroundY;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A round sprite: full alpha inside `uSoftness` of the radius, fading to 0 at the rim; nothing of
// it below a ground drawn without depth (uGroundY far below otherwise). Sprites are blended and
// write no depth, so a pixel of alpha 0 leaves the picture as it was: no discard, which on a
// software rasteriser makes every pixel of a sprite dearer (a tenth of a match frame).
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vHeight;
uniform float uSoftness;
out vec4 oColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = (1.0 - smoothstep(uSoftness, 1.0, r)) * step(0.0, vHeight);
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

constexpr float kSqrt2 = 1.41421356f;  // a square's corner from its centre, in half sides

// The largest stretch the matrix gives any axis: a bounding sphere's radius grows by it.
float MaxAxisScale(const Mat4& m) {
    float s = 0;
    for (int c = 0; c < 3; ++c)
        s = std::max(s, m.At(0, c) * m.At(0, c) + m.At(1, c) * m.At(1, c) + m.At(2, c) * m.At(2, c));
    return std::sqrt(s);
}

// A registry keeps destroyed components until the destroy point frees them; a scan of the scene
// would not have met them, nor those of an object waiting to be destroyed.
bool Listed(const Component& c) {
    return c.IsAlive() && !c.gameObject().DestroyRequested();
}

void Mat3From(const Mat4& m, float out[9]) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.At(r, c);
}

}  // namespace

bool SceneRenderer::RectangleCoversView(const Camera& cam, int width, int height, const Mat4& model,
                                        const Bounds& bounds) {
    int vx, vy, vw, vh;
    cam.PixelRect(width, height, vx, vy, vw, vh);
    // Two edges from one corner, in the order whose cross product is the rectangle's front.
    const Vec3 c0 = model.MultiplyPoint(bounds.min);
    const Vec3 ez = model.MultiplyPoint({bounds.min.x, bounds.min.y, bounds.max.z}) - c0;
    const Vec3 ex = model.MultiplyPoint({bounds.max.x, bounds.min.y, bounds.min.z}) - c0;
    const Vec3 n = Vec3::Cross(ez, ex);
    const float a = Vec3::Dot(ez, ez), b = Vec3::Dot(ez, ex), c = Vec3::Dot(ex, ex);
    const float det = a * c - b * b;
    if (!(det > 0)) return false;
    const Vec3 forward = cam.gameObject().transform().Rotation() * Vec3::Forward();
    // A hair inside every limit: the corners of the view are pixel edges, so every pixel centre
    // lies strictly inside them.
    constexpr float kIn = 1e-4f;
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& k : corners) {
        const Vec2 p{static_cast<float>(vx) + k[0] * static_cast<float>(vw),
                     static_cast<float>(vy) + k[1] * static_cast<float>(vh)};
        const Ray ray = cam.ScreenPointToRay(p, width, height);
        const float towards = Vec3::Dot(n, ray.direction);
        if (!(towards < 0)) return false;  // parallel, or it sees the back, which is culled
        const float t = Vec3::Dot(n, c0 - ray.origin) / towards;
        const float depth = t * Vec3::Dot(ray.direction, forward);
        if (!(depth > cam.m_near * (1 + kIn) && depth < cam.m_far * (1 - kIn))) return false;
        const Vec3 w = ray.origin + ray.direction * t - c0;
        const float d = Vec3::Dot(ez, w), e = Vec3::Dot(ex, w);
        const float u = (c * d - b * e) / det, v = (a * e - b * d) / det;
        if (!(u > kIn && u < 1 - kIn && v > kIn && v < 1 - kIn)) return false;
    }
    return true;
}

bool SceneRenderer::Active() const {
    return Camera::Any(_world);
}

// Names from a context that is gone are dropped, never deleted; a new context may build what an old
// one refused.
void SceneRenderer::ForgetGl() {
    _ready = _failed = false;
    for (GLuint& p : _meshPrograms) p = 0;
    _spriteProgram = 0;
    _spriteVao = _spriteVbo = _spriteIbo = 0;
    _spriteIboQuads = 0;
}

bool SceneRenderer::EnsureGl() {
    if (_glGeneration != gl::ContextGeneration()) {
        ForgetGl();
        _glGeneration = gl::ContextGeneration();
    }
    if (_ready) return true;
    if (_failed) return false;
    _gl = &GlResources::Of(_world);
    _spriteProgram = GlResources::BuildProgram("sprite", kSpriteVs, kSpriteFs);
    if (!BuildMeshProgram(kTextured) || !BuildMeshProgram(kFlat) || !_spriteProgram) {
        _failed = true;
        Log("Render: the scene renderer is off (no shader)");
        return false;
    }
    _su = {glGetUniformLocation(_spriteProgram, "uViewProj"),
           glGetUniformLocation(_spriteProgram, "uSoftness"),
           glGetUniformLocation(_spriteProgram, "uGroundY")};
    glGenVertexArrays(1, &_spriteVao);
    glGenBuffers(1, &_spriteVbo);
    glGenBuffers(1, &_spriteIbo);
    glBindVertexArray(_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _spriteIbo);
    glBindVertexArray(0);
    _ready = true;
    return true;
}

// The clipped variants are built on first need: most frames have none.
bool SceneRenderer::BuildMeshProgram(int p) {
    if (_meshPrograms[p]) return true;
    std::string vs, fs = kClipFs;
    if (p & kClipped) vs = fs = "#define CLIP 1\n";
    if (p & kClipped) fs += kClipFs;
    if ((p & ~kClipped) == kFlat) vs += "#define FLAT 1\n";
    vs += kMeshVs;
    fs += (p & ~kClipped) == kFlat ? kFlatMeshFs : kMeshFs;
    _meshPrograms[p] =
        GlResources::BuildProgram((p & kClipped) ? "clipped mesh" : "mesh", vs.c_str(), fs.c_str());
    if (!_meshPrograms[p]) return false;
    auto mu = [&](const char* n) { return glGetUniformLocation(_meshPrograms[p], n); };
    _mu[p] = {mu("uModel"),    mu("uViewProj"),   mu("uNormal"),  mu("uTex"),    mu("uColor"),
              mu("uLightDir"), mu("uLightColor"), mu("uAmbient"), mu("uRim"),    mu("uEye"),
              mu("uUnlit"),    mu("uFogColor"),   mu("uFog"),     mu("uGroundY")};
    return true;
}

void SceneRenderer::Render(int width, int height) {
    _stats = {};
    if (width <= 0 || height <= 0 || !EnsureGl()) return;
    _gl->BeginFrame();
    Camera::AllCameras(_world, _cameras);
    // The World's registries, in scene order; nothing adds to them while a frame is drawn.
    _renderers = &_world.Registry<MeshRenderer>().Items();
    _particleSystems = &_world.Registry<ParticleSystem>().Items();
    _still.Update(*_renderers);
    ChooseScreenTarget(width, height);
    for (Camera* cam : _cameras) DrawCamera(*cam, width, height, _sceneW, _sceneH);
    if (_scaled) StretchToScreen(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The cost of a frame is the process's CPU time from one frame's start to the next: every thread,
// so a software rasteriser's work counts (with frames in flight, a frame or two late, which the
// scaler's window of frames averages out).
float SceneRenderer::MeasuredScale(int width, int height) {
    if (_scaler.Fixed()) return _scaler.Scale(width, height);
    const double now = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const double cost = _lastClock < 0 ? 0 : now - _lastClock;
    _lastClock = now;
    return cost > 0 ? _scaler.AddFrame(static_cast<float>(cost * 1000), width, height)
                    : _scaler.Scale(width, height);
}

// The smaller target is stretched over the whole screen: the first camera to draw into it must
// clear all of it, or what it held before would show.
bool SceneRenderer::FirstScreenCameraClearsAll() const {
    for (const Camera* cam : _cameras) {
        if (!cam->m_targetTexture.empty()) continue;
        const auto& v = cam->m_viewport;
        return cam->m_clearMode == Camera::ClearMode::Color && v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 &&
               v.y + v.height >= 1;
    }
    return false;
}

void SceneRenderer::ChooseScreenTarget(int width, int height) {
    const float scale = MeasuredScale(width, height);
    // On the frame a popup's blurred still is taken, the screen's cameras draw into the blur's own
    // target, at full size: reading the screen back would stall a browser's GPU.
    BlurPass* blur = _world.GetSubsystem<BlurPass>();
    const RenderTarget* capture = blur ? blur->SceneTarget(width, height) : nullptr;
    _screenFbo = capture ? capture->fbo : 0;
    _scaled = nullptr;
    _sceneW = width;
    _sceneH = height;
    if (capture || scale >= 1 || !FirstScreenCameraClearsAll()) return;
    int w, h;
    RenderScaler::ScaledSize(scale, width, height, w, h);
    _scaled = _gl->Target("scene at render scale", w, h, true);
    if (!_scaled) return;  // drawn at full size, then
    _screenFbo = _scaled->fbo;
    _sceneW = w;
    _sceneH = h;
    _stats.scale = scale;
}

// Filtered: the scene has no text, and a bilinear stretch keeps the dogs' edges smooth.
void SceneRenderer::StretchToScreen(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _scaled->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, _sceneW, _sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

// `width` x `height` is the screen; the screen's cameras draw into `sceneWidth` x `sceneHeight`.
void SceneRenderer::DrawCamera(Camera& cam, int width, int height, int sceneWidth, int sceneHeight) {
    int vx, vy, vw, vh;
    if (!cam.m_targetTexture.empty()) {
        cam.PixelRect(width, height, vx, vy, vw, vh);
        const RenderTarget* rt = _gl->Target(cam.m_targetTexture, vw, vh, true, cam.m_keepTarget);
        if (!rt) return;
        glBindFramebuffer(GL_FRAMEBUFFER, rt->fbo);
    } else {
        width = sceneWidth;
        height = sceneHeight;
        cam.PixelRect(width, height, vx, vy, vw, vh);
        glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    }
    ++_stats.cameras;
    glViewport(vx, vy, vw, vh);
    // Cleared under the scissor even when the camera fills its target: on the software
    // rasteriser a full clear without it makes the frame's later drawing slower (the bench's
    // reference frame takes about 1.4x as long).
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    Mat4 view = cam.ViewMatrix();
    Mat4 viewProj = cam.ProjectionMatrix(static_cast<float>(vw) / static_cast<float>(vh)) * view;
    Vec3 eye = cam.gameObject().transform().Position();

    // Whole objects outside the view never reach the driver: on a software rasteriser the vertex
    // work runs on this thread, and the follow camera sees a fraction of the arena.
    const Frustum frustum = Frustum::FromViewProjection(viewProj);
    CollectVisible(cam, frustum, eye);
    SortOpaque();
    _groundFirst = cam.m_clearMode == Camera::ClearMode::Color && PutGroundFirst(cam, width, height);
    _groundWithoutDepth = _groundFirst && PrepareGroundWithoutDepth();
    Clear(cam);

    // The view mirrors z, so outward counter-clockwise triangles arrive clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    SetViewUniforms(viewProj, eye);
    DrawMeshes(false);

    // Blob shadows: ground-plane quads, depth-tested against what was drawn, never written.
    CollectShadows(frustum);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    DrawSprites(viewProj, 0.0f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes(true);

    CollectParticles(cam);
    DrawSprites(viewProj, 0.55f, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::CollectVisible(const Camera& cam, const Frustum& frustum, Vec3 eye) {
    _onLayers.clear();
    _visible.clear();
    for (MeshRenderer* r : *_renderers) {
        if (!Listed(*r) || !r->IsActiveAndEnabled() || !r->m_mesh || !cam.SeesLayer(r->gameObject().Layer()))
            continue;
        _onLayers.push_back(r);  // a still one too: its blob shadow is its own
        if (StaticBatches::Takes(*r)) {
            ++_stats.stillMerged;
            continue;
        }
        if (const GpuMesh* g = _gl->Upload(r->m_mesh))
            AddVisible(r->m_material, r->m_backdrop, false, g, r->gameObject().transform().LocalToWorld(),
                       frustum, eye);
    }
    CollectBatches(cam, frustum, eye);
}

void SceneRenderer::CollectBatches(const Camera& cam, const Frustum& frustum, Vec3 eye) {
    for (const StaticBatches::Batch& b : _still.Batches()) {
        if (!cam.SeesLayer(b.layer)) continue;
        if (const GpuMesh* g = _gl->Upload(b.mesh))
            AddVisible(b.material, b.backdrop, true, g, Mat4::Identity(), frustum, eye);
    }
}

void SceneRenderer::AddVisible(const Material& material, bool backdrop, bool batch, const GpuMesh* g,
                               const Mat4& model, const Frustum& frustum, Vec3 eye) {
    const Vec3 centre = model.MultiplyPoint(g->center);
    const float radius = g->radius * MaxAxisScale(model);
    if (!frustum.IntersectsSphere(centre, radius)) {
        ++_stats.culled;
        return;
    }
    // A backdrop, or a surface as large as its distance (a ground in one piece), lies behind
    // nearly everything else; a batch is large only because it gathers small things.
    const float distance = (centre - eye).Magnitude();
    const bool behind = backdrop || (!batch && radius > distance * 0.5f);
    _visible.push_back({&material, backdrop, g, model, behind ? distance + 1e6f : distance, false});
}

void SceneRenderer::SortOpaque() {
    // Opaque meshes front to back, so the depth test rejects hidden fragments before they are
    // shaded; the stable sort keeps scene order among equals (and for the translucent pass, which
    // draws in scene order).
    _opaque.clear();
    for (size_t i = 0; i < _visible.size(); ++i)
        if (_visible[i].material->m_color.a >= 0.999f) _opaque.push_back(i);
    std::stable_sort(_opaque.begin(), _opaque.end(),
                     [&](size_t a, size_t b) { return _visible[a].depth < _visible[b].depth; });
}

bool SceneRenderer::PutGroundFirst(const Camera& cam, int width, int height) {
    // A ground that fills the view is the clear: drawn first without a depth test it writes every
    // pixel's colour and depth once, where a clear would write them and the ground then again.
    for (size_t k = 0; k < _opaque.size(); ++k) {
        const Visible& v = _visible[_opaque[k]];
        if (!v.backdrop || !v.mesh->levelRectangle ||
            !RectangleCoversView(cam, width, height, v.model, v.mesh->bounds))
            continue;
        std::rotate(_opaque.begin(), _opaque.begin() + static_cast<std::ptrdiff_t>(k),
                    _opaque.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return true;
    }
    return false;
}

// The lowest point of a mesh's bounding box, placed by `model`, in the world.
static float LowestY(const Mat4& model, const Bounds& b) {
    const Vec3 half = b.Size() * 0.5f;
    return model.MultiplyPoint(b.Center()).y - std::fabs(model.At(1, 0)) * half.x -
           std::fabs(model.At(1, 1)) * half.y - std::fabs(model.At(1, 2)) * half.z;
}

// With the ground that fills the view first in _opaque: whether it can be drawn with no depth test
// and no depth write at all, over a depth clear that costs next to nothing. No pixel of it can be
// in front of anything that lies above its plane; what reaches below it (a rock sunk into the
// ground) is drawn clipped at the plane instead, and the sprites always are. The blob shadows on
// the ground stay hidden by what stands in front of them, which always lies above it.
bool SceneRenderer::PrepareGroundWithoutDepth() {
    const Visible& ground = _visible[_opaque[0]];
    _groundY = ground.model.MultiplyPoint(ground.mesh->bounds.max).y;
    const float plane = _groundY - 1e-3f;
    bool anySunk = false;
    for (size_t i = 0; i < _visible.size(); ++i) {
        Visible& v = _visible[i];
        // The tighter of the placed box and the bounding sphere (a ball rolling on the ground).
        const float sphereLowest =
            v.model.MultiplyPoint(v.mesh->center).y - v.mesh->radius * MaxAxisScale(v.model);
        v.sunk = i != _opaque[0] && std::max(LowestY(v.model, v.mesh->bounds), sphereLowest) < plane;
        anySunk = anySunk || v.sunk;
    }
    return !anySunk || (BuildMeshProgram(kTextured | kClipped) && BuildMeshProgram(kFlat | kClipped));
}

void SceneRenderer::Clear(const Camera& cam) {
    glDepthMask(GL_TRUE);
    if (_groundWithoutDepth) {
        ++_stats.clearsSkipped;
        ++_stats.groundsWithoutDepth;
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (_groundFirst) {
        ++_stats.clearsSkipped;
    } else if (cam.m_clearMode == Camera::ClearMode::Color) {
        glClearColor(cam.m_clearColor.r, cam.m_clearColor.g, cam.m_clearColor.b, cam.m_clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.m_clearMode == Camera::ClearMode::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::CollectShadows(const Frustum& frustum) {
    const RenderSettings& rs = RenderSettings::Of(_world);
    _sprites.clear();
    for (MeshRenderer* r : _onLayers) {
        if (!r->m_castShadow) continue;
        const Transform& t = r->gameObject().transform();
        Vec3 p = t.Position();
        Vec3 s = t.LossyScale();
        float rad = r->m_shadowRadius * std::max(std::fabs(s.x), std::fabs(s.z));
        if (!frustum.IntersectsSphere({p.x, 0, p.z}, rad * kSqrt2)) continue;
        // Fades as the object rises, so a jump lifts it off its shadow.
        float a = rs.m_shadowOpacity * Clamp01(1 - std::max(p.y, 0.0f) * 0.3f);
        const float y = 0.02f;
        SpriteVertex q[4] = {{p.x - rad, y, p.z - rad, 0, 0, 0, 0, 0, a},
                             {p.x + rad, y, p.z - rad, 1, 0, 0, 0, 0, a},
                             {p.x + rad, y, p.z + rad, 1, 1, 0, 0, 0, a},
                             {p.x - rad, y, p.z + rad, 0, 1, 0, 0, 0, a}};
        _sprites.insert(_sprites.end(), q, q + 4);
        ++_stats.shadows;
    }
}

void SceneRenderer::CollectParticles(const Camera& cam) {
    // Billboards facing the camera, in its right/up plane.
    Quat cq = cam.gameObject().transform().Rotation();
    Vec3 right = cq * Vec3::Right(), up = cq * Vec3::Up();
    _sprites.clear();
    for (ParticleSystem* ps : *_particleSystems) {
        if (!Listed(*ps) || !ps->IsActiveAndEnabled() || !cam.SeesLayer(ps->gameObject().Layer())) continue;
        for (const Particle& p : ps->Particles()) {
            float h = ps->SizeOf(p) * 0.5f;
            Color c = ps->ColorOf(p);
            float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
            Vec3 ax = (right * cs + up * sn) * h, ay = (up * cs - right * sn) * h;
            Vec3 v0 = p.position - ax - ay, v1 = p.position + ax - ay, v2 = p.position + ax + ay,
                 v3 = p.position - ax + ay;
            SpriteVertex q[4] = {{v0.x, v0.y, v0.z, 0, 0, c.r, c.g, c.b, c.a},
                                 {v1.x, v1.y, v1.z, 1, 0, c.r, c.g, c.b, c.a},
                                 {v2.x, v2.y, v2.z, 1, 1, c.r, c.g, c.b, c.a},
                                 {v3.x, v3.y, v3.z, 0, 1, c.r, c.g, c.b, c.a}};
            _sprites.insert(_sprites.end(), q, q + 4);
            ++_stats.particles;
        }
    }
}

// What every mesh of a camera's view shares, given to each program once per camera: a program keeps
// its uniforms, so the opaque and the translucent pass both draw with them.
void SceneRenderer::SetViewUniforms(const Mat4& viewProj, Vec3 eye) {
    const RenderSettings& rs = RenderSettings::Of(_world);
    Vec3 ld = rs.m_lightDirection.Normalized();
    Color lc = rs.m_lightColor.Scaled(rs.m_lightIntensity),
          ac = rs.m_ambientColor.Scaled(rs.m_ambientIntensity);
    for (int p = 0; p < kMeshPrograms; ++p) {
        if (!_meshPrograms[p]) continue;
        const MeshUniforms& u = _mu[p];
        glUseProgram(_meshPrograms[p]);
        if (u.groundY >= 0) glUniform1f(u.groundY, _groundY);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(u.lightDir, ld.x, ld.y, ld.z);
        glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
        glUniform3f(u.ambient, ac.r, ac.g, ac.b);
        glUniform1f(u.rim, rs.m_rim);
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
        glUniform3f(u.fogColor, rs.m_fogColor.r, rs.m_fogColor.g, rs.m_fogColor.b);
        glUniform2f(u.fog, rs.m_fogStart, rs.m_fogEnd);
        if (u.tex >= 0) glUniform1i(u.tex, 0);
    }
}

void SceneRenderer::DrawMeshes(bool translucent) {
    glActiveTexture(GL_TEXTURE0);
    int current = -1;
    // What each program was last given, so that a run of props in one material uploads it once.
    // Merged scenery is in world space: a run of batches gives its placement once.
    struct Last {
        Color color{-1, -1, -1, -1};
        float unlit = -1;
        const Mat4* model = nullptr;
    } last[kMeshPrograms];
    GLuint lastVao = 0, lastTexture = 0;
    const size_t count = translucent ? _visible.size() : _opaque.size();
    for (size_t i = 0; i < count; ++i) {
        const Visible& v = _visible[translucent ? i : _opaque[i]];
        const Material& m = *v.material;
        if (translucent && m.m_color.a >= 0.999f) continue;
        const int program =
            (m.m_mainTexture ? kTextured : kFlat) | (_groundWithoutDepth && v.sunk ? kClipped : 0);
        if (program != current) {
            glUseProgram(_meshPrograms[program]);
            current = program;
        }
        const MeshUniforms& u = _mu[program];
        const GpuMesh* g = v.mesh;
        Last& l = last[program];
        if (!l.model || std::memcmp(l.model->m, v.model.m, sizeof v.model.m) != 0) {
            float nm[9];
            Mat3From(NormalMatrix(v.model), nm);
            glUniformMatrix4fv(u.model, 1, GL_FALSE, v.model.m);
            glUniformMatrix3fv(u.normal, 1, GL_FALSE, nm);
        }
        l.model = &v.model;
        if (!(m.m_color == l.color)) {
            glUniform4f(u.color, m.m_color.r, m.m_color.g, m.m_color.b, m.m_color.a);
            l.color = m.m_color;
        }
        if (const float unlit = m.m_unlit ? 1.0f : 0.0f; unlit != l.unlit) {
            glUniform1f(u.unlit, unlit);
            l.unlit = unlit;
        }
        if ((program & ~kClipped) == kTextured) {
            const GLuint tex = _gl->TextureName(m.m_mainTexture);
            if (tex != lastTexture) glBindTexture(GL_TEXTURE_2D, lastTexture = tex);
        }
        if (g->vao != lastVao) glBindVertexArray(lastVao = g->vao);
        const bool clearing = !translucent && i == 0 && _groundFirst;
        if (clearing) _groundWithoutDepth ? glDisable(GL_DEPTH_TEST) : glDepthFunc(GL_ALWAYS);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        if (clearing) _groundWithoutDepth ? glEnable(GL_DEPTH_TEST) : glDepthFunc(GL_LEQUAL);
        ++_stats.drawCalls;
        _stats.triangles += g->indexCount / 3;
    }
    glBindVertexArray(0);
}

void SceneRenderer::DrawSprites(const Mat4& viewProj, float softness, GLenum srcBlend, GLenum dstBlend) {
    if (_sprites.empty()) return;
    size_t quads = _sprites.size() / 4;
    glBindVertexArray(_spriteVao);
    if (quads > _spriteIboQuads) {
        _spriteIboQuads = std::max(quads, _spriteIboQuads * 2);
        _spriteIndices.clear();
        for (uint32_t q = 0; q < _spriteIboQuads; ++q)
            _spriteIndices.insert(_spriteIndices.end(),
                                  {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_spriteIndices.size() * sizeof(uint32_t)), _spriteIndices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_sprites.size() * sizeof(SpriteVertex)),
                 _sprites.data(), GL_STREAM_DRAW);
    glUseProgram(_spriteProgram);
    glUniformMatrix4fv(_su.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1f(_su.softness, softness);
    glUniform1f(_su.groundY, _groundWithoutDepth ? _groundY : -1e30f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(srcBlend, dstBlend, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    glBindVertexArray(0);
}

}  // namespace engine
