// The top-down view's layout without GL: the view square always fits whole in the drawable, and
// shapes come out in draw order with their world placement, size and yaw.
#include <gtest/gtest.h>

#include "engine/ProcessState.h"
#include "engine/render/Canvas2D.h"

using namespace engine;

namespace {

// The view set through Canvas2D's static calls belongs to the process, not to the world, so it is
// reset on both sides of each test; otherwise a view set in one test would shift the pixels
// expected in the next. The world is a member, so it exists before SetUp runs and outlives
// TearDown.
class Canvas2DTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    World world;
};

TEST_F(Canvas2DTest, ViewSquareFitsWholeAndCentredInAnyDrawable) {
    struct Case {
        int w, h;
    } cases[] = {{270, 480}, {480, 480}, {480, 270}, {1080, 1920}, {1, 1000}};
    // Half extent 8 makes the view 16 units wide. In 270x480 the scale is 270 / 16 = 16.875 pixels
    // per unit, so the square runs from (0, 105) to (270, 375) and its centre lands on (135, 240).
    Canvas2D::SetView({3, -2}, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Vec2 lo = Canvas2D::WorldToScreen({3 - 8, -2 - 8}, c.w, c.h);
        Vec2 hi = Canvas2D::WorldToScreen({3 + 8, -2 + 8}, c.w, c.h);
        float side = static_cast<float>(std::min(c.w, c.h));
        EXPECT_NEAR(hi.x - lo.x, side, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, side, 1e-3f) << "pixels stay square";
        EXPECT_GE(lo.x, -1e-3f);
        EXPECT_GE(lo.y, -1e-3f);
        EXPECT_LE(hi.x, c.w + 1e-3f);
        EXPECT_LE(hi.y, c.h + 1e-3f);
        Vec2 mid = Canvas2D::WorldToScreen({3, -2}, c.w, c.h);
        EXPECT_NEAR(mid.x, c.w / 2.0f, 1e-3f);
        EXPECT_NEAR(mid.y, c.h / 2.0f, 1e-3f);
        // The point is off centre on both axes by different amounts, so a swapped axis or a lost
        // offset in either direction of the mapping shows.
        Vec2 back = Canvas2D::ScreenToWorld(Canvas2D::WorldToScreen({5, 1}, c.w, c.h), c.w, c.h);
        EXPECT_NEAR(back.x, 5, 1e-3f);
        EXPECT_NEAR(back.y, 1, 1e-3f);
    }
}

TEST_F(Canvas2DTest, WorldPlusXIsRightAndPlusZIsUp) {
    Vec2 origin = Canvas2D::WorldToScreen({0, 0}, 200, 200);
    Vec2 east = Canvas2D::WorldToScreen({1, 0}, 200, 200);
    Vec2 north = Canvas2D::WorldToScreen({0, 1}, 200, 200);
    EXPECT_GT(east.x, origin.x);
    EXPECT_FLOAT_EQ(east.y, origin.y);
    EXPECT_GT(north.y, origin.y) << "screen y is up, like the pointer";
    EXPECT_FLOAT_EQ(north.x, origin.x);
}

TEST_F(Canvas2DTest, InvalidHalfExtentKeepsTheView) {
    Canvas2D::SetView({1, 1}, 5);
    // A refused call must leave the centre alone too: (9, 9) may not slip in beside a rejected
    // extent.
    Canvas2D::SetView({9, 9}, 0);
    Canvas2D::SetView({9, 9}, -3);
    EXPECT_EQ(Canvas2D::ViewCentre(), (Vec2{1, 1}));
    EXPECT_EQ(Canvas2D::ViewHalfExtent(), 5);
}

TEST_F(Canvas2DTest, CollectsVisibleShapesByOrderThenCreation) {
    auto add = [](const char* name, int order) -> GameObject& {
        auto& o = GameObject::Create(name);
        o.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::White(), Vec2{1, 1}, order);
        return o;
    };
    add("a", 5);
    add("b", 0);
    add("c", 5);
    add("hidden", 0).SetActive(false);
    add("disabled", 0).GetComponent<Shape2D>()->SetEnabled(false);
    auto& parent = GameObject::Create("parent");
    parent.SetActive(false);
    // This object is active itself and is left out only because an ancestor is not.
    add("under-inactive", 0).transform().SetParent(&parent.transform());
    add("d", -1);
    auto& e = add("e", 0);
    e.transform().SetPosition({2, 0, 0});

    std::vector<Canvas2DItem> items;
    Canvas2D::Collect(world, items);
    ASSERT_EQ(items.size(), 5u);
    // Eight shapes less the three left out gives d, b, e, a, c. All but e sit at the origin, so
    // the centres below can tell b from e, while the tie between a and c is not checked.
    int orders[] = {-1, 0, 0, 5, 5};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].order, orders[i]) << i;
    EXPECT_EQ(items[1].centre, (Vec2{0, 0})) << "b was created before e";
    EXPECT_EQ(items[2].centre, (Vec2{2, 0}));

    Destroy(e);
    world.Step(0.016f);
    // The vector still holds the first five items here; appending would give nine.
    Canvas2D::Collect(world, items);
    EXPECT_EQ(items.size(), 4u) << "the list is rebuilt, not appended to";
}

TEST_F(Canvas2DTest, PlacementSizeAndYawComeFromTheWorldTransform) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 3, 20});
    parent.transform().SetLocalScale({2, 1, 3});
    parent.transform().SetRotation(Quat::Yaw(90));
    auto& box = GameObject::Create("box");
    // With false the box takes on the parent's turn and scale, which the expected yaw of 90 and
    // the sizes rely on.
    box.transform().SetParent(&parent.transform(), false);
    box.transform().SetLocalPosition({0, 0, 1});  // one unit along the parent's +z, turned to +x
    box.AddComponent<Shape2D>(Shape2D::Kind::Box, Color::White(), Vec2{1, 2});
    auto& dot = GameObject::Create("dot");
    dot.transform().SetLocalScale({0.5f, 1, 0.5f});
    dot.AddComponent<Shape2D>(Shape2D::Kind::Circle, Color::White(), Vec2{4, 4});

    std::vector<Canvas2DItem> items;
    Canvas2D::Collect(world, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0].centre.x, 13, 1e-4f);  // 10 + 1 * scale.z 3, along +x after the turn
    // The item's y is world z, so the parent's height of 3 appears nowhere.
    EXPECT_NEAR(items[0].centre.y, 20, 1e-4f);
    // Half sizes stay in the box's own axes: the quarter turn is reported only as yaw and does not
    // swap x and y.
    EXPECT_NEAR(items[0].halfSize.x, 1, 1e-4f);  // 1 x scale 2 / 2
    EXPECT_NEAR(items[0].halfSize.y, 3, 1e-4f);  // 2 x scale 3 / 2
    EXPECT_NEAR(items[0].yawDegrees, 90, 1e-3f);
    EXPECT_EQ(items[1].kind, Shape2D::Kind::Circle);
    EXPECT_NEAR(items[1].halfSize.x, 1, 1e-4f) << "diameter 4 scaled by 0.5";
    EXPECT_NEAR(items[1].halfSize.y, 1, 1e-4f);
}

}  // namespace
