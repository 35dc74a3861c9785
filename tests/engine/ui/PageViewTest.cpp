// The carousel's motion and input: where a drag, a flick or a finger that stops before lifting
// lands, the spring settling on its page without overshoot, the ends, and the view driven by the
// pointer and, while focused, by left and right (which then no longer move the focus).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PageView.h"
#include "tests/engine/ui/UiScreenFixture.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

struct DragCase {
    const char* name;
    int from;        // the page centred when the finger goes down
    float perFrame;  // finger motion per frame, pixels (negative: leftwards, to later pages)
    int frames;      // frames of motion
    int holdFrames;  // frames the finger then rests before lifting
    int wantTarget;
};

const DragCase kDrags[] = {
    {"ASlowShortDragSnapsBack", 2, -1, 30, 0, 2},
    {"ASlowDragPastHalfAPageTurnsOne", 2, -1, 60, 0, 3},
    {"AQuickShortFlickTurnsOne", 2, -6, 2, 0, 3},
    {"AFastFlickCarriesOnPastThePageItReached", 2, -10, 3, 0, 4},
    {"AFlickBackwardsTurnsBack", 5, 10, 3, 0, 3},
    {"AFingerThatStopsBeforeLiftingDoesNotFlick", 2, -10, 3, 20, 2},
    {"AFlickPastTheLastPageStopsThere", 8, -20, 4, 0, 9},
    {"AFlickBeforeTheFirstPageStaysOnIt", 0, 20, 4, 0, 0},
};

class PagingModelDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(PagingModelDrag, LandsOnThePageTheMotionCarriesTo) {
    const DragCase& c = GetParam();
    PagingModel model;
    model.SetPages(10, 100);
    model.GoTo(c.from);
    model.BeginDrag();
    for (int i = 0; i < c.frames; ++i) model.Drag(c.perFrame, kDt);
    for (int i = 0; i < c.holdFrames; ++i) model.Drag(0, kDt);
    model.EndDrag();
    EXPECT_EQ(model.Target(), c.wantTarget);

    // The spring then settles exactly on that page, approaching it from one side only.
    const float goal = static_cast<float>(c.wantTarget) * 100;
    const float side = model.Offset() - goal;
    for (int i = 0; i < 240 && !model.Settled(); ++i) {
        model.Advance(kDt);
        if (side != 0) {
            EXPECT_GE((model.Offset() - goal) * side, 0.0f) << "overshot at frame " << i;
        }
    }
    EXPECT_TRUE(model.Settled());
    EXPECT_EQ(model.Offset(), goal);
    EXPECT_EQ(model.CurrentPage(), c.wantTarget);
}

INSTANTIATE_TEST_SUITE_P(Drags, PagingModelDrag, ::testing::ValuesIn(kDrags),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST(PagingModel, DraggingPastAnEndIsResistedAndTheCurrentPageFollowsTheFinger) {
    PagingModel model;
    model.SetPages(4, 100);
    model.BeginDrag();
    model.Drag(100, kDt);  // rightwards at page 0: nothing before it
    EXPECT_FLOAT_EQ(model.Offset(), -100 * PagingModel::kEdgeResistance);
    EXPECT_EQ(model.CurrentPage(), 0);
    model.Drag(-100 * PagingModel::kEdgeResistance, kDt);  // back to the start, resisted too
    model.Drag(-170, kDt);
    EXPECT_EQ(model.CurrentPage(), 2) << "the page nearest the centre, while the finger is still down";
}

TEST(PagingModel, StepsAndJumpsStayInsideThePages) {
    PagingModel model;
    model.SetPages(3, 50);
    model.Step(-1);
    EXPECT_EQ(model.Target(), 0);
    model.Step(5);
    EXPECT_EQ(model.Target(), 2);
    model.GoTo(1);
    for (int bad : {-1, 3, 99}) {
        model.GoTo(bad);
        EXPECT_EQ(model.CurrentPage(), 1) << bad;
        EXPECT_EQ(model.Offset(), 50.0f) << bad;
    }
}

// --- the view ---

class PageViewTest : public UiScreenTest {
protected:
    void SetUp() override {
        UiScreenTest::SetUp();
        GameObject& root = *canvas;
        GameObject& viewGo = GameObject::Create("Carousel");
        viewGo.transform().SetParent(&root.transform(), false);
        auto& rect = viewGo.AddComponent<UIRect>();
        rect.m_anchorMin = rect.m_anchorMax = {0.5f, 0};
        rect.m_anchoredPosition = {0, 600};
        rect.m_sizeDelta = {1080, 600};
        GameObject& content = GameObject::Create("Content");
        content.transform().SetParent(&viewGo.transform(), false);
        auto& contentRect = content.AddComponent<UIRect>();
        contentRect.m_sizeDelta = {0, 600};
        view = &viewGo.AddComponent<UIPageView>();
        view->m_content = &contentRect;
        view->m_pageWidth = 400;
        for (int i = 0; i < 6; ++i) {
            GameObject& page = GameObject::Create("Page");
            page.AddComponent<UIRect>().m_sizeDelta = {400, 600};
            view->AddPage(page);
        }
        view->Refresh();
        // Another control below the carousel, for the focus to move to.
        GameObject& below = GameObject::Create("Below");
        below.transform().SetParent(&root.transform(), false);
        auto& belowRect = below.AddComponent<UIRect>();
        belowRect.m_anchorMin = belowRect.m_anchorMax = {0.5f, 0};
        belowRect.m_anchoredPosition = {0, 1500};
        belowRect.m_sizeDelta = {400, 200};
        other = &below.AddComponent<UIButton>();
        Frame();
    }
    void Settle() {
        for (int i = 0; i < 120; ++i) Frame();
    }
    UIPageView* view = nullptr;
    UIButton* other = nullptr;
};

TEST_F(PageViewTest, AFlickOfThePointerPagesWithInertia) {
    // Screen y is up for the pointer; the carousel spans y 300..900 from the top.
    const float y = 1920 - 600;
    Input::SetPointer(true, {700, y});
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Input::SetPointer(true, {700 - 40.0f * static_cast<float>(i), y});
        Frame();
    }
    Input::SetPointer(false, {460, y});
    Frame();
    Settle();
    EXPECT_EQ(view->CurrentPage(), 2) << "240 px of finger at 2400 px/s carries two pages";
    EXPECT_FLOAT_EQ(view->m_content->m_anchoredPosition.x, view->PositionOfPage(2));
}

TEST_F(PageViewTest, FocusedLeftAndRightPageAndUpDownStillMoveTheFocus) {
    events->SetFocus(view->GetComponent<UIButton>());
    Key(Key::Right);
    Key(Key::D);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(events->FocusedButton(), view->GetComponent<UIButton>()) << "left/right stay with the carousel";
    Key(Key::Left);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 1);
    Key(Key::Down);
    EXPECT_EQ(events->FocusedButton(), other);
    Key(Key::Right);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 1) << "unfocused, the carousel leaves the keys alone";
}

}  // namespace
}  // namespace engine
