#include "engine/render/BlurEffect.h"

namespace engine {

void BlurEffect::OnEnable() {
    ++_generation;
    _captured = false;
}

void BlurEffect::OnStillCaptured() {
    _captured = true;
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    if (!_cameraCullingMask) _cameraCullingMask = camera->m_cullingMask;
    if (!_cameraClearMode) _cameraClearMode = camera->m_clearMode;
    camera->m_cullingMask = 0;
    // The still image covers the whole screen, opaque: a clear under it would be paid for nothing.
    camera->m_clearMode = Camera::ClearMode::None;
}

void BlurEffect::OnDisable() {
    GiveCameraBack();
}

void BlurEffect::OnStillLost() {
    GiveCameraBack();
}

void BlurEffect::GiveCameraBack() {
    _captured = false;
    if (Camera* camera = GetComponent<Camera>()) {
        if (_cameraCullingMask) camera->m_cullingMask = *_cameraCullingMask;
        if (_cameraClearMode) camera->m_clearMode = *_cameraClearMode;
    }
    _cameraCullingMask.reset();
    _cameraClearMode.reset();
}

}  // namespace engine
