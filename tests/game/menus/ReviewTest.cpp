// The rating prompt: when a scene start shows it and which question, what each answer keeps in
// the profile, and its two traps: the store must open only after the profile knows it asked, and
// a second answer during the closing fade must change nothing.
#include <gtest/gtest.h>

#include "game/menus/GiftController.h"
#include "game/menus/ReviewController.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

enum class Shows { Nothing, Like, Rate, Gift };

struct TimingCase {
    const char* name;
    int level, askLike;
    bool like, review;
    int giftStack;
    Shows shows;
};

void PrintTo(const TimingCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const TimingCase kTimingCases[] = {
    {"NewProfileBelowLevel3", 2, 3, false, false, 0, Shows::Nothing},
    {"NewProfileAtLevel3AsksTheLikeQuestion", 3, 3, false, false, 0, Shows::Like},
    {"PastTheLevelStillAsks", 9, 3, false, false, 0, Shows::Like},
    {"AGiftComesFirst", 3, 3, false, false, 1, Shows::Gift},
    {"LikedBelowTheNextLevelWaits", 3, 4, true, false, 0, Shows::Nothing},
    {"LikedAtTheNextLevelAsksToRate", 4, 4, true, false, 0, Shows::Rate},
    {"RefusedAtLevel3WaitsUntil6", 5, 6, false, false, 0, Shows::Nothing},
    {"RefusedAtLevel3AsksAgainAt6", 6, 6, false, false, 0, Shows::Like},
    {"AskedToRateOnceNeverAgain", 20, 4, true, true, 0, Shows::Nothing},
    {"RefusedTheRatingNeverAgain", 20, 7, true, true, 0, Shows::Nothing},
};

class ReviewTest : public SceneStartFixture {
protected:
    UserData AtLevel(int p_level, int p_askLike, bool p_like, bool p_review) {
        UserData user;
        user.m_gameCount = 5;
        user.m_level = p_level;
        user.m_askLike = p_askLike;
        user.m_like = p_like;
        user.m_review = p_review;
        return user;
    }
    ReviewController* Review() { return world->FindComponent<ReviewController>(); }
    // What the scene start put up.
    Shows Shown() {
        if (world->FindComponent<GiftController>()) return Shows::Gift;
        ReviewController* review = Review();
        if (!review) return Shows::Nothing;
        const bool like = review->m_like && review->m_like->ActiveInHierarchy();
        const bool rate = review->m_rate && review->m_rate->ActiveInHierarchy();
        EXPECT_NE(like, rate) << "exactly one panel shows";
        EXPECT_EQ(review->AskLike(), like);
        return like ? Shows::Like : Shows::Rate;
    }
};

class ReviewTimingTest : public ReviewTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ReviewTimingTest, TheSceneStartShowsWhatTheProfileCallsFor) {
    const TimingCase& c = GetParam();
    UserData user = AtLevel(c.level, c.askLike, c.like, c.review);
    user.m_giftStack = c.giftStack;
    Launch(user, {.presentation = false});
    EXPECT_EQ(Shown(), c.shows);
    if (c.shows == Shows::Like || c.shows == Shows::Rate) {
        EXPECT_EQ(Popup::count, 1) << "a blurring popup";
        EXPECT_FALSE(Menu().HomeReady()) << "the home screen waits under it";
    }
    // Showing the rating request is what marks it as asked (in memory, until the next save).
    EXPECT_EQ(Game::User().m_review, c.review || c.shows == Shows::Rate);
    EXPECT_EQ(Game::User().m_askLike, c.askLike) << "nothing answered yet";
}

INSTANTIATE_TEST_SUITE_P(Profiles, ReviewTimingTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// A player's road through the prompt: each step reaches a level, reloads the scene, sees a panel
// (or none) and answers it; the profile on disk follows.
struct Step {
    int level;
    Shows shows;
    const char* answer;  // the button tapped; null for none
    int askLikeAfter;
    bool likeAfter;
};

struct RoadCase {
    const char* name;
    std::vector<Step> steps;
    int storePages;
};

void PrintTo(const RoadCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const RoadCase kRoads[] = {
    {"LikeThenRate",
     {{3, Shows::Like, "ReviewLikeYes", 4, true},
      {3, Shows::Nothing, nullptr, 4, true},
      {4, Shows::Rate, "ReviewRateYes", 4, true},
      {9, Shows::Nothing, nullptr, 4, true}},
     1},
    {"LikeThenDeclineTheRating",
     {{3, Shows::Like, "ReviewLikeYes", 4, true},
      {4, Shows::Rate, "ReviewRateNo", 7, true},
      {7, Shows::Nothing, nullptr, 7, true},
      {20, Shows::Nothing, nullptr, 7, true}},
     0},
    {"NotLikedComesBackThreeLevelsLater",
     {{3, Shows::Like, "ReviewLikeNo", 6, false},
      {5, Shows::Nothing, nullptr, 6, false},
      {6, Shows::Like, "ReviewLikeYes", 7, true},
      {7, Shows::Rate, "ReviewRateYes", 7, true},
      {8, Shows::Nothing, nullptr, 7, true}},
     1},
    // A prompt that comes late (level 5, asked from 3): "from the next level" is the level above.
    {"LikedLateAsksToRateOnlyALevelAbove",
     {{5, Shows::Like, "ReviewLikeYes", 6, true},
      {5, Shows::Nothing, nullptr, 6, true},
      {6, Shows::Rate, "ReviewRateYes", 6, true}},
     1},
    {"RefusedLateComesBackThreeLevelsAbove",
     {{5, Shows::Like, "ReviewLikeNo", 8, false},
      {7, Shows::Nothing, nullptr, 8, false},
      {8, Shows::Like, "ReviewLikeYes", 9, true},
      {9, Shows::Rate, "ReviewRateNo", 12, true}},
     0},
};

class ReviewRoadTest : public ReviewTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(ReviewRoadTest, EachAnswerIsSavedAndClosesThePopupByReloadingTheScene) {
    const RoadCase& road = GetParam();
    Launch(AtLevel(1, 3, false, false));
    for (size_t i = 0; i < road.steps.size(); ++i) {
        const Step& step = road.steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " at level " + std::to_string(step.level));
        Game::User().m_level = step.level;
        int loads = world->SceneLoadCount();
        SceneSystem::Load("SceneGame");
        AwaitReload(loads);
        ASSERT_EQ(Shown(), step.shows);
        if (step.answer) {
            loads = world->SceneLoadCount();
            Tap(step.answer);
            AwaitReload(loads);
            EXPECT_EQ(Review(), nullptr) << "the reload closed the popup";
            EXPECT_EQ(Popup::count, 0);
            EXPECT_TRUE(Menu().HomeReady());
        }
        const UserData disk = Saved();
        EXPECT_EQ(disk.m_askLike, step.askLikeAfter);
        EXPECT_EQ(disk.m_like, step.likeAfter);
        EXPECT_EQ(Game::User().m_askLike, step.askLikeAfter);
    }
    EXPECT_EQ(kits.storeReview->urls.size(), static_cast<size_t>(road.storePages));
    for (const std::string& url : kits.storeReview->urls) EXPECT_EQ(url, Game::Data().m_storeReviewUrl);
    EXPECT_TRUE(Saved().m_review) << "every road ends asked";
}

INSTANTIATE_TEST_SUITE_P(Roads, ReviewRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(ReviewTest, TheStoreOpensOnlyOnceTheProfileSaysItAsked) {
    Launch(AtLevel(4, 4, true, false));
    ASSERT_EQ(Shown(), Shows::Rate);
    ASSERT_FALSE(Saved().m_review) << "asked in memory only, so far";
    std::vector<bool> askedOnDiskAtOpen;
    kits.storeReview->onOpen = [&] { askedOnDiskAtOpen.push_back(Saved().m_review); };
    const int loads = world->SceneLoadCount();
    Tap("ReviewRateYes");
    EXPECT_EQ(askedOnDiskAtOpen, std::vector<bool>{true});
    AwaitReload(loads);
    EXPECT_EQ(Shown(), Shows::Nothing);
}

struct DoubleCase {
    const char* name;
    bool like;         // the panel: like question, or rating request
    bool firstYes;     // the first answer
    bool secondYes;    // the second, given while the screen fades
    int askLikeAfter;  // from m_askLike 4 (rating request) or 3 (like question)
    bool likeAfter;
    size_t storePages;
};

void PrintTo(const DoubleCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const DoubleCase kDoubles[] = {
    {"LikeYesTwice", true, true, true, 4, true, 0},    {"LikeYesThenNo", true, true, false, 4, true, 0},
    {"LikeNoThenYes", true, false, true, 6, false, 0}, {"RateYesTwice", false, true, true, 4, true, 1},
    {"RateNoThenYes", false, false, true, 7, true, 0},
};

class ReviewDoubleTest : public ReviewTest, public ::testing::WithParamInterface<DoubleCase> {};

// The first answer starts the fade; the panel is still there until the reload, so a quick second
// press (a double tap, Enter then Esc) reaches it too.
TEST_P(ReviewDoubleTest, OnlyTheFirstAnswerCounts) {
    const DoubleCase& c = GetParam();
    Launch(c.like ? AtLevel(3, 3, false, false) : AtLevel(4, 4, true, false));
    ReviewController* review = Review();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->AskLike(), c.like);
    const int loads = world->SceneLoadCount();
    c.firstYes ? review->Yes() : review->No();
    backend->Step(3);
    ASSERT_TRUE(SceneSystem::Instance()->Fading());
    ASSERT_EQ(Review(), review) << "still up while the screen fades";
    c.secondYes ? review->Yes() : review->No();
    EXPECT_TRUE(review->Answered());
    AwaitReload(loads);
    EXPECT_EQ(world->SceneLoadCount(), loads + 1) << "one reload";
    EXPECT_EQ(Game::User().m_askLike, c.askLikeAfter);
    EXPECT_EQ(Saved().m_askLike, c.askLikeAfter);
    EXPECT_EQ(Saved().m_like, c.likeAfter);
    EXPECT_EQ(kits.storeReview->urls.size(), c.storePages);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReviewDoubleTest, ::testing::ValuesIn(kDoubles),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
}  // namespace Tarvo
