// The collection's page dots: which window of dots a long carousel shows as it goes, the count
// under them, and the dots and count following the carousel frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/collection/PageDots.h"

namespace Tarvo {
namespace {

// One row of the table below: the arguments for WindowStart and the page the first dot should
// stand for.
struct WindowCase {
    const char* what;
    int page, pages, dots;
    int start;
};
// The expected starts fit page - dots / 2, kept between 0 and pages - dots, or 0 when all pages
// fit: page 5 of 25 with 9 dots gives 5 - 4 = 1, page 24 gives 20 cut to 16, and page 3 of 10 with
// 4 dots gives 3 - 2 = 1.
const WindowCase kWindows[] = {
    {"fewer pages than dots: every page has its dot", 2, 4, 9, 0},
    {"as many pages as dots", 8, 9, 9, 0},
    {"at the start the window stays at the start", 0, 25, 9, 0},
    {"until the page passes the window's middle", 4, 25, 9, 0},
    {"then it follows the page, which stays in the middle", 5, 25, 9, 1},
    {"in the middle of a long carousel", 12, 25, 9, 8},
    {"at the end it stops at the last page", 24, 25, 9, 16},
    {"an even count of dots", 3, 10, 4, 1},
    {"a page past the end counts as the last", 40, 25, 9, 16},
    {"no dots", 3, 25, 0, 0},
};

TEST(PageDotsWindow, KeepsThePageInViewAndTheWindowInsideTheCarousel) {
    for (const WindowCase& c : kWindows) {
        const int start = PageDots::WindowStart(c.page, c.pages, c.dots);
        EXPECT_EQ(start, c.start) << c.what;
        // Two rows have no window that could hold the page: one has no dots, the other asks for
        // page 40 while the last window covers pages 16 to 24.
        if (c.dots > 0 && c.page < c.pages) {
            EXPECT_LE(start, c.page) << c.what;
            EXPECT_LT(c.page, start + c.dots) << c.what;
        }
    }
}

// Pages count from 0 in the code and from 1 in the text, so page 11 of 12 reads as the last one.
TEST(PageDotsCount, CountsFromOneAndSaysNothingForAnEmptyCarousel) {
    EXPECT_EQ(PageDots::CountText(0, 12), "1 / 12");
    EXPECT_EQ(PageDots::CountText(2, 12), "3 / 12");
    EXPECT_EQ(PageDots::CountText(11, 12), "12 / 12");
    EXPECT_EQ(PageDots::CountText(0, 0), "");
}

class PageDotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>();
        engine::GameObject& viewGo = engine::GameObject::Create("Carousel");
        viewGo.AddComponent<engine::UIRect>();
        engine::GameObject& content = engine::GameObject::Create("Content");
        content.transform().SetParent(&viewGo.transform(), false);
        auto& contentRect = content.AddComponent<engine::UIRect>();
        view = &viewGo.AddComponent<engine::UIPageView>();
        view->m_content = &contentRect;
        view->m_pageWidth = 400;
        engine::GameObject& plate = engine::GameObject::Create("PageDots");
        dots = &plate.AddComponent<PageDots>();
        dots->m_view = view;
        // Dots() tells a filled dot from a ring by this name, so the two names must differ.
        dots->m_filled = "filled";
        dots->m_ring = "ring";
        // Five dots leave two on either side of the current page when the window is in the middle
        // of a carousel.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& dot = engine::GameObject::Create("Dot");
            dot.transform().SetParent(&plate.transform(), false);
            dots->m_dots.emplace_back(&dot.AddComponent<engine::UIImage>());
        }
        engine::GameObject& count = engine::GameObject::Create("Count");
        count.transform().SetParent(&plate.transform(), false);
        label = &count.AddComponent<engine::UILabel>();
        dots->m_count = label;
    }
    void Pages(int p_n) {
        for (int i = 0; i < p_n; ++i) {
            engine::GameObject& page = engine::GameObject::Create("Page");
            page.AddComponent<engine::UIRect>();
            view->AddPage(page);
        }
        view->Refresh();
    }
    // Which dots are shown and which one is filled, as "-" (hidden), "o" (ring) and "*" (filled).
    std::string Dots() {
        // A frame has to pass before the dots and the label follow a page change, so the tests
        // call Dots() before they read the label.
        world->Step(1.0f / 60);
        std::string s;
        for (const auto& ref : dots->m_dots) {
            const engine::UIImage* dot = ref.Get();
            // Hidden is tested first, so the texture of a hidden dot does not matter.
            s += !dot->gameObject().ActiveSelf() ? '-' : dot->m_texture == "filled" ? '*' : 'o';
        }
        return s;
    }

    std::unique_ptr<engine::World> world;
    // Plain pointers to components made in SetUp; the fixture does not delete them.
    engine::UIPageView* view = nullptr;
    PageDots* dots = nullptr;
    engine::UILabel* label = nullptr;
};

TEST_F(PageDotsTest, FollowTheCarouselAndHideTheDotsItHasNoPagesFor) {
    Pages(3);
    EXPECT_EQ(Dots(), "*oo--");
    EXPECT_EQ(label->m_text, "1 / 3");
    view->GoToPage(2);
    EXPECT_EQ(Dots(), "oo*--");
    EXPECT_EQ(label->m_text, "3 / 3");
}

// For page 6 the window starts at 6 - 2 = 4, which makes it the third dot; for page 11 it stops at
// 12 - 5 = 7, which makes it the fifth.
TEST_F(PageDotsTest, ALongCarouselMovesItsWindowOfDots) {
    Pages(12);
    view->GoToPage(6);
    EXPECT_EQ(Dots(), "oo*oo") << "the page in the middle of its window";
    EXPECT_EQ(label->m_text, "7 / 12");
    view->GoToPage(11);
    EXPECT_EQ(Dots(), "oooo*");
    EXPECT_EQ(label->m_text, "12 / 12");
}

}  // namespace
}  // namespace Tarvo
