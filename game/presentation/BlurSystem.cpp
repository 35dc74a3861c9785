#include "game/presentation/BlurSystem.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Tarvo {

void BlurSystem::Awake() {
    s_instance = this;
    s_blurMode = BlurMode::NoBlur;
    if (engine::BlurEffect* blur = Effect()) blur->SetEnabled(false);
}

// Looked up on first need: while the scene is still being built, its camera may not be listed yet.
engine::BlurEffect* BlurSystem::Effect() {
    if (!_blur)
        if (engine::Camera* main = engine::Camera::Main(gameObject().world()))
            _blur = main->GetComponent<engine::BlurEffect>();
    return _blur.Get();
}

void BlurSystem::OnDestroy() {
    if (s_instance.Get() == this) s_blurMode = BlurMode::NoBlur;
}

void BlurSystem::BlurScreen(BlurMode p_mode) {
    BlurSystem* self = Instance();
    if (p_mode == BlurMode::NoBlur || !self) return BlurStop();
    if (p_mode == s_blurMode) return;
    s_blurMode = p_mode;
    engine::BlurEffect* blur = self->Effect();
    if (!blur) return;  // a camera without the effect: the popup shows the scene as it is
    blur->m_addColor = {0, 0, 0, 1};
    switch (p_mode) {
        case BlurMode::Dark:
            blur->m_multiplyColor = {0.85f, 0.85f, 0.85f, 0.85f};
            blur->m_desaturate = 0;
            break;
        case BlurMode::Desaturate:
            blur->m_multiplyColor = {0.9f, 0.9f, 0.9f, 0.9f};
            blur->m_desaturate = 1;
            break;
        default:
            blur->m_multiplyColor = {1, 1, 1, 1};
            blur->m_desaturate = 0;
            break;
    }
    blur->SetEnabled(true);
}

void BlurSystem::BlurStop() {
    s_blurMode = BlurMode::NoBlur;
    if (BlurSystem* self = Instance())
        if (engine::BlurEffect* blur = self->Effect()) blur->SetEnabled(false);
}

}  // namespace Tarvo
