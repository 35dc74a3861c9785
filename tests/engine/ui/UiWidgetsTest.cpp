// The UI toolkit's interaction: what a tap lands on, how buttons react to pointer, keys and
// gamepad, the focus never reaching what is covered, scaled rects, progress bars and tweens.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiScreenFixture.h"

namespace engine {
namespace {

// Runs just the layout pass at the fixture's 1080 x 1920, without stepping a frame, so a test can
// change a rect and read its ScreenRect at once. The canvas list is working space for the call and
// is dropped afterwards.
void LayoutRects(engine::World& p_world) {
    std::vector<engine::UICanvas*> scratch;
    engine::LayoutUIRects(p_world, 1080, 1920, scratch);
}

// Adds a button maker and a three-frame tap to the screen fixture. Positions are given in screen
// pixels with y down, which at this screen size are also reference pixels.
class UiWidgetsTest : public UiScreenTest {
protected:
    // The click handler keeps the pointer p_clicks, so the counter must outlive every click on the
    // button. Without p_parent the button goes directly under the fixture's canvas.
    UIButton& MakeButton(const char* p_name, Vec2 p_centre, Vec2 p_size, int* p_clicks,
                         GameObject* p_parent = nullptr) {
        GameObject& go = GameObject::Create(p_name);
        go.transform().SetParent(&(p_parent ? *p_parent : *canvas).transform(), false);
        auto& rect = go.AddComponent<UIRect>();
        // With both anchors on the parent's top-left corner, m_anchoredPosition is the centre
        // measured from there. A parent that fills the screen therefore leaves p_centre a plain
        // screen point.
        rect.m_anchorMin = rect.m_anchorMax = {0, 0};
        rect.m_anchoredPosition = p_centre;
        rect.m_sizeDelta = p_size;
        auto& b = go.AddComponent<UIButton>();
        b.m_onClick = [p_clicks] { ++*p_clicks; };
        return b;
    }
    // Screen point, y down, as the event system sees it.
    void Tap(Vec2 p_down, Vec2 p_up) {
        // Input takes the pointer with y up, hence the flip: a point at y 300 is sent as 1620.
        // Press, move and release each get their own frame, so the event system sees the pointer
        // arrive at p_up while still held.
        Input::SetPointer(true, {p_down.x, 1920 - p_down.y});
        Frame();
        Input::SetPointer(true, {p_up.x, 1920 - p_up.y});
        Frame();
        Input::SetPointer(false, {p_up.x, 1920 - p_up.y});
        Frame();
    }
};

// A covers x 200 to 400 and B 600 to 800, both at y 250 to 350, so each point in the table lies
// clearly inside one button or outside both.
TEST_F(UiWidgetsTest, ATapClicksOnlyWhenPressedAndReleasedOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", {300, 300}, {200, 100}, &a);
    MakeButton("B", {700, 300}, {200, 100}, &b);
    Frame();
    struct Case {
        Vec2 down, up;
        int wantA, wantB;
    } cases[] = {
        {{300, 300}, {320, 310}, 1, 0},  // inside A, released inside A
        {{300, 300}, {700, 300}, 0, 0},  // dragged off A onto B: neither
        {{500, 800}, {300, 300}, 0, 0},  // pressed on nothing
        {{700, 300}, {700, 300}, 0, 1},
    };
    for (const Case& c : cases) {
        // The buttons live through the whole table, so the counters start again for each case.
        a = b = 0;
        Tap(c.down, c.up);
        EXPECT_EQ(a, c.wantA) << c.down.x << "," << c.down.y;
        EXPECT_EQ(b, c.wantB) << c.down.x << "," << c.down.y;
    }
}

// Checks that the canvas with the higher sort order gets the touch first, even where its top
// element is no button.
TEST_F(UiWidgetsTest, TapsLandOnWhatIsDrawnOnTop) {
    int under = 0, over = 0;
    MakeButton("Under", {540, 960}, {400, 400}, &under);
    // A popup on a later canvas: a touch catcher over the whole screen and its own button.
    GameObject& popup = GameObject::Create("Popup");
    popup.AddComponent<UICanvas>().m_sortOrder = 5;
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.transform().SetParent(&popup.transform(), false);
    backdrop.AddComponent<UIRect>().Stretch();
    // The backdrop has no button and no image; this component is what makes it catch touches.
    backdrop.AddComponent<UIRaycastTarget>();
    // Over spans y 1440 to 1560 and Under 760 to 1160, so no tap here could hit both buttons.
    MakeButton("Over", {540, 1500}, {300, 120}, &over, &popup);
    Frame();
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(under, 0) << "the popup's backdrop takes the touch";
    Tap({540, 1500}, {540, 1500});
    EXPECT_EQ(over, 1);

    popup.SetActive(false);
    Frame();
    // The counter was still 0 after the earlier taps, so a 1 can only come from this one.
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(under, 1) << "with the popup gone the button below is reachable";
}

// Switches input off first on the button, then on its parent group, and finally switches both on
// to show that the zero counts came from those flags.
TEST_F(UiWidgetsTest, DisabledButtonsAndNonInteractiveGroupsIgnoreEveryInput) {
    int clicks = 0;
    GameObject& group = GameObject::Create("Group");
    group.transform().SetParent(&canvas->transform(), false);
    // Stretched over the canvas, the group keeps its top-left corner at the screen's, so the
    // button's position still reads as a screen point.
    group.AddComponent<UIRect>().Stretch();
    auto& g = group.AddComponent<UIGroup>();
    UIButton& b = MakeButton("B", {540, 960}, {300, 120}, &clicks, &group);
    // As the default button it would answer Enter without having the focus, so the Enter checks
    // below do test the flags.
    b.m_defaultFocus = true;
    Frame();
    b.m_interactable = false;
    Tap({540, 960}, {540, 960});
    Key(Key::Enter);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.CurrentState(), UIButton::State::Disabled);
    b.m_interactable = true;
    // The button itself is enabled again here; only its parent's flag stands in the way.
    g.m_interactable = false;
    Tap({540, 960}, {540, 960});
    Key(Key::Enter);
    EXPECT_EQ(clicks, 0);
    g.m_interactable = true;
    Key(Key::Enter);
    EXPECT_EQ(clicks, 1) << "Enter with nothing focused presses the default button";
}

TEST_F(UiWidgetsTest, KeysAndGamepadMoveTheFocusToTheNearestButtonThatWay) {
    int top = 0, left = 0, right = 0, back = 0;
    UIButton& t = MakeButton("Top", {540, 400}, {300, 120}, &top);
    UIButton& l = MakeButton("Left", {300, 1200}, {300, 120}, &left);
    UIButton& r = MakeButton("Right", {780, 1200}, {300, 120}, &right);
    UIButton& cancel = MakeButton("Back", {100, 100}, {120, 120}, &back);
    cancel.m_cancel = true;
    l.m_defaultFocus = true;
    Frame();
    Key(Key::Down);  // nothing focused yet: the default button takes the focus
    EXPECT_EQ(events->FocusedButton(), &l);
    EXPECT_TRUE(l.Focused());
    Key(Key::Right);
    EXPECT_EQ(events->FocusedButton(), &r);
    // From Right at (780, 1200), Top is 240 across and 800 up, while Back is 680 across and 1100
    // up, so Top is the nearer one.
    Key(Key::Up);
    EXPECT_EQ(events->FocusedButton(), &t);
    Input::SetGamepadButton(GamepadButton::DpadDown, true);
    Frame();
    Input::SetGamepadButton(GamepadButton::DpadDown, false);
    Frame();
    // Left and Right both lie 240 to the side and 800 below Top. The tie may go either way, so the
    // test only asks that the focus moved, and the sum below accepts either button.
    EXPECT_NE(events->FocusedButton(), &t);
    Input::SetGamepadButton(GamepadButton::A, true);
    Frame();
    Input::SetGamepadButton(GamepadButton::A, false);
    Frame();
    EXPECT_EQ(left + right, 1) << "A presses the focused button";
    Key(Key::Escape);
    EXPECT_EQ(back, 1) << "Esc presses the cancel button";
    // Top held the focus for a while, but moving the focus onto a button must not click it.
    EXPECT_EQ(top, 0);
}

TEST_F(UiWidgetsTest, FocusNeverReachesAButtonUnderAPopup) {
    int under = 0, over = 0;
    UIButton& u = MakeButton("Under", {540, 500}, {300, 120}, &under);
    u.m_defaultFocus = true;
    GameObject& popup = GameObject::Create("Popup");
    popup.AddComponent<UICanvas>().m_sortOrder = 5;
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.transform().SetParent(&popup.transform(), false);
    backdrop.AddComponent<UIRect>().Stretch();
    backdrop.AddComponent<UIRaycastTarget>();
    MakeButton("Over", {540, 1500}, {300, 120}, &over, &popup);
    Frame();
    std::vector<UIButton*> usable;
    // Under is active and interactable; being covered by the backdrop is enough to leave it out of
    // the list.
    events->UsableButtons(usable);
    ASSERT_EQ(usable.size(), 1u);
    EXPECT_EQ(usable[0]->gameObject().Name(), "Over");
    // Nothing has the focus yet and the default button is covered, so the focus has to settle on
    // Over. Up also points from Over towards Under, which must stay out of reach.
    Key(Key::Up);
    Key(Key::Space);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
}

// A popup or full-screen card that opens over the focused button: Enter must not reach through it.
TEST_F(UiWidgetsTest, AFocusedButtonThatGetsCoveredLosesTheFocus) {
    int under = 0;
    UIButton& u = MakeButton("Under", {540, 500}, {300, 120}, &under);
    u.m_defaultFocus = true;
    Frame();
    Key(Key::Down);
    ASSERT_EQ(events->FocusedButton(), &u);
    GameObject& cover = GameObject::Create("Cover");
    cover.AddComponent<UICanvas>().m_sortOrder = 5;
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.transform().SetParent(&cover.transform(), false);
    backdrop.AddComponent<UIRect>().Stretch();
    backdrop.AddComponent<UIRaycastTarget>();
    Frame();
    // Under is both the button that had the focus and the default one, so a count of 0 rules out
    // both ways for Enter to reach it.
    Key(Key::Enter);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(events->FocusedButton(), nullptr);
    EXPECT_FALSE(u.Focused()) << "no focus ring shows through the cover";
}

TEST_F(UiWidgetsTest, APressedButtonSquashesAndSpringsBack) {
    int clicks = 0;
    UIButton& b = MakeButton("B", {540, 960}, {400, 200}, &clicks);
    Frame();
    // At mid-height the y flip changes nothing: 1920 - 960 is 960.
    Input::SetPointer(true, {540, 960});
    // Twelve frames are 0.2 seconds, time for the squash to come within the 2 pixels allowed
    // below. The release gets as long to spring back.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(b.CurrentState(), UIButton::State::Pressed);
    const UIRectPx& r = b.GetComponent<UIRect>()->ScreenRect();
    EXPECT_NEAR(r.width, 400 * b.m_pressedScale, 2.0f);
    Input::SetPointer(false, {540, 960});
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_NEAR(b.GetComponent<UIRect>()->ScreenRect().width, 400, 2.0f);
    EXPECT_EQ(clicks, 1);
}

// The parent is 400 wide and centred at x 540. At scale 0.5 it is 200 wide and starts at 440; the
// child's offset and width of 100 both become 50, so it starts at 490.
TEST_F(UiWidgetsTest, ARectScaleShrinksItsChildrenAboutItsPivot) {
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetParent(&canvas->transform(), false);
    auto& pr = parent.AddComponent<UIRect>();
    pr.m_sizeDelta = {400, 400};
    pr.m_scale = 0.5f;
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform(), false);
    auto& cr = child.AddComponent<UIRect>();
    cr.m_anchorMin = cr.m_anchorMax = {0, 0};
    cr.m_pivot = {0, 0};
    cr.m_anchoredPosition = {100, 100};
    cr.m_sizeDelta = {100, 100};
    LayoutRects(*world);
    EXPECT_FLOAT_EQ(pr.ScreenRect().width, 200);
    EXPECT_FLOAT_EQ(pr.ScreenRect().x, 540 - 100);
    EXPECT_FLOAT_EQ(cr.ScreenRect().x, 440 + 50);
    EXPECT_FLOAT_EQ(cr.ScreenRect().width, 50);
}

// The layout takes each part (rect, group, image, label) from the first live one on its object, as
// GetComponent would: one being destroyed this frame gives way to the next, and a later one of the
// same kind does not override the first.
TEST_F(UiWidgetsTest, TheLayoutUsesTheFirstLivePartOfEachKind) {
    struct Case {
        const char* name;
        bool destroyFirst;
        float width, alpha;
        Color color;
        const char* text;
    };
    const Case cases[] = {
        {"both live: the first", false, 100, 0.5f, {1, 0, 0, 1}, "A"},
        {"the first going: the second", true, 300, 0.25f, {0, 0, 1, 1}, "BB"},
    };
    for (const Case& c : cases) {
        GameObject& go = GameObject::Create(c.name);
        go.transform().SetParent(&canvas->transform(), false);
        UIRect* rects[2];
        UIGroup* groups[2];
        UIImage* images[2];
        UILabel* labels[2];
        // The two sets differ in width, alpha, colour and text, so what is drawn tells which part
        // each value came from.
        for (int i = 0; i < 2; ++i) {
            rects[i] = &go.AddComponent<UIRect>();
            rects[i]->m_sizeDelta = {i ? 300.0f : 100.0f, 100};
            groups[i] = &go.AddComponent<UIGroup>();
            groups[i]->m_alpha = i ? 0.25f : 0.5f;
            images[i] = &go.AddComponent<UIImage>();
            images[i]->m_color = i ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
            labels[i] = &go.AddComponent<UILabel>();
            labels[i]->m_text = i ? "BB" : "A";
        }
        // Inside a construction block the destroy waits for its point of the frame: the parts
        // are still on the object, marked as going.
        world->BeginConstruction();
        if (c.destroyFirst) {
            Destroy(*rects[0]);
            Destroy(*groups[0]);
            Destroy(*images[0]);
            Destroy(*labels[0]);
        }
        UIDrawList list;
        // The list is built before EndConstruction, while the destroyed parts are still attached
        // and the layout has to pass over them.
        BuildUIDrawList(*world, 1080, 1920, list);
        world->EndConstruction();
        ASSERT_FALSE(list.items.empty()) << c.name;
        const UIDrawItem& image = list.items.front();
        EXPECT_FLOAT_EQ(image.x1 - image.x0, c.width) << c.name;
        EXPECT_FLOAT_EQ(image.color.r, c.color.r) << c.name;
        EXPECT_FLOAT_EQ(image.color.b, c.color.b) << c.name;
        // The image's own alpha is 1, so this is the alpha of one group alone; both multiplied
        // together would give 0.125.
        EXPECT_FLOAT_EQ(image.color.a, c.alpha) << c.name;
        // The label that is drawn is the one laid out: its text's size, not the other's.
        const UILabel& shown = *labels[c.destroyFirst ? 1 : 0];
        const UILabel& other = *labels[c.destroyFirst ? 0 : 1];
        EXPECT_STREQ(shown.m_text.c_str(), c.text) << c.name;
        EXPECT_GT(shown.Layout().width, 0) << c.name;
        EXPECT_EQ(other.Layout().width, 0) << c.name;
        // The object must be gone before the next case, or its image could come first in that
        // case's draw list.
        Destroy(go);
        Frame();
    }
}

TEST_F(UiWidgetsTest, AProgressBarFillsItsChildFromTheLeftAndClamps) {
    GameObject& bar = GameObject::Create("Bar");
    bar.transform().SetParent(&canvas->transform(), false);
    bar.AddComponent<UIRect>().m_sizeDelta = {500, 50};
    GameObject& fill = GameObject::Create("Fill");
    fill.transform().SetParent(&bar.transform(), false);
    auto& fr = fill.AddComponent<UIRect>();
    fr.Stretch();
    auto& p = bar.AddComponent<UIProgressBar>();
    p.m_fill = &fr;
    // The bar is 500 wide: 0.3 gives 150, while 1.5 and -1 are held to the full and the empty bar.
    for (auto [value, width] : {std::pair{0.3f, 150.0f}, {1.5f, 500.0f}, {-1.0f, 0.0f}}) {
        p.SetValue(value);
        LayoutRects(*world);
        EXPECT_NEAR(fr.ScreenRect().width, width, 0.01f) << value;
    }
}

TEST(Tween, EveryEaseRunsFromItsStartToItsEnd) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 2), 1, 1e-5f) << "clamped";
    }
    float peak = 0;
    // Samples the curve at 101 points from 0 to 1; the highest must pass the end value by between
    // 5 and 15 percent.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f) << "the pop-in overshoots";
    EXPECT_LT(peak, 1.15f);
}

TEST(Tween, ATweenerAppliesStartAndEndAndFinishesOnce) {
    World world;
    GameObject& go = GameObject::Create("T");
    auto& tw = go.AddComponent<Tweener>();
    std::vector<float> seen;
    int done = 0;
    tw.Play(
        1, {10, 20, 0.5f, Ease::Linear}, [&](float v) { seen.push_back(v); }, [&] { ++done; });
    // Play applies the start value itself, before any tick, so nothing is shown at a stale value
    // in between.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen.front(), 10);
    // Ten ticks make 1 second, twice the tween's length, so the later ticks would expose a finish
    // callback that fires again or a value that runs past 20.
    for (int i = 0; i < 10; ++i) tw.Tick(0.1f);
    EXPECT_FLOAT_EQ(seen.back(), 20);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.Running(1));
    // Zero length: the end value at the first tick.
    seen.clear();
    // This one runs under another id and without a finish callback.
    tw.Play(2, {0, 5, 0, Ease::OutQuad}, [&](float v) { seen.push_back(v); });
    tw.Tick(0.01f);
    EXPECT_FLOAT_EQ(seen.back(), 5);
    EXPECT_FALSE(tw.AnyRunning());
}

}  // namespace
}  // namespace engine
