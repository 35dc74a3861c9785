// Camera projection: WorldToScreenPoint against hand-computed pixels, and ScreenPointToRay as its
// inverse.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct ProjectionCase {
    const char* name;
    Vec3 world;
    Vec3 screen;  // pixels from the lower-left corner; z = distance in front
};

TEST(CameraTest, WorldToScreenPointTable) {
    World world;
    GameObject& go = GameObject::Create("Camera");
    go.transform().SetLocalPosition({0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    cam.m_fieldOfView = 90;      // tan(45) = 1: at distance d the half-height is d
    const int w = 200, h = 100;  // aspect 2: at distance d the half-width is 2d
    const ProjectionCase cases[] = {
        {"centre", {0, 0, 0}, {100, 50, 10}},
        {"top edge", {0, 10, 0}, {100, 100, 10}},
        {"right edge (+x is right)", {20, 0, 0}, {200, 50, 10}},
        {"left quarter", {-10, 0, 0}, {50, 50, 10}},
        {"nearer doubles the offset", {5, 2.5f, -5}, {150, 75, 5}},
        {"behind", {0, 0, -20}, {100, 50, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 s = cam.WorldToScreenPoint(c.world, w, h);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    }
    // A viewport on the right half offsets and squeezes the picture.
    cam.m_viewport = {0.5f, 0, 0.5f, 1};
    Vec3 s = cam.WorldToScreenPoint({0, 0, 0}, w, h);
    EXPECT_NEAR(s.x, 150, 1e-3f);
    // Orthographic: size is the half-height in world units, independent of distance.
    cam.m_viewport = {};
    cam.m_projection = Camera::Projection::Orthographic;
    cam.m_orthographicSize = 5;
    s = cam.WorldToScreenPoint({5, 2.5f, 30}, w, h);
    EXPECT_NEAR(s.x, 150, 1e-3f);  // half-width 10 at aspect 2
    EXPECT_NEAR(s.y, 75, 1e-3f);
}

TEST(CameraTest, ScreenPointToRayHitsTheProjectedPointOfATiltedCamera) {
    World world;
    GameObject& go = GameObject::Create("Camera");
    go.transform().SetLocalPosition({3, 12, -9});
    go.transform().SetLocalRotation(Quat::Euler(50, 20, 0));
    Camera& cam = go.AddComponent<Camera>();
    const Vec3 points[] = {{0, 0, 0}, {4, 0, 2}, {-3, 1, 5}, {6, 0.5f, -1}};
    for (Vec3 p : points) {
        Vec3 s = cam.WorldToScreenPoint(p, 540, 960);
        Ray ray = cam.ScreenPointToRay({s.x, s.y}, 540, 960);
        Vec3 along = ray.origin + ray.direction * Vec3::Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Vec3::Distance(along, p), 1e-3f);
    }
}

}  // namespace
