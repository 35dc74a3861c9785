#include "engine/render/gl/BlurPass.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/gl/GlResources.h"

namespace engine {
namespace {
// One triangle covering the screen, from the vertex id alone.
const char* kVs = R"(precision highp float;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kTintFs = R"(in vec2 vUv;
uniform sampler2D uSrc;
uniform vec4 uMul;
uniform vec4 uAdd;
uniform float uDesat;
out vec4 oColor;
void main() {
    vec3 c = texture(uSrc, vUv).rgb;
    float grey = dot(c, vec3(0.3, 0.59, 0.11));
    c = mix(c, vec3(grey), uDesat);
    oColor = vec4(c * uMul.rgb + uAdd.rgb, 1.0);
}
)";
// Seven taps of a Gaussian along uStep (texel offset times the spread).
const char* kBlurFs = R"(in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    vec4 c = texture(uSrc, vUv) * 0.3125;
    c += (texture(uSrc, vUv + uStep * 0.5) + texture(uSrc, vUv - uStep * 0.5)) * 0.234375;
    c += (texture(uSrc, vUv + uStep) + texture(uSrc, vUv - uStep)) * 0.09375;
    c += (texture(uSrc, vUv + uStep * 1.5) + texture(uSrc, vUv - uStep * 1.5)) * 0.015625;
    oColor = vec4(c.rgb, 1.0);
}
)";
const std::string kStill = "blur_still";
const std::string kWork = "blur_work";
const std::string kScene = "blur_scene";
const char* kCopyFs = R"(in vec2 vUv;
uniform sampler2D uSrc;
out vec4 oColor;
void main() { oColor = vec4(texture(uSrc, vUv).rgb, 1.0); }
)";
}  // namespace

BlurEffect* BlurPass::FindEffect() const {
    Camera* main = Camera::Main(_world);
    if (!main) return nullptr;
    BlurEffect* effect = main->GetComponent<BlurEffect>();
    // A disabled effect counts as none, which also makes Active() false.
    return effect && effect->IsActiveAndEnabled() ? effect : nullptr;
}

bool BlurPass::Active() const {
    return FindEffect() != nullptr;
}

bool BlurPass::EnsureGl() {
    if (_ready) return true;
    if (_failed) return false;
    _gl = &GlResources::Of(_world);
    _copy = GlResources::BuildProgram("blur copy", kVs, kCopyFs);
    // Tint and blur are compiled here too, so a shader that does not build is found before any
    // frame is captured. The first Build then finds both ready.
    if (!_copy || !BuildPrograms()) {
        Fail();
        return false;
    }
    _uCopySrc = glGetUniformLocation(_copy, "uSrc");
    glGenVertexArrays(1, &_vao);
    _ready = true;
    return true;
}

void BlurPass::Fail() {
    _failed = true;
    DropPrograms();
    if (_copy) glDeleteProgram(_copy);
    _copy = 0;
    Log("Render: the screen blur is off (no shader); popups show the scene as it is");
}

// The tint and blur programs run for a few frames each time a popup opens; with a software
// rasteriser a program and its compiled variants are this process's memory, so they are built for
// each still image and deleted after it.
bool BlurPass::BuildPrograms() {
    if (_tint && _blur) return true;
    _tint = GlResources::BuildProgram("blur tint", kVs, kTintFs);
    _blur = GlResources::BuildProgram("blur", kVs, kBlurFs);
    // One of the two may have compiled; it stays in its field so that Fail() can delete it.
    if (!_tint || !_blur) return false;
    _uTintSrc = glGetUniformLocation(_tint, "uSrc");
    _uMul = glGetUniformLocation(_tint, "uMul");
    _uAdd = glGetUniformLocation(_tint, "uAdd");
    _uDesat = glGetUniformLocation(_tint, "uDesat");
    _uBlurSrc = glGetUniformLocation(_blur, "uSrc");
    _uStep = glGetUniformLocation(_blur, "uStep");
    return true;
}

void BlurPass::DropPrograms() {
    if (_tint) glDeleteProgram(_tint);
    if (_blur) glDeleteProgram(_blur);
    // Zero tells BuildPrograms that the pair has to be compiled again.
    _tint = _blur = 0;
}

void BlurPass::DrawQuad(GLuint p_program, GLuint p_texture) {
    glUseProgram(p_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p_texture);
    glBindVertexArray(_vao);
    // No vertex data is read. Ids 0, 1 and 2 give clip positions (-1, -1), (3, -1) and (-1, 3), a
    // triangle whose visible part is the full viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

const RenderTarget* BlurPass::SceneTarget(int width, int height) {
    BlurEffect* effect = FindEffect();
    if (!effect || effect->StillCaptured() || width <= 0 || height <= 0 || !EnsureGl()) return nullptr;
    return _gl->Target(kScene, width, height, true);
}

// The scene of this frame, drawn into the scene target, put on the screen as it is.
void BlurPass::ShowScene(int p_width, int p_height) {
    const RenderTarget* scene = _gl->Target(kScene, p_width, p_height, true);
    if (!scene) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, p_width, p_height, 0, 0, p_width, p_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// False when the scene was not drawn into the scene target (it is on the screen as it is).
bool BlurPass::Build(const BlurEffect& p_effect, int p_width, int p_height) {
    GLuint capture = _gl->TargetTexture(kScene);
    if (!capture) return false;

    int shift = std::clamp(p_effect.m_downsample, 0, 6);
    int w = std::max(1, p_width >> shift), h = std::max(1, p_height >> shift);
    // Flat images: no depth buffer behind either.
    const RenderTarget* a = _gl->Target(kStill, w, h, false);
    const RenderTarget* b = a ? _gl->Target(kWork, w, h, false) : nullptr;
    if (!a || !b || !BuildPrograms()) {
        if (!_tint || !_blur) {
            ShowScene(p_width, p_height);
            Fail();
        }
        _gl->FreeTarget(kScene);
        return true;
    }
    GLuint aFbo = a->fbo, aTex = a->color, bFbo = b->fbo, bTex = b->color;
    glViewport(0, 0, w, h);

    glBindFramebuffer(GL_FRAMEBUFFER, aFbo);
    glUseProgram(_tint);
    glUniform1i(_uTintSrc, 0);
    const Color& m = p_effect.m_multiplyColor;
    const Color& ad = p_effect.m_addColor;
    glUniform4f(_uMul, m.r, m.g, m.b, m.a);
    glUniform4f(_uAdd, ad.r, ad.g, ad.b, 0);
    glUniform1f(_uDesat, std::clamp(p_effect.m_desaturate, 0.0f, 1.0f));
    DrawQuad(_tint, capture);
    _gl->FreeTarget(kScene);

    glUseProgram(_blur);
    glUniform1i(_uBlurSrc, 0);
    float spread = p_effect.m_blurSize;
    for (int i = 0; i < std::clamp(p_effect.m_blurIterations, 0, 8); ++i) {
        float s = spread + static_cast<float>(i);
        glBindFramebuffer(GL_FRAMEBUFFER, bFbo);
        glUniform2f(_uStep, 0, s / static_cast<float>(h));
        DrawQuad(_blur, aTex);
        glBindFramebuffer(GL_FRAMEBUFFER, aFbo);
        glUniform2f(_uStep, s / static_cast<float>(w), 0);
        DrawQuad(_blur, bTex);
    }
    // Only the still image is shown from now on.
    _gl->FreeTarget(kWork);
    glUseProgram(0);
    DropPrograms();
    ++_builds;
    return true;
}

// After a context restore every name here is dead (dropped, never deleted), and so is the still
// image: the camera gets its picture back and this frame, drawn without it, shows black; the next
// one grabs a new still. True when this frame is spent so.
bool BlurPass::ForgetLostContext(BlurEffect& p_effect) {
    const uint64_t generation = gl::ContextGeneration();
    if (generation == _glGeneration) return false;
    _glGeneration = generation;
    _ready = _failed = false;
    _tint = _blur = _copy = _vao = 0;
    _builtFor = nullptr;
    if (!p_effect.StillCaptured()) return false;
    p_effect.OnStillLost();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void BlurPass::Render(int width, int height) {
    BlurEffect* effect = FindEffect();
    if (!effect || width <= 0 || height <= 0 || ForgetLostContext(*effect) || !EnsureGl()) return;
    _gl->BeginFrame();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    GLuint still = _gl->TargetTexture(kStill);
    bool stale = !still || effect != _builtFor || effect->Generation() != _builtGeneration ||
                 width != _builtW || height != _builtH || !effect->StillCaptured();
    if (stale && !effect->StillCaptured()) {
        if (!Build(*effect, width, height) || _failed) {
            // No blur from now on, or the scene went to the screen this frame (no scene target):
            // the scene drawn this frame stays as it is; in the latter case the next frame tries again.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            glDepthMask(GL_TRUE);
            return;
        }
        _builtFor = effect;
        _builtGeneration = effect->Generation();
        _builtW = width, _builtH = height;
        effect->OnStillCaptured();
        still = _gl->TargetTexture(kStill);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (still) {
        glUseProgram(_copy);
        glUniform1i(_uCopySrc, 0);
        DrawQuad(_copy, still);
    } else {
        // No still image (its targets could not be made): the camera no longer clears under it.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
