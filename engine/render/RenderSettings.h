// The scene's light: one directional light plus ambient, and the blob shadows' strength. One per
// World, created on first use with cheerful defaults (a warm sun high behind the camera's left).
#pragma once

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class RenderSettings : public Subsystem {
public:
    // Direction the light travels (from the sun towards the ground); normalised when used.
    Vec3 m_lightDirection{0.35f, -1.0f, 0.55f};
    Color m_lightColor = Color::FromHex(0xfff4e0);
    float m_lightIntensity = 0.85f;
    Color m_ambientColor = Color::FromHex(0x9fb4d8);  // sky-tinted fill, keeps shadow sides friendly
    float m_ambientIntensity = 0.55f;
    float m_rim = 0.18f;            // strength of the view-facing rim highlight
    float m_shadowOpacity = 0.45f;  // centre alpha of a blob shadow
    Color m_fogColor = Color::FromHex(0x8fd3f4);
    float m_fogStart = 60, m_fogEnd = 160;  // world units from the eye; fog off when end <= start

    static RenderSettings& Of(World& world);
};

}  // namespace engine
