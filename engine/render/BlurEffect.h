// A full-screen blur of a camera's picture, frozen: while enabled, the first frame grabs what the
// camera drew, reduces it by 2^m_downsample, tints it (multiply, add, desaturate) and blurs it
// m_blurIterations times (a vertical then a horizontal pass each). From then on that still image is
// shown and the camera draws nothing (its culling mask is emptied, and it no longer clears), which
// also spares the frame's cost. Disabling gives the camera back its mask and clear mode; the next enable
// grabs afresh.
//
// GL-free: the GL pass (engine/render/gl/BlurPass.h) does the drawing and calls OnStillCaptured.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"

namespace engine {

class BlurEffect : public Component {
public:
    Color m_multiplyColor{1, 1, 1, 1};
    Color m_addColor{0, 0, 0, 1};
    float m_desaturate = 0;  // 0..1
    int m_downsample = 1;    // the picture is reduced by 2 to this power
    float m_blurSize = 3;    // spread, texels of the reduced picture
    int m_blurIterations = 2;

    // Bumps each time the effect is switched on: a new still image is due.
    [[nodiscard]] uint64_t Generation() const { return _generation; }
    [[nodiscard]] bool StillCaptured() const { return _captured; }
    // The still image exists: remember the camera's mask and clear mode, then have it draw nothing.
    void OnStillCaptured();
    // The still image is gone (its GL context was lost): the camera draws again, as before the
    // capture, so the next frame grabs a new still from it.
    void OnStillLost();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void GiveCameraBack();

    uint64_t _generation = 0;
    bool _captured = false;
    std::optional<uint32_t> _cameraCullingMask;
    std::optional<Camera::ClearMode> _cameraClearMode;
};

}  // namespace engine
