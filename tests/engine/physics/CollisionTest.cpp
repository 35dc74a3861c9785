// The sphere-against-box push-out: a sphere whose centre is inside a box's footprint leaves through
// the nearer side, by the gap to that side plus its radius; outside the footprint it is pushed
// straight away from the nearest point. Both argument orders give the same push, mirrored.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collision.h"

using engine::Vec3;
using namespace engine::collision;

namespace {

struct Case {
    const char* name;
    float yaw;          // the box's, degrees
    Vec3 sphereCentre;  // world units
    float radius;
    Vec3 normal;  // from the box towards the sphere
    float depth;
};

// One box, 4 x 2 x 2 (half 2, 1, 1) at the origin, in every case; turned a quarter, it is long
// along world z.
const Case kCases[] = {
    {"inside, nearer the +x end", 0, {1.5f, 0, 0.1f}, 0.5f, {1, 0, 0}, 1.0f},
    {"inside, nearer the -x end", 0, {-1.6f, 0, -0.3f}, 0.5f, {-1, 0, 0}, 0.9f},
    {"inside, nearer the +z side", 0, {-0.2f, 0, 0.7f}, 0.5f, {0, 0, 1}, 0.8f},
    {"inside, nearer the -z side", 0, {1.2f, 0, -0.6f}, 0.5f, {0, 0, -1}, 0.9f},
    // The long way is the nearer one once the centre is closer to an end than to a side.
    {"inside, the end nearer than the side", 0, {1.8f, 0, 0.5f}, 0.5f, {1, 0, 0}, 0.7f},
    {"turned, nearer the long side", 90, {0.7f, 0, -0.2f}, 0.5f, {1, 0, 0}, 0.8f},
    {"turned, nearer the end", 90, {0.1f, 0, -1.7f}, 0.5f, {0, 0, -1}, 0.8f},
    {"outside, beside the +x end", 0, {2.3f, 0, 0.2f}, 0.5f, {1, 0, 0}, 0.2f},
    {"outside, off a corner", 0, {2.3f, 0, 1.4f}, 0.6f, {0.6f, 0, 0.8f}, 0.1f},
};

TEST(CollisionTest, SphereInOrBesideABoxIsPushedOutThroughTheNearerSide) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Shape box = Shape::Box({0, 0, 0}, {2, 1, 1}, c.yaw);
        const Shape sphere = Shape::Sphere(c.sphereCentre, c.radius);
        Penetration push;
        ASSERT_TRUE(Overlap(sphere, box, &push));
        EXPECT_NEAR(push.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(push.normal.y, 0.0f, 1e-6f);
        EXPECT_NEAR(push.normal.z, c.normal.z, 1e-4f);
        EXPECT_NEAR(push.depth, c.depth, 1e-4f);

        Penetration mirrored;
        ASSERT_TRUE(Overlap(box, sphere, &mirrored));
        EXPECT_NEAR(mirrored.normal.x, -c.normal.x, 1e-4f);
        EXPECT_NEAR(mirrored.normal.z, -c.normal.z, 1e-4f);
        EXPECT_NEAR(mirrored.depth, c.depth, 1e-4f);
    }
}

TEST(CollisionTest, SphereJustClearOfABoxOrAboveItDoesNotOverlap) {
    const Shape box = Shape::Box({0, 0, 0}, {2, 1, 1}, 0);
    EXPECT_FALSE(Overlap(Shape::Sphere({2.5f, 0, 0}, 0.5f), box));      // touching the end
    EXPECT_FALSE(Overlap(Shape::Sphere({2.4f, 0, 1.4f}, 0.55f), box));  // off the corner
    EXPECT_FALSE(Overlap(Shape::Sphere({0, 1.6f, 0}, 0.5f), box));      // over the top
    EXPECT_TRUE(Overlap(Shape::Sphere({0, 1.4f, 0.9f}, 0.5f), box));    // dipping into it
}

}  // namespace
