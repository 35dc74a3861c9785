// The tutorial's steering hint goes at the first real steer: a drag past the joystick's dead zone
// in any direction (the joystick's direction is then a unit vector, whatever the angle's rounding),
// never one inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/dog/VirtualJoystick.h"
#include "game/hud/Hint.h"

namespace Tarvo {
namespace {

TEST(HintTest, AnyDragPastTheDeadZoneCountsAsSteeringAndNoneInsideIt) {
    struct Case {
        float degrees;
        float pixels;  // from the press; the joystick's radius is 100, its dead zone 10
        bool steers;
    };
    const Case cases[] = {
        {0, 5, false},   {90, 9.5f, false}, {225, 8, false},  {0, 11, true},   {90, 100, true},
        {180, 40, true}, {270, 60, true},   {45, 30, true},   {10, 25, true},  {33, 77, true},
        {131, 64, true}, {200, 12, true},   {299, 150, true}, {347, 90, true}, {61, 49, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, " + std::to_string(c.pixels) + " px");
        auto world = std::make_unique<engine::World>();
        engine::GameObject& js = engine::GameObject::Create("Joystick");
        auto& joystick = js.AddComponent<VirtualJoystick>();
        joystick.m_readEngineInput = false;
        engine::GameObject& go = engine::GameObject::Create("Hint");
        auto& hint = go.AddComponent<Hint>();
        hint.m_animator = &go.AddComponent<engine::Animator>();
        world->Step(1.0f / 60);
        const float a = c.degrees * 3.14159265f / 180;
        joystick.OnPress({200 + c.pixels * std::cos(a), 300 + c.pixels * std::sin(a)}, {200, 300});
        world->Step(1.0f / 60);
        EXPECT_EQ(hint.Interacted(), c.steers)
            << "direction length " << VirtualJoystick::Direction().Magnitude();
    }
}

}  // namespace
}  // namespace Tarvo
