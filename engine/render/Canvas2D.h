// The top-down arena view without GL: what it shows (a square of the ground plane, its colours) and
// how world x-z maps onto the drawable (world +x to the right, world +z up the screen). The GL pass
// that draws it lives with the GL renderers (engine/render/gl/Canvas2DPass.h); this half is
// shared so game code can frame the arena and tests can check the layout without a context.
//
// The view square always fits whole inside the drawable: the shorter side of the drawable spans
// the square's side, so a portrait window shows the whole square with bands above and below.
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Shape2D.h"

namespace engine {

// One shape ready to draw, in world x-z units.
struct Canvas2DItem {
    Shape2D::Kind kind = Shape2D::Kind::Circle;
    Color color;
    Vec2 centre;           // world x, z
    Vec2 halfSize;         // box: half extents along its local x and z; circle: radius in both
    float yawDegrees = 0;  // positive turns local +z towards world +x
    int order = 0;         // Shape2D::m_order
};

class Canvas2D {
public:
    // The square of the ground plane shown: centre (world x, z) and half its side, world units.
    // A half extent <= 0 is ignored.
    static void SetView(Vec2 centreXZ, float halfExtent);
    [[nodiscard]] static Vec2 ViewCentre();
    [[nodiscard]] static float ViewHalfExtent();

    // Around the square / the square itself.
    static void SetColors(Color clear, Color ground);
    [[nodiscard]] static Color ClearColor();
    [[nodiscard]] static Color GroundColor();
    // Back to the default view (centre 0, half extent 10) and colours.
    static void Reset();

    // Drawable pixels per world unit for a drawable of width x height pixels.
    [[nodiscard]] static float PixelsPerUnit(int width, int height);
    // World (x, z) to drawable pixels, origin bottom-left (as engine::Input's pointer).
    [[nodiscard]] static Vec2 WorldToScreen(Vec2 xz, int width, int height);
    [[nodiscard]] static Vec2 ScreenToWorld(Vec2 pixels, int width, int height);

    // Every Shape2D of `world` that is enabled on an active object, in draw order: by m_order,
    // then creation order. Clears `out` first and reuses its storage.
    static void Collect(const World& world, std::vector<Canvas2DItem>& out);
};

}  // namespace engine
