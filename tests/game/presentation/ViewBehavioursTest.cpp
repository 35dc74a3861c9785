// The presentation services on their own: the blur switch with and without an effect, the popup
// counter seen by DisableOnPopup, the safe-area margin, the steering hint and the small behaviours
// (the depth texture a camera keeps among them).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "game/dog/VirtualJoystick.h"
#include "game/hud/Hint.h"
#include "game/presentation/BlurSystem.h"
#include "game/presentation/DisableOnPopup.h"
#include "game/presentation/SafeArea.h"
#include "game/presentation/ViewBehaviours.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Runs each presentation component on a bare world, with no match or scene loaded, by calling its
// service or publishing its events and then stepping frames. The fixture owns the world through a
// pointer so that a test can replace it halfway, and takes it down before process state is reset.
// Time moves only through Step, at a sixtieth of a second per frame, so the delays in the tests
// are frame counts.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        snout_test::ResetProcessState();
    }
    void Step(int p_frames = 1) {
        for (int i = 0; i < p_frames; ++i) world->Step(1.0f / 60);
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(ViewTest, TheBlurFreezesTheCameraAndGivesItBackAndAMissingEffectIsHarmless) {
    engine::GameObject& cam = engine::GameObject::Create("Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    // A mask that is neither zero nor all bits, so getting 0x0F back at the end shows that the
    // camera's own value was kept and restored.
    camera.m_cullingMask = 0x0F;
    auto& effect = cam.AddComponent<engine::BlurEffect>();
    engine::GameObject::Create("Blur").AddComponent<BlurSystem>();
    EXPECT_FALSE(effect.Enabled()) << "off until a popup asks";
    BlurSystem::BlurScreen(BlurMode::Dark);
    EXPECT_TRUE(effect.Enabled());
    EXPECT_FLOAT_EQ(effect.m_multiplyColor.r, 0.85f);
    // Compared after the repeated call: an unchanged generation means that asking for the same
    // mode did not restart the effect.
    const uint64_t generation = effect.Generation();
    BlurSystem::BlurScreen(BlurMode::Dark);  // the same mode changes nothing
    EXPECT_EQ(effect.Generation(), generation);
    // Called by hand because no GL pass runs here. The camera is emptied at this point, not when
    // the blur is switched on, since the still image has to be taken from a camera that still
    // draws.
    effect.OnStillCaptured();  // what the GL pass does once the still image exists
    EXPECT_EQ(camera.m_cullingMask, 0u) << "the camera draws nothing under the still image";
    EXPECT_EQ(camera.m_clearMode, engine::Camera::ClearMode::None) << "nor clears under it";
    BlurSystem::BlurScreen(BlurMode::NoBlur);
    EXPECT_FALSE(effect.Enabled());
    EXPECT_EQ(camera.m_cullingMask, 0x0Fu);
    EXPECT_EQ(camera.m_clearMode, engine::Camera::ClearMode::Color);
    EXPECT_EQ(BlurSystem::Mode(), BlurMode::NoBlur);

    // A camera without the effect: the calls do nothing and nothing breaks.
    world.reset();
    // The old world is gone before this one is built, so two never exist at once;
    // GameObject::Create takes no world argument.
    world = std::make_unique<engine::World>();
    engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    engine::GameObject::Create("Blur").AddComponent<BlurSystem>();
    BlurSystem::BlurScreen(BlurMode::Normal);
    BlurSystem::BlurStop();
    EXPECT_EQ(BlurSystem::Mode(), BlurMode::NoBlur);
}

// Two opens and one close leave a count of 1 and the object hidden; the second close brings it to
// 0 and shows it. The watcher must go on hearing events while its own object is inactive, or it
// could never show it again. One close too many takes the count to -1 without hiding anything.
TEST_F(ViewTest, DisableOnPopupShowsItsObjectOnceAsManyClosedAsOpened) {
    engine::GameObject& go = engine::GameObject::Create("Watcher");
    auto& watcher = go.AddComponent<DisableOnPopup>();
    NotificationSystem::Publish(PopupDisplayEvent{});
    NotificationSystem::Publish(PopupDisplayEvent{});
    NotificationSystem::Publish(PopupHideEvent{});
    EXPECT_FALSE(go.ActiveSelf());
    NotificationSystem::Publish(PopupHideEvent{});
    EXPECT_TRUE(go.ActiveSelf());
    NotificationSystem::Publish(PopupHideEvent{});
    EXPECT_EQ(watcher.Counter(), -1);
    EXPECT_TRUE(go.ActiveSelf());
}

// The safe rectangle is position then size, with y counted from the bottom: {0, 0, 1080, 1820}
// leaves 100 pixels free at the top, and {40, 0, 1000, 1920} leaves 40 on each side.
struct SafeCase {
    const char* name;
    engine::Vec2 reference;
    engine::ScreenRect safe;  // of a 1080 x 1920 screen
    bool withCanvas;
    engine::Vec3 insets;  // left, right, top; untouched rect when all are -1
};

void PrintTo(const SafeCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// The last two cases reuse the notched rectangle of TopNotch, so an untouched panel there comes
// from the zero reference width or the absent canvas and not from a lack of margins.
const SafeCase kSafeCases[] = {
    {"NoCutOut", {1080, 1920}, {0, 0, 1080, 1920}, true, {0, 0, 0}},
    {"TopNotch", {1080, 1920}, {0, 0, 1080, 1820}, true, {0, 0, 24.25f}},
    {"SideCutOuts", {1080, 1920}, {40, 0, 1000, 1920}, true, {22.5f, 22.5f, 0}},
    {"ZeroReference", {0, 1920}, {0, 0, 1080, 1820}, true, {-1, -1, -1}},
    {"NoCanvas", {1080, 1920}, {0, 0, 1080, 1820}, false, {-1, -1, -1}},
};

class SafeAreaTest : public ViewTest, public ::testing::WithParamInterface<SafeCase> {};

TEST_P(SafeAreaTest, PullsThePanelInByTheScaledMargins) {
    const SafeCase& c = GetParam();
    // Screen and canvas are set up before the first step, after which the insets are read.
    engine::Device::SetScreenSize(1080, 1920);
    engine::Device::SetSafeArea(c.safe);
    engine::GameObject& root = engine::GameObject::Create("Root");
    if (c.withCanvas) root.AddComponent<engine::UICanvas>().m_referenceResolution = c.reference;
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    panel.transform().SetParent(&root.transform(), false);
    auto& rect = panel.AddComponent<engine::UIRect>();
    // A size no case expects as a result. It shows when the panel was left alone, and in the other
    // cases that the height is replaced and not reduced: with the notch it ends at -24.25, not at
    // 7 - 24.25 = -17.25.
    rect.m_sizeDelta = {7, 7};
    auto& safe = panel.AddComponent<SafeArea>();
    Step();
    // Looking at x is enough, because the expected left inset is negative only in the untouched
    // cases.
    if (c.insets.x < 0) {
        EXPECT_EQ(rect.m_sizeDelta, (engine::Vec2{7, 7})) << "left as it is";
        return;
    }
    EXPECT_NEAR(safe.Insets().x, c.insets.x, 1e-3f);
    EXPECT_NEAR(safe.Insets().y, c.insets.y, 1e-3f);
    EXPECT_NEAR(safe.Insets().z, c.insets.z, 1e-3f);
    EXPECT_NEAR(rect.m_sizeDelta.y, -c.insets.z, 1e-3f) << "the bottom edge stays";
}

INSTANTIATE_TEST_SUITE_P(Screens, SafeAreaTest, ::testing::ValuesIn(kSafeCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(ViewTest, TheHintIgnoresSmallMovesReactsOnceAndGoes) {
    engine::GameObject& js = engine::GameObject::Create("Joystick");
    auto& joystick = js.AddComponent<VirtualJoystick>();
    // Keeps real input out, so the press and drags below are the only ones the joystick gets.
    joystick.m_readEngineInput = false;
    engine::GameObject& go = engine::GameObject::Create("Hint");
    auto& animator = go.AddComponent<engine::Animator>();
    auto& hint = go.AddComponent<Hint>();
    hint.m_animator = &animator;
    Step();
    joystick.OnPress({0, 0}, {0, 0});
    joystick.OnDrag({5, 0});  // inside the dead zone: no direction
    Step(10);
    EXPECT_FALSE(hint.Interacted());
    joystick.OnDrag({100, 0});
    Step();
    EXPECT_TRUE(hint.Interacted());
    // A weak reference, which turns false once the object is destroyed; go itself must not be used
    // after that.
    engine::Ref<engine::GameObject> ref = &go;
    // With the step above this makes 61 frames, just over one second since the drag. The 70 that
    // follow bring it to 131, about 2.2 seconds, safely past the two-second end.
    Step(60);
    EXPECT_TRUE(ref) << "still fading";
    Step(70);
    EXPECT_FALSE(ref) << "destroyed two seconds after the first real move";
}

TEST_F(ViewTest, AnimateMaterialRunsAndWraps) {
    engine::GameObject& go = engine::GameObject::Create("Scroll");
    auto& scroll = go.AddComponent<AnimateMaterial>();
    scroll.m_speed = 0.5f;
    // Starts outside the range the scroll produces, so the check fails if the callback is never
    // called.
    float last = -1;
    scroll.m_apply = [&](float v) { last = v; };
    Step(60);
    EXPECT_NEAR(last, 0.5f, 0.02f);
    // At half a unit per second, 121 frames add up to about 1.008, which wraps to 0.008. The extra
    // frame carries the value clearly past 1 despite rounding.
    Step(61);
    EXPECT_LT(last, 0.05f) << "wrapped after two seconds";
}

TEST_F(ViewTest, DestroyAfterDelayAndAutoRotate) {
    engine::GameObject& go = engine::GameObject::Create("Spinner");
    go.AddComponent<DestroyAfterDelay>().m_delay = 0.5f;
    auto& spin = go.AddComponent<AutoRotate>();
    spin.m_speed = 90;
    engine::Ref<engine::GameObject> ref = &go;
    // Twenty frames are a third of a second, so the object has turned 30 degrees and is still
    // inside its 0.5 s delay. One frame is 1.5 degrees, which the tolerance covers.
    Step(20);
    EXPECT_NEAR((go.transform().LocalRotation() * engine::Vec3::Right()).y,
                std::sin(30.0f * 3.14159265f / 180), 0.05f)
        << "a third of a second at 90 degrees a second about z";
    // Forty frames are about 0.67 s, past the delay, so from here only the reference may be used.
    Step(20);
    EXPECT_FALSE(ref);
}

TEST_F(ViewTest, EnableDepthHasItsOwnCameraKeepADepthTextureFromItsStart) {
    engine::GameObject& go = engine::GameObject::Create("Camera");
    auto& camera = go.AddComponent<engine::Camera>();
    go.AddComponent<EnableDepth>();
    // A second camera below the first, to show that the request does not spread to children.
    engine::GameObject& child = engine::GameObject::Create("ChildCamera");
    child.transform().SetParent(&go.transform());
    auto& other = child.AddComponent<engine::Camera>();
    // Without a camera of its own it has nothing to ask of.
    engine::GameObject::Create("NoCamera").AddComponent<EnableDepth>();
    EXPECT_FALSE(camera.m_depthTexture) << "asked for before the first frame, not on creation";
    Step();
    EXPECT_TRUE(camera.m_depthTexture);
    EXPECT_FALSE(other.m_depthTexture) << "only the camera on its own object";
}

}  // namespace
}  // namespace Tarvo
