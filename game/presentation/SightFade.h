// SightFade: a tall prop (a tree, a palm, a snowman) that stands between the game camera and the
// player's dog fades to m_fadedAlpha while it does, and back when it no longer does, so the dog is
// never lost behind the scenery. The camera that follows the dog tells where the line of sight runs
// (SetSight each frame, ClearSight when it stops following); without one every prop shows whole.
//
// The prop is a vertical cylinder from its object's position up m_height, m_radius wide. Fading
// writes the renderer's material alpha, which sends it to the scene's translucent pass; a frame
// allocates nothing.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

namespace Tarvo {

class SightFade final : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> m_renderer;
    float m_radius = 1;          // world units: how far from the prop's axis the view is blocked
    float m_height = 2;          // world units above the prop's base
    float m_fadedAlpha = 0.35f;  // while in the way
    float m_speed = 4;           // alpha per second, either way

    // The line from the camera to the dog, world units; kept until the next call.
    static void SetSight(engine::Vec3 p_eye, engine::Vec3 p_target);
    static void ClearSight();
    // Whether a prop standing at p_base (p_radius wide, p_height tall) crosses the line from p_eye
    // to p_target before the target: one beside the line, or behind the target, does not.
    [[nodiscard]] static bool Blocks(engine::Vec3 p_eye, engine::Vec3 p_target, engine::Vec3 p_base,
                                     float p_radius, float p_height);
    [[nodiscard]] float Alpha() const { return _alpha; }

protected:
    void LateUpdate() override;

private:
    float _alpha = 1;
};

}  // namespace Tarvo
