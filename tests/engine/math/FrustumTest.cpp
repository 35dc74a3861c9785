// Frustum culling keeps what the camera could show and drops only what lies wholly outside: a
// sphere straddling a side plane is kept, one just past it is not.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Frustum.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct SphereCase {
    const char* name;
    Vec3 center;
    float radius;
    bool kept;
};

TEST(FrustumTest, SpheresAgainstTheCameraView) {
    World world;
    GameObject& go = GameObject::Create("Camera");
    go.transform().SetLocalPosition({0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.m_fieldOfView = 90;  // at distance d the half-height is d, and with aspect 2 the half-width 2d
    cam.m_near = 1;
    cam.m_far = 50;
    const Frustum f = Frustum::FromViewProjection(cam.ProjectionMatrix(2) * cam.ViewMatrix());
    // At the origin (distance 10) the view spans x in [-20, 20] and y in [-10, 10]; a side plane
    // leans outwards, so the distance from a point beyond an edge to it is the overshoot times
    // cos(angle): 1/sqrt(2) for the 45-degree top and bottom planes.
    const SphereCase cases[] = {
        {"centre", {0, 0, 0}, 0.1f, true},
        {"past the right edge", {23, 0, 0}, 1, false},
        {"straddling the right edge", {20.5f, 0, 0}, 1, true},
        {"past the left edge", {-23, 0, 0}, 1, false},
        {"above the top, radius short of the plane", {0, 12, 0}, 1.3f, false},
        {"above the top, radius reaching the plane", {0, 12, 0}, 1.5f, true},
        {"below the bottom", {0, -13, 0}, 1, false},
        {"behind the camera", {0, 0, -12}, 1, false},
        {"behind the camera but reaching the near plane", {0, 0, -10}, 1.2f, true},
        {"past the far plane", {0, 0, 42}, 1, false},
        {"big enough to hold the camera", {0, 0, -30}, 25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.IntersectsSphere(c.center, c.radius), c.kept);
    }
}

}  // namespace
