/*
 * Drives a virtual joystick with scripted pointer presses, drags and releases, and checks the
 * heading it reports and where its centre ends up. The heading is read through the class, not an
 * instance, so the fixture resets process state before it creates each test's stick. Pointer
 * handlers change the heading at once, while the first-interaction event and the dog's PlayerInput
 * need backend frames to run. The last test feeds keys, a gamepad stick and a pointer through
 * engine::Input and expects matching directions on the ground plane.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/VirtualJoystick.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

using engine::Vec2;

struct Step {
    enum Kind { Press, Drag, Release } kind;
    // Pointer position; a Release step leaves it empty because OnRelease takes no position.
    Vec2 at;
    Vec2 heading;  // expected heading after the step
    Vec2 origin;   // expected centre after the step
};

class VirtualJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        stick = &engine::GameObject::Create("stick").AddComponent<VirtualJoystick>();
        // With a radius of 100, pointer offsets read as percentages: a press 5 units from the
        // centre is 5% of the way to the rim.
        stick->m_radius = 100;
    }
    engine::World world;
    // Plain pointer to a component on a created object, so it must not be used once that object
    // has been destroyed.
    VirtualJoystick* stick = nullptr;
};

TEST_F(VirtualJoystickTest, FloatingOriginAndDeadZoneAlongPointerPaths) {
    struct Path {
        const char* name;
        std::vector<Step> steps;
    };
    // In the rim path, a drag to x = 800 is 300 from the centre, so the centre moves to 700,
    // exactly one radius behind. Going back to 650 is then left of the centre and the heading
    // flips to -1; measured from the old centre at 500 it would still be +1.
    const Path paths[] = {
        {"inside the dead zone", {{Step::Press, {505, 300}, {0, 0}, {500, 300}}}},
        {"just past the dead zone", {{Step::Press, {511, 300}, {1, 0}, {500, 300}}}},
        {"straight down", {{Step::Press, {500, 280}, {0, -1}, {500, 300}}}},
        {"the centre follows past the rim",
         {{Step::Press, {500, 300}, {0, 0}, {500, 300}},
          {Step::Drag, {800, 300}, {1, 0}, {700, 300}},
          {Step::Drag, {650, 300}, {-1, 0}, {700, 300}}}},
        {"release zeroes the heading but keeps the centre",
         {{Step::Press, {500, 300}, {0, 0}, {500, 300}},
          {Step::Drag, {500, 450}, {0, 1}, {500, 350}},
          {Step::Release, {}, {0, 0}, {500, 350}}}},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // All paths share one stick, so each starts from a released one with no heading left over.
        stick->OnRelease();
        for (const Step& s : p.steps) {
            switch (s.kind) {
                case Step::Press:
                    stick->OnPress(s.at, {500, 300});
                    break;
                case Step::Drag:
                    stick->OnDrag(s.at);
                    break;
                case Step::Release:
                    stick->OnRelease();
                    break;
            }
            EXPECT_NEAR(VirtualJoystick::Direction().x, s.heading.x, 1e-5);
            EXPECT_NEAR(VirtualJoystick::Direction().y, s.heading.y, 1e-5);
            EXPECT_NEAR(stick->Origin().x, s.origin.x, 1e-3);
            EXPECT_NEAR(stick->Origin().y, s.origin.y, 1e-3);
        }
    }
}

// A zero offset has no direction to normalise, so the previous heading stands. The press is
// exactly one radius out, which is not far enough to pull the centre along.
TEST_F(VirtualJoystickTest, DragOntoTheExactCentreKeepsTheLastHeading) {
    stick->OnPress({600, 300}, {500, 300});
    ASSERT_EQ(VirtualJoystick::Direction(), (Vec2{1, 0}));
    // Drag back onto the centre: after the first drag the centre is still (500, 300).
    stick->OnDrag({500, 300});
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{1, 0}));
}

TEST_F(VirtualJoystickTest, ZeroRadiusIgnoresDragsInsteadOfDividingByZero) {
    // Set before the press, since a press already works out a heading from the radius.
    stick->m_radius = 0;
    stick->OnPress({600, 300}, {500, 300});
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{0, 0}));
    stick->m_radius = -5;
    stick->OnDrag({700, 300});
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{0, 0}));
}

// Announced once per joystick, in the first frame its heading is not zero; never for a press in
// the dead zone.
TEST_F(VirtualJoystickTest, FirstInteractionIsAnnouncedOnceOnTheFirstHeading) {
    struct Counter final {
        int n = 0;
        void HandleEvent(const FirstInteractionEvent&) { ++n; }
    };
    auto counter = std::make_shared<Counter>();
    NotificationSystem::Subscribe(counter);
    stick->m_readEngineInput = false;  // only the calls below move it
    engine::HeadlessBackend backend(world);
    backend.Step(3);
    stick->OnPress({505, 300}, {500, 300});  // inside the dead zone: no heading
    backend.Step(2);
    EXPECT_EQ(counter->n, 0);
    stick->OnDrag({600, 300});
    EXPECT_EQ(counter->n, 0) << "announced by the frame, not the drag";
    backend.Step(1);
    EXPECT_EQ(counter->n, 1);
    stick->OnRelease();
    backend.Step(2);
    stick->OnPress({100, 100}, {100, 100});
    // This gives a second non-zero heading, 200 units up, yet the count must stay at 1.
    stick->OnDrag({100, 300});
    backend.Step(3);
    EXPECT_EQ(counter->n, 1) << "once per joystick";

    // The next scene's joystick announces again.
    engine::Destroy(stick->gameObject());
    backend.Step(1);
    auto& next = engine::GameObject::Create("stick2").AddComponent<VirtualJoystick>();
    next.m_radius = 100;
    next.m_readEngineInput = false;
    backend.Step(1);
    next.OnPress({100, 100}, {100, 100});
    next.OnDrag({300, 100});
    backend.Step(1);
    // One event from each joystick: the announcement is remembered per instance, not for the whole
    // process.
    EXPECT_EQ(counter->n, 2);
}

TEST_F(VirtualJoystickTest, DisableIgnoresDragsAndZeroesTheHeading) {
    stick->OnPress({600, 300}, {500, 300});
    VirtualJoystick::Disable();
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{0, 0}));
    stick->OnDrag({500, 500});
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{0, 0}));
    VirtualJoystick::Enable();
    // No new press is needed: the one made before Disable still counts, and 200 units above the
    // centre gives (0, 1).
    stick->OnDrag({500, 500});
    EXPECT_EQ(VirtualJoystick::Direction(), (Vec2{0, 1}));
}

TEST_F(VirtualJoystickTest, KeyboardStickAndPointerGiveTheSameHeadingToTheDog) {
    auto& input = engine::GameObject::Create("dog").AddComponent<PlayerInput>();
    VirtualJoystick::SetPlayerInput(&input);
    engine::HeadlessBackend backend(world);
    struct Case {
        const char* name;
        std::function<void()> apply;
        engine::Vec3 expected;
    };
    // Each part of a unit diagonal, as 0.5 + 0.5 = 1. The raw stick value {1, 1} is about 1.41
    // long, so it has to be scaled down to match.
    const float d = 0.70710677f;
    const Case cases[] = {
        {"W", [] { engine::Input::SetKey(engine::Key::W, true); }, {0, 0, 1}},
        {"Right arrow", [] { engine::Input::SetKey(engine::Key::Right, true); }, {1, 0, 0}},
        {"W+D",
         [] {
             engine::Input::SetKey(engine::Key::W, true);
             engine::Input::SetKey(engine::Key::D, true);
         },
         {d, 0, d}},
        {"stick",
         [] {
             engine::Input::SetGamepadStick({1, 1});
         },
         {d, 0, d}},
        {"pointer",
         [] {
             // The first call sets where the touch begins and the second moves it 100 along both
             // axes, giving the diagonal.
             engine::Input::SetPointer(true, {400, 400});
             engine::Input::SetPointer(true, {500, 500});
         },
         {d, 0, d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's keys, stick and pointer, then runs a frame so the joystick
        // sees them let go.
        engine::Input::Reset();
        backend.Step(1);
        c.apply();
        backend.Step(2);
        EXPECT_NEAR(input.Direction().x, c.expected.x, 1e-4);
        // The joystick's y becomes z on the ground.
        EXPECT_NEAR(input.Direction().z, c.expected.z, 1e-4);
        engine::Input::Reset();
        backend.Step(2);
        EXPECT_NEAR(input.Direction().Magnitude(), 0.0f, 1e-6) << "letting go stops the dog";
    }
}

}  // namespace
}  // namespace Tarvo
