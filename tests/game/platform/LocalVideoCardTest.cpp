// The local ad network's own rewarded video: what it reports for each way a player meets it (to
// the end and closed, closed early from the corner or with Esc, a scene change under it) and for
// each fill setting, that reports only ever come from its frame step, its countdown (held while
// the app is paused), and that nothing under the card takes a tap or a key while it is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/platform/AdsKit.h"
#include "game/platform/LocalVideoCard.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Writes each callback down as a short string in the order it arrives, so a test can compare the
// whole sequence at once. The failure's message is dropped; only the fact that it failed is kept.
struct Reports final : RewardedVideoListener {
    std::vector<std::string> calls;
    void RewardedVideoAdClosedEvent() override { calls.push_back("closed"); }
    void RewardedVideoAdShowFailedEvent(const std::string&) override { calls.push_back("failed"); }
    void RewardedVideoAdEndedEvent() override { calls.push_back("ended"); }
    void RewardedVideoAdRewardedEvent(const std::string& p_placement) override {
        calls.push_back("rewarded:" + p_placement);
    }
};

class LocalVideoCardTest : public ::testing::Test {
protected:
    // The backend is built on the world, so the world comes first. The menu is also registered as
    // the scene "Next", so after a scene change there is again a button that a stray tap or key
    // could hit.
    void SetUp() override {
        snout_test::ResetProcessState();
        world = std::make_unique<engine::World>();
        backend = std::make_unique<engine::HeadlessBackend>(*world);
        world->RegisterScene("Next", [this] { BuildMenu(); });
        BuildMenu();
    }
    // Takes things down in reverse order of use. The kit holds a pointer to reports, which is
    // declared after it and would otherwise be destroyed first; the backend refers to the world.
    void TearDown() override {
        kit.reset();
        backend.reset();
        world.reset();
        snout_test::ResetProcessState();
    }
    // A menu with one button, as the gift screen under a video would be.
    void BuildMenu() {
        engine::GameObject::Create("EventSystem").AddComponent<engine::UIEventSystem>();
        engine::GameObject& canvas = engine::GameObject::Create("Menu");
        canvas.AddComponent<engine::UICanvas>().m_sortOrder = 20;
        engine::GameObject& go = engine::GameObject::Create("MenuButton");
        go.transform().SetParent(&canvas.transform(), false);
        go.AddComponent<engine::UIRect>().m_sizeDelta = {600, 200};
        auto& button = go.AddComponent<engine::UIButton>();
        // With the default focus on this button, Enter or Space that got past the card would show
        // up in menuClicks.
        button.m_defaultFocus = true;
        button.m_onClick = [this] { ++menuClicks; };
    }
    // The listener is set before Init and before the first frame, so no report can be missed.
    void Start(AdFill p_fill) {
        kit = std::make_unique<LocalAdsKit>(p_fill);
        kit->SetRewardedVideoListener(&reports);
        kit->Init("5e0f1d2c");
        backend->Step(1);
    }
    // Counts 60 frames to a second and rounds to the nearest frame: 2.6 s is 156 steps, even if
    // the float product falls just short.
    void Seconds(float p_seconds) { backend->Step(static_cast<int>(p_seconds * 60.0f + 0.5f)); }
    // A tap on the middle of a widget as last laid out (the reference screen, 1080 x 1920).
    void TapOn(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        const engine::UIRectPx& r = go->GetComponent<engine::UIRect>()->ScreenRect();
        // The rect's y and the pointer's y run in opposite directions, hence the subtraction: a
        // rect with y 100 and height 200 has its middle at 200, which is pointer y 1720.
        const engine::Vec2 at{r.x + r.width / 2, 1920 - (r.y + r.height / 2)};
        engine::Input::SetPointer(true, at);
        // Press and release each get a frame of their own, since both set in one frame would leave
        // only the release to be seen. Press does the same for keys.
        backend->Step(1);
        engine::Input::SetPointer(false, at);
        backend->Step(1);
    }
    void Press(engine::Key p_key) {
        engine::Input::SetKey(p_key, true);
        backend->Step(1);
        engine::Input::SetKey(p_key, false);
        backend->Step(1);
    }
    // Gives an empty string when there is no card or the card has no countdown label.
    std::string Countdown() {
        LocalVideoCard* card = kit->Card();
        return card && card->m_countdown ? card->m_countdown->m_text : "";
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<LocalAdsKit> kit;
    Reports reports;
    int menuClicks = 0;
};

struct CardCase {
    const char* name;
    AdFill fill;
    const char* player;  // "watch", "corner", "escape", "scene": what happens once it shows
    // What IsRewardedVideoReady must say before the request. It is what tells Fail from NoFill:
    // both end in "failed", but Fail claims to have a video first.
    bool ready;
    std::vector<std::string> calls;
};

// Found by GoogleTest through its name, so a failing case is shown by name and not as raw bytes.
void PrintTo(const CardCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const CardCase kCardCases[] = {
    {"WatchedToTheEndThenClosed",
     AdFill::Fill,
     "watch",
     true,
     {"ended", "rewarded:DefaultRewardedVideo", "closed"}},
    {"ClosedEarlyFromTheCorner", AdFill::Fill, "corner", true, {"closed"}},
    {"ClosedEarlyWithEscape", AdFill::Fill, "escape", true, {"closed"}},
    {"TheSceneChangesUnderIt", AdFill::Fill, "scene", true, {"closed"}},
    {"SetToFail", AdFill::Fail, "watch", true, {"failed"}},
    {"NoFillFailsAnyRequest", AdFill::NoFill, "watch", false, {"failed"}},
};

class LocalVideoOutcomeTest : public LocalVideoCardTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(LocalVideoOutcomeTest, ReportsWhatThePlayerDidFromItsOwnFrame) {
    const CardCase& c = GetParam();
    Start(c.fill);
    EXPECT_EQ(kit->IsRewardedVideoReady(), c.ready);
    kit->ShowRewardedVideo();
    EXPECT_TRUE(reports.calls.empty()) << "nothing is reported from inside the request";
    EXPECT_EQ(kit->Card() != nullptr, c.fill == AdFill::Fill) << "a card shows only with fill";
    const std::string player = c.player;
    if (player == "watch") {
        Seconds(LocalAdsKit::kVideoSeconds + 0.5f);
        // With Fail and NoFill there is no card, and TapOn would report the missing button as a
        // failure.
        if (kit->Card()) TapOn("VideoCloseButton");
    } else {
        Seconds(2);
        EXPECT_EQ(reports.calls.size(), 0u) << "nothing before the player does something";
        if (player == "corner") TapOn("VideoCloseCorner");
        if (player == "escape") Press(engine::Key::Escape);
        if (player == "scene") {
            world->LoadScene("Next");
            backend->Step(1);
        }
    }
    // Spare frames for the kit to pass on a close made in the last one, as it reports from its
    // frame step only.
    backend->Step(2);
    EXPECT_EQ(reports.calls, c.calls);
    EXPECT_EQ(kit->Card(), nullptr) << "the card is gone";
    EXPECT_EQ(world->Find("RewardedVideo"), nullptr);
    EXPECT_EQ(menuClicks, 0) << "nothing reached the menu under the card";
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Players, LocalVideoOutcomeTest, ::testing::ValuesIn(kCardCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(LocalVideoCardTest, TheCountdownRunsDownHoldsWhilePausedAndGivesWayToTheReward) {
    Start(AdFill::Fill);
    kit->ShowRewardedVideo();
    backend->Step(1);
    // Builds the expected text through the same language lookup, so the test doesn't depend on the
    // wording.
    auto left = [](int p_seconds) {
        return LanguageManager::GetStringForKey(keys::kAdCountdown, std::to_string(p_seconds));
    };
    EXPECT_EQ(Countdown(), left(5));
    Seconds(2.5f);
    // About 2.5 of the 5 seconds are left and the label reads 3, so the part second is not cut
    // off.
    EXPECT_EQ(Countdown(), left(3));
    kit->SetPaused(true);
    // Longer than the time left, so a countdown that ignored the pause would reach its end here
    // and report.
    Seconds(3);
    EXPECT_EQ(Countdown(), left(3)) << "a paused app holds the video";
    EXPECT_TRUE(reports.calls.empty());
    kit->SetPaused(false);
    // The button is there from the start but inactive, so this one pointer serves for the checks
    // before and after the end.
    engine::GameObject* main = world->Find("VideoCloseButton");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->ActiveInHierarchy()) << "only the corner closes it before the end";
    // Together with the 2.5 s before the pause this makes a little over 5 s, just past the end.
    Seconds(2.6f);
    EXPECT_EQ(Countdown(), LanguageManager::GetStringForKey(keys::kAdRewarded));
    EXPECT_TRUE(main->ActiveInHierarchy());
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"ended", "rewarded:DefaultRewardedVideo"}));
    Seconds(10);
    EXPECT_NE(kit->Card(), nullptr) << "it waits for the player to close it";
    Press(engine::Key::Enter);
    EXPECT_EQ(reports.calls.back(), "closed") << "Enter presses the close button, not the menu's";
    EXPECT_EQ(menuClicks, 0);
}

TEST_F(LocalVideoCardTest, TheMenuUnderTheCardTakesNoTapAndGetsItsInputBackAfter) {
    Start(AdFill::Fill);
    kit->ShowRewardedVideo();
    backend->Step(1);
    TapOn("MenuButton");
    Press(engine::Key::Enter);
    Press(engine::Key::Space);
    EXPECT_EQ(menuClicks, 0);
    // TapOn needs the corner to be there still, so this also shows that neither key closed the
    // card.
    TapOn("VideoCloseCorner");
    backend->Step(1);
    TapOn("MenuButton");
    // Exactly one: the tap and keys sent while the card was up are not delivered late.
    EXPECT_EQ(menuClicks, 1);
}

TEST_F(LocalVideoCardTest, ACardUpRefusesASecondVideoAndOneLeftByItsKitReportsToNobody) {
    Start(AdFill::Fill);
    kit->ShowRewardedVideo();
    // Asked for before any frame has run, so the first request must already count as a video
    // showing.
    kit->ShowRewardedVideo();
    backend->Step(2);
    EXPECT_EQ(reports.calls, std::vector<std::string>{"failed"}) << "one video at a time";
    ASSERT_NE(kit->Card(), nullptr);
    // The listener outlives the kit here, so any later report would still be recorded. The wait
    // runs past the video's full length, when "ended" and the reward would be due.
    kit.reset();
    Seconds(LocalAdsKit::kVideoSeconds + 1);
    EXPECT_EQ(reports.calls, std::vector<std::string>{"failed"});
}

TEST(LocalAdsKitTest, TheSettingsChooseTheFillUnlessTheCommandLineDid) {
    LocalAdsKit plain;
    EXPECT_FALSE(plain.IsRewardedVideoReady()) << "nothing before Init";
    plain.UseSetting(AdFill::NoFill);
    plain.Init("5e0f1d2c");
    EXPECT_EQ(plain.Fill(), AdFill::NoFill);
    EXPECT_FALSE(plain.IsRewardedVideoReady());
    // A fill given to the constructor wins over a later UseSetting, while the default-built kit
    // above takes the setting.
    LocalAdsKit chosen(AdFill::Fail);
    chosen.UseSetting(AdFill::Fill);
    EXPECT_EQ(chosen.Fill(), AdFill::Fail);
    for (AdFill fill : {AdFill::Fill, AdFill::NoFill, AdFill::Fail})
        EXPECT_EQ(ParseAdFill(AdFillName(fill)), fill);
    // Names must match exactly. A capital letter is enough to get no value, whereas each name from
    // AdFillName parses back to its own fill.
    EXPECT_EQ(ParseAdFill("Fill"), std::nullopt);
    EXPECT_EQ(ParseAdFill(""), std::nullopt);
}

}  // namespace
}  // namespace Tarvo
