// The blur pass (Order 20: after the 3-D scene, before the UI): shows the still image of the main
// camera's enabled BlurEffect, building it from the frame drawn so far the first time (see
// BlurEffect.h). Active only while such an effect is on.
//
// That frame's scene is drawn into a render target of this pass (SceneTarget), never read back
// from the screen: a browser copies its own framebuffer by stalling the GPU.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

#include "engine/render/RenderPass.h"

namespace engine {

class BlurEffect;
class GlResources;
struct RenderTarget;

class BlurPass : public RenderPass {
public:
    explicit BlurPass(World& world) : _world(world) {}

    void Render(int width, int height) override;
    [[nodiscard]] int Order() const override { return 20; }
    [[nodiscard]] bool Active() const override;
    // Still images built so far (one per switch-on of an effect).
    [[nodiscard]] int Builds() const { return _builds; }
    // Where cameras that draw to the screen draw this frame instead: a screen-sized target the
    // still image is made from, on the frame one is due; null on every other frame (and when the
    // blur is off for want of a shader), when they draw to the screen itself.
    const RenderTarget* SceneTarget(int width, int height);

private:
    BlurEffect* FindEffect() const;
    bool EnsureGl();
    bool ForgetLostContext(BlurEffect& p_effect);
    bool BuildPrograms();
    void DropPrograms();
    void Fail();
    bool Build(const BlurEffect& p_effect, int p_width, int p_height);
    void ShowScene(int p_width, int p_height);
    void DrawQuad(GLuint p_program, GLuint p_texture);

    World& _world;
    GlResources* _gl = nullptr;
    bool _ready = false, _failed = false;
    uint64_t _glGeneration = 0;  // gl::ContextGeneration the names below were made under
    GLuint _tint = 0, _blur = 0, _copy = 0, _vao = 0;
    GLint _uTintSrc = -1, _uMul = -1, _uAdd = -1, _uDesat = -1;
    GLint _uBlurSrc = -1, _uStep = -1, _uCopySrc = -1;
    uint64_t _builtGeneration = 0;
    const BlurEffect* _builtFor = nullptr;
    int _builtW = 0, _builtH = 0;
    int _builds = 0;
};

}  // namespace engine
