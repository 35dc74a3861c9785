// A camera component: the object's position and rotation are the eye; it looks along its local +z
// with +y up, and world +x appears on the right of the picture (the view mirrors z into GL's
// convention). The scene renderer draws every enabled camera, lowest m_depth first.
//
// Screen coordinates are pixels with (0, 0) at the lower-left corner of the whole drawable (not of
// the viewport); WorldToScreenPoint's z is the distance in front of the camera in world units
// (negative behind it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// Normalised viewport: fractions of the drawable, from the lower-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    enum class ClearMode { Color, Depth, None };

    Projection m_projection = Projection::Perspective;
    float m_fieldOfView = 60;      // vertical, degrees
    float m_orthographicSize = 5;  // half the view height, world units
    float m_near = 0.3f;           // world units
    float m_far = 200;             // world units
    ClearMode m_clearMode = ClearMode::Color;
    Color m_clearColor = Color::FromHex(0x8fd3f4);
    uint32_t m_cullingMask = 0xFFFFFFFFu;  // bit i draws objects on layer i (GameObject::Layer())
    int m_depth = 0;                       // draw order among cameras, lowest first
    ViewportRect m_viewport;
    // When not empty: draw into a render texture of this name and size instead of the screen; the
    // UI can show it as an image by that name (3D previews).
    std::string m_targetTexture;
    int m_targetWidth = 512, m_targetHeight = 512;  // pixels
    // The target is a picture drawn once and shown later (an icon): it stays while nothing
    // samples it, where a preview's target goes a few frames after its screen closes.
    bool m_keepTarget = false;
    // Asked for by effects that read the scene's depth; the scene renderer keeps a depth buffer
    // for every camera either way, so today this only records the wish.
    bool m_depthTexture = false;

    [[nodiscard]] bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (m_cullingMask & (1u << layer)) != 0;
    }
    [[nodiscard]] Mat4 ViewMatrix() const;
    [[nodiscard]] Mat4 ProjectionMatrix(float aspect) const;

    // The size in pixels of what this camera draws into: its target, or its viewport of the screen.
    void PixelRect(int screenW, int screenH, int& x, int& y, int& w, int& h) const;
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world, int screenW, int screenH) const;
    [[nodiscard]] Ray ScreenPointToRay(Vec2 screen, int screenW, int screenH) const;

    // Every enabled camera of the world, by depth (then creation order).
    static void AllCameras(World& world, std::vector<Camera*>& out);
    // The lowest-depth enabled camera that draws to the screen; null when none.
    static Camera* Main(World& world);
    // Whether the world holds a camera at all (enabled or not) that is not being destroyed.
    static bool Any(const World& world);

private:
    void JoinLists(World& world) override;
};

}  // namespace engine
