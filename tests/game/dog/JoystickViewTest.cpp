// The floating joystick's view in the game scene with the HUD: hidden until a finger lands, then a
// ring where it landed and a knob towards the finger, in screen pixels whatever the screen size.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/dog/JoystickView.h"
#include "game/dog/VirtualJoystick.h"
#include "game/hud/HudArt.h"
#include "game/hud/MatchHud.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class JoystickViewTest : public MatchFixture {
protected:
    void Load() {
        Game::User().m_gameCount = 2;
        RegisterGameContent(*world, SceneOptions{.matchFlow = false});
        RegisterHudArt();
        world->LoadSceneNow("SceneGame");
        BuildMatchHud(*world);
        backend->Step(1);
        view = world->FindComponent<JoystickView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(VirtualJoystick::Instance(), nullptr);
    }

    // Lays the canvas out for the screen and gives a part's centre and width, screen pixels y up.
    struct Drawn {
        float x, y, width;
        bool shown;
    };
    Drawn Lay(const engine::Ref<engine::UIRect>& p_part, int p_w, int p_h) {
        engine::UIDrawList list;
        engine::BuildUIDrawList(*world, p_w, p_h, list);
        const engine::UIRectPx& r = p_part->ScreenRect();
        return {r.x + r.width * 0.5f, static_cast<float>(p_h) - (r.y + r.height * 0.5f), r.width,
                p_part->gameObject().ActiveInHierarchy()};
    }

    JoystickView* view = nullptr;
};

// The screen the backend reports; 0 x 0: none (the canvas' reference screen).
struct Screen {
    int w, h;
};

class JoystickViewScreenTest : public JoystickViewTest, public testing::WithParamInterface<Screen> {};

TEST_P(JoystickViewScreenTest, HiddenUntilPressedThenAtTheOriginWithTheKnobTowardsTheFinger) {
    const Screen c = GetParam();
    engine::Device::SetScreenSize(c.w, c.h);
    Load();
    const int w = c.w ? c.w : 1080, h = c.h ? c.h : 1920;
    const float radius = VirtualJoystick::Instance()->m_radius;
    EXPECT_FALSE(view->Shown());
    EXPECT_FALSE(Lay(view->m_ring, w, h).shown);
    EXPECT_FALSE(Lay(view->m_knob, w, h).shown);

    // Down at (300, 500): ring and knob both at the press, the heading still zero.
    engine::Input::SetPointer(true, {300, 500});
    backend->Step(1);
    ASSERT_TRUE(view->Shown());
    Drawn ring = Lay(view->m_ring, w, h);
    EXPECT_TRUE(ring.shown);
    EXPECT_NEAR(ring.x, 300, 1.0f);
    EXPECT_NEAR(ring.y, 500, 1.0f);
    EXPECT_NEAR(ring.width, 2 * radius, 1.0f);
    Drawn knob = Lay(view->m_knob, w, h);
    EXPECT_NEAR(knob.x, 300, 1.0f);
    EXPECT_NEAR(knob.y, 500, 1.0f);

    // Dragged 1.5 radii to the right: the centre is pulled to one radius behind the finger and the
    // knob sits on the finger.
    engine::Input::SetPointer(true, {300 + 1.5f * radius, 500});
    backend->Step(1);
    ring = Lay(view->m_ring, w, h);
    knob = Lay(view->m_knob, w, h);
    EXPECT_NEAR(ring.x, 300 + 0.5f * radius, 1.0f);
    EXPECT_NEAR(knob.x, 300 + 1.5f * radius, 1.0f);
    EXPECT_NEAR(knob.y, 500, 1.0f);

    engine::Input::SetPointer(false, {300 + 1.5f * radius, 500});
    backend->Step(1);
    EXPECT_FALSE(view->Shown());
    EXPECT_FALSE(Lay(view->m_ring, w, h).shown);
    EXPECT_FALSE(Lay(view->m_knob, w, h).shown);
}

INSTANTIATE_TEST_SUITE_P(Screens, JoystickViewScreenTest,
                         testing::Values(Screen{0, 0}, Screen{540, 960}, Screen{1080, 2400},
                                         Screen{1440, 2560}),
                         [](const testing::TestParamInfo<Screen>& p_info) {
                             return std::to_string(p_info.param.w) + "x" + std::to_string(p_info.param.h);
                         });

TEST_F(JoystickViewTest, HiddenWhileTheKeyboardSteersEvenWithTheMouseHeld) {
    Load();
    engine::Input::SetPointer(true, {400, 400});
    backend->Step(1);
    ASSERT_TRUE(view->Shown());
    engine::Input::SetKey(engine::Key::D, true);
    backend->Step(1);
    EXPECT_FALSE(view->Shown());
    EXPECT_FALSE(view->m_knob->gameObject().ActiveSelf());
    engine::Input::SetKey(engine::Key::D, false);
    engine::Input::SetPointer(false, {400, 400});
    backend->Step(1);
    EXPECT_FALSE(view->Shown());
}

}  // namespace
}  // namespace Tarvo
