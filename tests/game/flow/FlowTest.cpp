// The loop around the match, driven through whole scenes: what each scene start shows for a given
// profile, the tutorial on first launch, the ranking's XP fill over several levels, nested popups
// and the home screen, gifts that find nothing left, scene loads with their fades, and the settings
// screen (its switches kept in the profile, its language picker reloading the scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/device/VibrationRecorder.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/MenuController.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/GiftController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/RankingScreen.h"
#include "game/menus/ReviewController.h"
#include "game/menus/Screens.h"
#include "game/menus/SettingsScreen.h"
#include "game/menus/SlideSwitch.h"
#include "game/menus/UnlockScreen.h"
#include "game/presentation/BlurSystem.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

// Gathers the matching components into a local vector and returns its size, so a scene load that
// left two copies of a surviving object would read as 2 instead of 1.
template <class T>
int Count(engine::World& p_world) {
    std::vector<T*> found;
    p_world.FindComponents<T>(found);
    return static_cast<int>(found.size());
}

// A missing object counts as not shown. A false answer therefore covers both hidden and destroyed,
// while a true one proves that the object exists and that its parents are active too.
bool Shown(engine::GameObject* p_go) {
    return p_go && p_go->ActiveInHierarchy();
}

class FlowTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        kits.Install();
        // The player answered the privacy questions with analytics allowed, in an earlier launch.
        fakes::AnsweredConsentStore(true).Save();
    }
    void TearDown() override { MatchFixture::TearDown(); }

    // Saves p_user as the profile on disk, then starts the app from its first scene and runs until
    // the game scene has started.
    void Launch(const UserData& p_user, bool p_forceStart = false, bool p_presentation = false) {
        Game::User() = p_user;
        ASSERT_TRUE(Game::SaveUser());
        Game::m_forceStartGame = p_forceStart;
        RegisterGameContent(*world, {.presentation = p_presentation});
        world->LoadSceneNow("SceneBoot");
        ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
        backend->Step(2);
        // The overlay takes every touch until it has faded away.
        ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
    }
    MenuController& Menu() { return *MenuController::Instance(); }
    // Runs until the game scene has loaded again after p_loads and its fade is over.
    void AwaitReload(int p_loads) {
        ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > p_loads; }, 300));
        backend->Step(2);
        ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
    }
    // Presses a button the way a player does: a tap of the pointer on its middle.
    void Tap(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        auto* button = go->GetComponent<engine::UIButton>();
        ASSERT_NE(button, nullptr) << p_name;
        TapMiddleOf(*go);
    }
    fakes::FakeKits kits;
};

// --- what a scene start shows ---

struct GiftCase {
    // Becomes the last part of the test's name, so it has to be unique within the table and made
    // of ASCII letters and digits.
    const char* name;
    // The number of level gifts not yet opened, and the player's level at launch.
    int giftStack, level;
    // Whether a present found in play is waiting, and whether the fake ad kit has a video ready
    // when the scene starts.
    bool giftFound, videoReady;
    // These like and review values are the same in every row. They go into the profile so the test
    // can check that a scene start leaves m_review as it was.
    int askLike;
    bool like, review;
    // A found present carries 0 here, which tells it apart from a level gift.
    int giftLevel;  // the gift screen's m_level; -1: no gift screen
    bool presentLeftWaiting;
};

// gtest finds this overload through the namespace of the argument. Without it, a failure message
// would print the struct as raw bytes.
void PrintTo(const GiftCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// The rows run in order of priority. The first has a level gift, a found present and a ready video
// together, and the level gift wins with the present still waiting. The second and third differ
// only in the video: with one the present is offered, without one the home screen comes up. The
// last has nothing to offer.
const GiftCase kGiftCases[] = {
    {"LevelUpGiftFirst", 1, 4, true, true, 3, false, false, 4, true},
    // Offered, and still waiting until a watched video opens it.
    {"FoundPresentWithAVideo", 0, 2, true, true, 3, false, false, 0, true},
    {"FoundPresentWithoutAVideoWaits", 0, 2, true, false, 3, false, false, -1, true},
    {"NothingPending", 0, 2, false, false, 3, false, false, -1, false},
};

// Joins the launch helpers to a row of the table, which GetParam returns.
class GiftChainTest : public FlowTest, public ::testing::WithParamInterface<GiftCase> {};

// Launches with the row's profile and looks at the result of a single scene start, without
// pressing anything. FindComponent returns null when no gift screen was built, and that is how the
// -1 rows are told from the others.
TEST_P(GiftChainTest, TheFirstMatchingRuleWins) {
    const GiftCase& c = GetParam();
    // Has to be set before Launch, because the scene start already decides by it whether to offer
    // a found present.
    kits.ads->ready = c.videoReady;
    UserData user;
    // A profile with games behind it gets past the tutorial that a default profile would start.
    user.m_gameCount = 3;
    user.m_giftStack = c.giftStack;
    user.m_level = c.level;
    user.m_giftFound = c.giftFound;
    user.m_askLike = c.askLike;
    user.m_like = c.like;
    user.m_review = c.review;
    Launch(user);
    GiftController* gift = world->FindComponent<GiftController>();
    if (c.giftLevel < 0) {
        EXPECT_EQ(gift, nullptr);
        EXPECT_TRUE(Menu().HomeReady()) << "the home screen waits for the play button";
    } else {
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->m_level, c.giftLevel);
        EXPECT_EQ(Popup::count, 1) << "the gift screen counts as a blurring popup";
        EXPECT_FALSE(Shown(Menu().m_home.Get()));
    }
    // Showing the offer does not use up the present: the flag has the same value after the launch
    // as before it, in all four rows.
    EXPECT_EQ(Game::User().m_giftFound, c.presentLeftWaiting);
    EXPECT_EQ(Game::User().m_review, c.review);
    EXPECT_EQ(GameController::State(), GameState::Menu);
}

// The lambda names each case after its row, for example
// Profiles/GiftChainTest.TheFirstMatchingRuleWins/NothingPending, so one row can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Profiles, GiftChainTest, ::testing::ValuesIn(kGiftCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// At level 5 with two gifts unopened, the title shows 5 - 2 = 3. The newest gift, or the player's
// own level, would give a different number.
TEST_F(FlowTest, ALevelUpGiftIsTitledWithTheOldestUnopenedLevel) {
    UserData user;
    user.m_gameCount = 4;
    user.m_level = 5;
    user.m_giftStack = 2;
    Launch(user);
    GiftController* gift = world->FindComponent<GiftController>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->m_title->m_text, "Level 3 gift!");
}

// The gift and the forced start compete for the same scene start. The gift wins and the flag is
// dropped, not kept for later; the three seconds of play time would expose a match that started
// late behind the screen.
TEST_F(FlowTest, AScreenShownAtSceneStartClearsAPendingForcedStart) {
    UserData user;
    user.m_gameCount = 3;
    user.m_giftStack = 1;
    Launch(user, /*forceStart=*/true);
    EXPECT_NE(world->FindComponent<GiftController>(), nullptr);
    EXPECT_FALSE(Game::m_forceStartGame);
    Seconds(3);
    EXPECT_EQ(GameController::State(), GameState::Menu) << "no match runs under the gift";
}

// The counterpart of the test above: with no gift in the way the flag is obeyed, and it is cleared
// as it is used so that the next scene load is not forced as well.
TEST_F(FlowTest, AForcedStartWithNothingToShowStartsTheMatchAtOnce) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user, /*forceStart=*/true);
    EXPECT_NE(GameController::State(), GameState::Menu);
    EXPECT_FALSE(Game::m_forceStartGame);
}

// A default-built UserData stands for the first launch. Tests that want the home screen set
// m_gameCount to 3 or 4 instead.
TEST_F(FlowTest, FirstLaunchStartsItsTutorialAtOnce) {
    Launch(UserData{});
    EXPECT_NE(GameController::State(), GameState::Menu)
        << "the menu heard the treasure field announce itself";
    EXPECT_TRUE(Shown(Menu().m_tuto.Get()));
    EXPECT_FALSE(Shown(Menu().m_menu.Get()));
}

// Preparing the arena and starting the match are separate steps: the scene start does the first
// while the state stays Menu, and the play button moves the state to Starting, which is not yet
// Started.
TEST_F(FlowTest, TheHomeScreenStandsOverAPreparedArenaAndPlayStartsTheMatch) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    ASSERT_TRUE(Menu().HomeReady());
    EXPECT_TRUE(GameController::Instance()->Prepared()) << "fence, props and dogs are behind the home screen";
    EXPECT_GT(GameController::Instance()->DecorationCount(), 0);
    EXPECT_FALSE(Shown(Menu().m_tuto.Get()));
    Tap("PlayButton");
    EXPECT_EQ(GameController::State(), GameState::Starting);
    EXPECT_FALSE(Shown(Menu().m_menu.Get()));
    EXPECT_TRUE(Shown(Menu().m_start.Get()));
}

// Ends the tutorial match by calling GameOver directly, then waits for the scene count to rise.
// The new scene must come up in Loading with the versus card, without a ranking and without
// stopping at the home screen.
TEST_F(FlowTest, AfterTheTutorialTheSceneReloadsAndTheVersusCardShowsWhileTheNextMatchLoads) {
    Launch(UserData{});
    Seconds(1);
    GameController::Instance()->GameOver();
    const int loads = world->SceneLoadCount();
    EXPECT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 600));
    backend->Step(2);
    EXPECT_EQ(world->FindComponent<GameOverRanking>(), nullptr) << "no ranking after the tutorial";
    EXPECT_EQ(GameController::State(), GameState::Loading);
    EXPECT_TRUE(Shown(Menu().m_versus.Get()));
}

// --- ranking and XP ---

TEST_F(FlowTest, TheXpFillCrossesSeveralLevelsAndTheNextMatchWaitsForTheGifts) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user, /*forceStart=*/true);
    // Long enough for the start sequence to finish. The assertion after it makes sure the score is
    // set on a running match.
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    // 20 points: 40 XP from level 1 climb 5 + 10 + 10 + 10, four levels, and 5 more.
    PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 20, 1);
    // The profile is settled at once, before the ranking exists: 20 points give 40 XP, the four
    // levels cost 35 of it, and level 1 becomes 1 + 4 = 5 with one gift for each level climbed.
    GameController::Instance()->GameOver();
    EXPECT_EQ(Game::User().m_level, 5);
    EXPECT_EQ(Game::User().m_giftStack, 4);
    // The two waits bracket the delay: 1.9 s is still too early for the ranking, and 1.9 + 0.2 =
    // 2.1 s is just past it.
    Seconds(1.9f);
    EXPECT_EQ(world->FindComponent<GameOverRanking>(), nullptr) << "two seconds after the end";
    Seconds(0.2f);
    GameOverRanking* ranking = world->FindComponent<GameOverRanking>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_FALSE(Shown(Menu().m_game.Get()));
    RankDisplay* display = ranking->m_rankDisplay.Get();
    ASSERT_NE(display, nullptr);
    // The ranking opens on the standing before the match, level 1 with 0 of 5 XP, although the
    // profile already says level 5. The fill replays the climb between the two.
    EXPECT_EQ(ranking->m_textCollectDouble->m_text, "Collect 40 XP");
    EXPECT_EQ(ranking->m_title->m_text, "Level 1");
    EXPECT_EQ(display->m_rank->m_text, "1");
    EXPECT_EQ(display->m_progress->m_text, "0/5");

    Tap("CollectButton");
    // Starts with the number on screen and grows only when the text changes, so each level appears
    // once, in the order shown, and a skipped level would leave a gap in the final comparison.
    std::vector<std::string> levels{display->m_rank->m_text};
    const int loads = world->SceneLoadCount();
    engine::Ref<RankDisplay> shown = display;  // dies with the reload
    // Runs frame by frame so that no short-lived number is missed, and stops at the reload or
    // after 60 * 6 = 360 frames. The reference is tested on each pass because the display goes
    // away with the old scene.
    for (int frame = 0; frame < 60 * 6 && world->SceneLoadCount() == loads; ++frame) {
        backend->Step(1);
        if (RankDisplay* d = shown.Get(); d && d->m_rank && d->m_rank->m_text != levels.back())
            levels.push_back(d->m_rank->m_text);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_GT(world->SceneLoadCount(), loads) << "the fill's end reloads the game scene";
    EXPECT_FALSE(Game::m_forceStartGame) << "gifts are waiting: the home screen comes first";
    backend->Step(2);
    EXPECT_NE(world->FindComponent<GiftController>(), nullptr);
}

// The fill ticks once per whole XP point (the 70 ms "Progress" sound, restarted on the display's
// own source, and a light haptic), not once a frame, and the title follows the level the bar
// reaches.
TEST_F(FlowTest, TheXpFillTicksOncePerPointAndItsTitleFollowsTheLevel) {
    engine::VibrationRecorder haptics;
    UserData user;
    user.m_gameCount = 3;
    Launch(user, /*forceStart=*/true);
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    // 6 points: 12 XP from level 1 climb 5 + 7, one level.
    PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 6, 1);
    GameController::Instance()->GameOver();
    Seconds(2.1f);
    GameOverRanking* ranking = world->FindComponent<GameOverRanking>();
    ASSERT_NE(ranking, nullptr);
    ASSERT_EQ(ranking->m_title->m_text, "Level 1");
    engine::AudioRecorder* audio = engine::Audio::Recorder();
    ASSERT_NE(audio, nullptr);
    audio->Clear();
    haptics.Clear();
    Tap("CollectButton");
    const int loads = world->SceneLoadCount();
    engine::Ref<GameOverRanking> screen = ranking;
    std::vector<std::string> titles{ranking->m_title->m_text};
    size_t mostAtOnce = 0;
    for (int frame = 0; frame < 60 * 3 && world->SceneLoadCount() == loads; ++frame) {
        backend->Step(1);
        if (GameOverRanking* r = screen.Get(); r && r->m_title->m_text != titles.back())
            titles.push_back(r->m_title->m_text);
        size_t alive = 0;
        for (const engine::AudioEvent& e : audio->Events())
            alive +=
                e.kind == engine::AudioEvent::Kind::Play && e.tag == "Progress" && audio->IsAlive(e.voice);
        mostAtOnce = std::max(mostAtOnce, alive);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Level 1", "Level 2"}));
    std::vector<double> sounds;
    for (const engine::AudioEvent& e : audio->Events())
        if (e.kind == engine::AudioEvent::Kind::Play && e.tag == "Progress") sounds.push_back(e.time);
    // 12 points, give or take the last one's rounding; a tick a frame would be about 48.
    EXPECT_GE(sounds.size(), 11u);
    EXPECT_LE(sounds.size(), 12u);
    EXPECT_EQ(mostAtOnce, 1u) << "each tick replaces the last instead of layering over it";
    std::vector<double> ticks;
    for (const auto& pulse : haptics.Pulses())
        if (pulse.milliseconds == VibrationSystem::LengthMs(UIFeedbackType::ImpactLight))
            ticks.push_back(pulse.time);
    EXPECT_EQ(ticks, sounds) << "a light haptic with every tick of the sound";
}

// No score is set, so the match yields 0 XP, no level and no gift. With nothing to open, the end
// of the ranking asks for a forced start, the opposite of the test above.
TEST_F(FlowTest, AScoreOfZeroCollectsNothingAndStartsTheNextMatchByItself) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user, /*forceStart=*/true);
    Seconds(4.5f);
    GameController::Instance()->GameOver();
    Seconds(2.1f);
    GameOverRanking* ranking = world->FindComponent<GameOverRanking>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->m_textCollectDouble->m_text, "Collect 0 XP");
    const int loads = world->SceneLoadCount();
    Tap("CollectButton");
    // Half a second is short of the 0.6 s end, so a reload by now would mean that the pause was
    // skipped.
    Seconds(0.5f);
    EXPECT_EQ(world->SceneLoadCount(), loads) << "the end comes 0.6 s after the collect";
    Seconds(1.0f);
    // Either half can be true at this moment. While the screen is still fading the flag is set and
    // the load is to come; once the new scene has started, it has cleared the flag but the count
    // has risen.
    EXPECT_TRUE(Game::m_forceStartGame || world->SceneLoadCount() > loads);
    ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 120));
    backend->Step(2);
    EXPECT_NE(GameController::State(), GameState::Menu) << "the forced start began the match";
}

// --- popups over the home screen ---

TEST_F(FlowTest, NestedPopupsKeepTheHomeScreenAndTheBlurUntilTheLastCloses) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    ASSERT_TRUE(Shown(Menu().m_home.Get()));
    // The second argument asks for the blur and makes the popup count. The count goes 2 after both
    // open, 1 after the first is closed twice, and 0 after the second, and only at 0 do the home
    // screen and the sharp picture return.
    engine::GameObject& first = Popup::Display(kComingSoon, true);
    engine::GameObject& second = Popup::Display(kComingSoon, true);
    // The menu and the blur are checked after a frame has run, here and after each close, so that
    // they can follow the new count.
    backend->Step(1);
    EXPECT_EQ(Popup::count, 2);
    EXPECT_EQ(BlurSystem::Mode(), BlurMode::Normal);
    EXPECT_FALSE(Shown(Menu().m_home.Get()));
    Popup::ClosePopup(&first, true);
    Popup::ClosePopup(&first, true);  // a second close of the same popup counts nothing
    backend->Step(1);
    EXPECT_EQ(Popup::count, 1);
    EXPECT_EQ(BlurSystem::Mode(), BlurMode::Normal);
    EXPECT_FALSE(Shown(Menu().m_home.Get()));
    Popup::ClosePopup(&second, true);
    backend->Step(1);
    EXPECT_EQ(Popup::count, 0);
    EXPECT_EQ(BlurSystem::Mode(), BlurMode::NoBlur);
    EXPECT_TRUE(Shown(Menu().m_home.Get()));
    EXPECT_TRUE(Menu().HomeReady());

    // Screens that were never counted as blurring popups cannot drive the count down: one built
    // by its own code, one opened without blur, and any close after a scene load reset the count.
    engine::GameObject& stray = engine::GameObject::Create("Stray");
    // This object was built without Display, so closing it has to leave the count at 0 and not
    // take it to -1.
    Popup::ClosePopup(&stray, true);
    EXPECT_EQ(Popup::count, 0);
    engine::GameObject& counted = Popup::Display(kComingSoon, true);
    engine::GameObject& plain = Popup::Display(kComingSoon, false);
    Popup::ClosePopup(&plain, true);
    EXPECT_EQ(Popup::count, 1) << "a popup opened without blur leaves the count alone";
    Popup::count = 0;  // as a scene load does
    // This popup was counted when it opened, but the count has been reset since. Taking one off
    // for it now would give -1, and the home screen would no longer match what is open.
    Popup::ClosePopup(&counted, true);
    EXPECT_EQ(Popup::count, 0);
    backend->Step(1);
    EXPECT_TRUE(Shown(Menu().m_home.Get()));
}

// m_customize is the layer around both screens, so it shows for either button, while exactly one
// of m_collection and m_dressUp shows inside it. The popup count stays 0 because these belong to
// the menu and do not go through the blur.
TEST_F(FlowTest, TheDogsAndDressUpButtonsOpenTheirScreensOverTheArenaAndBackReturnsHome) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    for (const char* button : {"CollectionButton", "CustomizeButton"}) {
        Tap(button);
        backend->Step(1);
        EXPECT_EQ(Popup::count, 0) << button << ": a screen of the home, not a popup";
        EXPECT_FALSE(Shown(Menu().m_home.Get())) << button;
        EXPECT_TRUE(Shown(Menu().m_customize.Get())) << button;
        EXPECT_EQ(Shown(Menu().m_collection.Get()), std::string(button) == "CollectionButton") << button;
        EXPECT_EQ(Shown(Menu().m_dressUp.Get()), std::string(button) == "CustomizeButton") << button;
        EXPECT_EQ(GameController::State(), GameState::Menu);
        Tap("BackButton");
        backend->Step(1);
        EXPECT_FALSE(Shown(Menu().m_customize.Get())) << button;
        EXPECT_TRUE(Menu().HomeReady()) << button;
    }
    // Dress-up opened from the collection goes back to it, and its play button starts the match.
    Tap("CollectionButton");
    Tap("DressUpButton");
    EXPECT_TRUE(Shown(Menu().m_dressUp.Get()));
    // The same button name leads to different places: from dress-up opened out of the collection
    // it goes one screen back, while in the loop above it went home.
    Tap("BackButton");
    EXPECT_TRUE(Shown(Menu().m_collection.Get()));
    Tap("CollectionPlayButton");
    backend->Step(1);
    EXPECT_FALSE(Shown(Menu().m_customize.Get()));
    EXPECT_NE(GameController::State(), GameState::Menu);
}

// --- the settings screen ---

std::string LabelOf(engine::World& p_world, const char* p_button) {
    // Problems come back as text, so a comparison fails with a readable value such as "(no
    // PlayButton)" where a null pointer would have ended the run.
    engine::GameObject* go = p_world.Find(p_button);
    if (!go) return "(no " + std::string(p_button) + ")";
    engine::Transform* label = go->transform().FindDeep("Label");
    return label ? label->gameObject().GetComponent<engine::UILabel>()->m_text : "(no label)";
}

// Pairs a switch with the profile field it flips. The pointer to member names the field without
// tying it to one object, so the same row can read the profile in memory and again after it has
// been reloaded.
struct SettingsSwitchCase {
    const char* button;
    bool UserData::*field;
};

TEST_F(FlowTest, TheSettingsSwitchesFlipTheProfileAndClosingSavesIt) {
    const SettingsSwitchCase cases[] = {{"Switch_Music", &UserData::m_musicMute},
                                        {"Switch_SFX", &UserData::m_sfxMute},
                                        {"Switch_Vibration", &UserData::m_vibrationMute},
                                        {"Switch_Motion", &UserData::m_reducedMotion}};
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    for (const SettingsSwitchCase& c : cases) {
        SCOPED_TRACE(c.button);
        Tap("SettingsButton");
        Seconds(1);  // the panel has grown in
        ASSERT_NE(world->FindComponent<SettingsScreen>(), nullptr);
        EXPECT_EQ(Popup::count, 1);
        // A mute switch reads On while the sound plays; reduced motion reads Off until chosen.
        const bool motion = c.field == &UserData::m_reducedMotion;
        const std::string on = LanguageManager::GetStringForKey(keys::kSettingsOn);
        const std::string off = LanguageManager::GetStringForKey(keys::kSettingsOff);
        // The knob's side says the same as the word (on: right).
        auto knobOn = [&] {
            engine::GameObject* go = world->Find(c.button);
            const SlideSwitch* s = go ? go->GetComponent<SlideSwitch>() : nullptr;
            return s && s->IsOn();
        };
        EXPECT_EQ(LabelOf(*world, c.button), motion ? off : on);
        EXPECT_EQ(knobOn(), !motion);
        Tap(c.button);
        EXPECT_TRUE(Game::User().*c.field);
        EXPECT_EQ(LabelOf(*world, c.button), motion ? on : off);
        EXPECT_EQ(knobOn(), motion);
        Tap("SettingsClose");
        backend->Step(1);
        EXPECT_EQ(world->FindComponent<SettingsScreen>(), nullptr);
        EXPECT_EQ(Popup::count, 0);
        EXPECT_TRUE(Menu().HomeReady());
        // What is on disk, not what is in memory.
        Game::User() = UserData{};
        Game::LoadUser();
        EXPECT_TRUE(Game::User().*c.field);
    }
}

// A language picked in the settings keeps the player there, with no reload (so none of the scene
// start's offers comes back), and every open screen takes its words at once: the settings, the
// home screen under them and the privacy windows, which live across scenes.
TEST_F(FlowTest, ChoosingALanguageKeepsTheSettingsOpenAndRelocalisesEveryOpenScreen) {
    LanguageManager::SetLanguage(SystemLanguage::English);
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    const int loads = world->SceneLoadCount();
    Tap("SettingsButton");
    Seconds(1);
    Tap("LanguageButton");
    backend->Step(1);
    EXPECT_FALSE(Shown(world->Find("Switch_Music"))) << "the list replaces the rows";
    auto text = [&](const char* p_object) {
        engine::GameObject* go = world->Find(p_object);
        auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->m_text : std::string("(none)");
    };
    const int german = OfferedPosition(SystemLanguage::German);
    Tap(("Language" + std::to_string(german)).c_str());
    Seconds(2);
    EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::German);
    EXPECT_EQ(world->SceneLoadCount(), loads) << "no reload";
    ASSERT_NE(world->FindComponent<SettingsScreen>(), nullptr) << "still in the settings";
    EXPECT_TRUE(Shown(world->Find("Switch_Music"))) << "back on the rows";
    const std::string de = "Deutsch";
    EXPECT_EQ(LabelOf(*world, "LanguageButton"), de);
    engine::Transform* header = world->FindComponent<SettingsScreen>()->transform().FindDeep("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->gameObject().GetComponent<engine::UILabel>()->m_text,
              LanguageManager::GetStringForKey(keys::kSettingsTitle));
    EXPECT_EQ(LabelOf(*world, "DataPrivacyButton"), LanguageManager::GetStringForKey(keys::kSettingsPrivacy));
    EXPECT_EQ(LabelOf(*world, "SettingsClose"), LanguageManager::GetStringForKey(keys::kButtonClose));
    EXPECT_EQ(
        LabelOf(*world, "Switch_Music"),
        LanguageManager::GetStringForKey(Game::User().m_musicMute ? keys::kSettingsOff : keys::kSettingsOn));
    EXPECT_EQ(LabelOf(*world, "PlayButton"), LanguageManager::GetStringForKey(keys::kMenuPlay));
    EXPECT_NE(LanguageManager::GetStringForKey(keys::kMenuPlay), "Play");

    // The privacy panel, built in English at launch, now speaks German.
    Tap("DataPrivacyButton");
    backend->Step(2);
    engine::GameObject* window = world->Find("ConsentSettings");
    ASSERT_TRUE(Shown(window));
    auto inWindow = [&](const char* p_name) {
        engine::Transform* t = window->transform().FindDeep(p_name);
        auto* label = t ? t->gameObject().GetComponent<engine::UILabel>() : nullptr;
        return label ? label->m_text : std::string("(none)");
    };
    EXPECT_EQ(inWindow("Title"), LanguageManager::GetStringForKey(keys::kConsentSettingsTitle));
    EXPECT_EQ(inWindow("Body"), LanguageManager::GetStringForKey(keys::kConsentAnalyticsBody));
    EXPECT_EQ(LabelOf(*world, "ConsentSaveButton"), LanguageManager::GetStringForKey(keys::kButtonSave));
    EXPECT_EQ(text("ConsentAdsCaption"), LanguageManager::GetStringForKey(keys::kConsentAdsOn));
    engine::Transform* adsRow = world->Find("ConsentAdsRow")->transform().FindDeep("Label");
    EXPECT_EQ(adsRow->gameObject().GetComponent<engine::UILabel>()->m_text,
              LanguageManager::GetStringForKey(keys::kConsentAdsLabel));
    LanguageManager::SetLanguage(SystemLanguage::English);
}

// Follows one level gift from the claim to the home screen. The gift screen is replaced by the
// unlock screen, so the popup count is still 1 in between, and the menu returns only after the
// last tap closes that screen too.
TEST_F(FlowTest, AClaimedGiftOpensItsUnlockScreenAndTheHomeMenuReturnsAfterIt) {
    UserData user;
    user.m_gameCount = 3;
    user.m_level = 2;
    user.m_giftStack = 1;
    Launch(user);
    Tap("ClaimButton");
    Tap("ClaimButton");  // a second press claims nothing more
    Seconds(1);
    ASSERT_EQ(RewardSystem::Grants().size(), 1u) << "one reward per gift";
    // The source of a grant tells the two kinds of gift apart: "level" here, "found" for a present
    // opened by a video.
    EXPECT_EQ(RewardSystem::Grants()[0].from, "level");
    EXPECT_EQ(RewardSystem::Grants()[0].kind, RewardType::Skin) << "step 0 prefers a skin";
    EXPECT_EQ(GameController::UserPlayer()->GetSkinSetting()->m_id, RewardSystem::Grants()[0].id)
        << "the dog behind the home screen wears the new skin";
    EXPECT_EQ(Game::User().m_giftStack, 0);
    EXPECT_EQ(world->FindComponent<GiftController>(), nullptr);
    UnlockScreen* unlock = world->FindComponent<UnlockScreen>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->ShownId(), RewardSystem::Grants()[0].id);
    EXPECT_EQ(Popup::count, 1);
    EXPECT_FALSE(Shown(Menu().m_menu.Get()));
    Tap("GreatButton");
    backend->Step(1);
    EXPECT_EQ(Popup::count, 0);
    EXPECT_TRUE(Menu().HomeReady()) << "the menu's layers come back with the last popup";
}

// With each skin, hat and pair of glasses already owned there is no reward left to draw. The gift
// is still taken off the stack and saved; if it stayed, the reloaded scene would offer the same
// empty gift again.
TEST_F(FlowTest, AGiftWithNothingLeftGrantsNothingButIsUsedUpAndReloads) {
    UserData user;
    user.m_gameCount = 3;
    user.m_giftStack = 1;
    for (const SkinSetting& s : Game::Data().m_skins) user.m_skins.push_back(s.m_id);
    for (const CosmeticSetting& h : Game::Data().m_hats) user.m_hats.push_back(h.m_id);
    for (const CosmeticSetting& g : Game::Data().m_glasses) user.m_glasses.push_back(g.m_id);
    Launch(user);
    const int loads = world->SceneLoadCount();
    Tap("ClaimButton");
    Seconds(1);
    EXPECT_TRUE(RewardSystem::Grants().empty());
    // Searching backwards from position 0 can match only at the start of the string, so this
    // checks that no design event begins with "Reward:".
    for (const auto& r : kits.analytics->Names("design"))
        EXPECT_EQ(r.rfind("Reward:", 0), std::string::npos) << r;
    EXPECT_EQ(Game::User().m_giftStack, 0);
    ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 120));
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_giftStack, 0) << "used up in the file too";
    backend->Step(2);
    EXPECT_TRUE(Menu().HomeReady());
}

// --- found presents and their videos ---

// What the ad network does after the watch button asked it for a video (the fake kit plays it).
struct PresentCase {
    const char* name;
    // Played back in this order, so the same two reports can mean different things: a reward may
    // come before the close or a second after it.
    std::vector<const char*> reports;  // "reward", "close", "fail", "wait" (a second), "other"
    // Given to the fake kit after the reports, to decide whether the watch button may be used
    // again.
    bool readyAfter;                   // whether a video is still ready afterwards
    bool opened;
};

// Lets gtest print the row's name in a failure message.
void PrintTo(const PresentCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// Only a reward report for this screen's own video opens the present, whichever side of the close
// it falls on. The two "fail" rows differ only in whether another video is ready, which decides
// between a fresh try and the note.
const PresentCase kPresentCases[] = {
    {"WatchedToItsReward", {"reward", "close"}, true, true},
    {"RewardJustAfterTheClose", {"close", "wait", "reward"}, true, true},
    {"ClosedEarly", {"close"}, true, false},
    {"FailedToShow", {"fail"}, true, false},
    {"FailedAndNoVideoLeft", {"fail"}, false, false},
    // Another screen's video completing opens nothing here; this one is then closed early.
    {"AnotherRequestersVideo", {"other", "close"}, true, false},
};

class FoundPresentTest : public FlowTest, public ::testing::WithParamInterface<PresentCase> {
protected:
    // The video is made ready before the launch, or the present would not be offered. The level
    // gift stack is left at its default so that the found present is the one shown, and
    // m_gameWithoutGift gets a value other than 0 so that a reset can be told from no change.
    void LaunchWithAPresent() {
        kits.ads->ready = true;
        UserData user;
        user.m_gameCount = 3;
        user.m_level = 2;
        user.m_giftFound = true;
        user.m_gameWithoutGift = 4;
        Launch(user);
        ASSERT_NE(world->FindComponent<GiftController>(), nullptr);
        ASSERT_NE(kits.ads->listener, nullptr)
            << "the kit was set up once the privacy questions were answered";
    }
    // Returns null for a missing object as well as for one without a button, so the caller checks
    // a single pointer.
    engine::UIButton* ButtonOf(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        return go ? go->GetComponent<engine::UIButton>() : nullptr;
    }
};

// Presses the watch button, plays the row's reports into the listener as the ad network would, and
// then checks one of two outcomes: the present is opened, granted and saved, or the offer is back
// on screen with nothing used up.
TEST_P(FoundPresentTest, OpensOnlyAfterAWatchedVideo) {
    const PresentCase& c = GetParam();
    LaunchWithAPresent();
    EXPECT_FALSE(Shown(world->Find("ClaimButton"))) << "a found present never opens for free";
    Tap("WatchButton");
    Tap("WatchButton");  // pressed again while the video is on: still one video
    ASSERT_EQ(kits.ads->shows, 1);
    EXPECT_TRUE(RewardSystem::Grants().empty()) << "nothing before the video has ended";
    EXPECT_TRUE(Shown(world->Find("VideoWait"))) << "the wait for the outcome shows";
    // Kept to compare addresses later: the refused rows must end with this same screen, not with a
    // new one built in its place.
    GiftController* gift = world->FindComponent<GiftController>();
    // Only the address matters. It stands for another requester, so a completed video that carries
    // it must not open this present.
    const int other = 0;
    // Each report is copied into a std::string so that the comparisons below look at the text and
    // not at pointers.
    for (const std::string report : c.reports) {
        RewardedVideoListener& network = *kits.ads->listener;
        if (report == "reward") network.RewardedVideoAdRewardedEvent("DefaultRewardedVideo");
        if (report == "close") network.RewardedVideoAdClosedEvent();
        if (report == "fail") network.RewardedVideoAdShowFailedEvent("no connection");
        if (report == "wait") Seconds(1);
        if (report == "other") NotificationSystem::Publish(VideoAdCompleteEvent(true, &other));
    }
    kits.ads->ready = c.readyAfter;
    // A close without a reward is not final until the grace time has passed, because the reward
    // may still follow. Waiting a second beyond it makes the outcome settled in each row.
    Seconds(AdSystem::kRewardGrace + 1);
    if (c.opened) {
        ASSERT_EQ(RewardSystem::Grants().size(), 1u);
        EXPECT_EQ(RewardSystem::Grants()[0].from, "found");
        EXPECT_EQ(world->FindComponent<GiftController>(), nullptr);
        EXPECT_NE(world->FindComponent<UnlockScreen>(), nullptr);
        EXPECT_FALSE(Game::User().m_giftFound);
        EXPECT_EQ(Game::User().m_gameWithoutGift, 0);
        // Clears the profile in memory so that the next check reads what was saved when the
        // present opened.
        Game::User() = UserData{};
        Game::LoadUser();
        EXPECT_FALSE(Game::User().m_giftFound) << "opened in the file too";
        return;
    }
    EXPECT_TRUE(RewardSystem::Grants().empty());
    EXPECT_TRUE(Game::User().m_giftFound) << "the present keeps waiting";
    // The counter is reset only when a present is opened, so the 4 from the launch must still be
    // there.
    EXPECT_EQ(Game::User().m_gameWithoutGift, 4);
    ASSERT_EQ(world->FindComponent<GiftController>(), gift) << "the offer stays on screen";
    engine::UIButton* watch = ButtonOf("WatchButton");
    engine::UIButton* skip = ButtonOf("SkipButton");
    ASSERT_TRUE(watch && skip);
    // With another video ready the button works and the note is hidden. In FailedAndNoVideoLeft it
    // is the other way round: the button is disabled and the note is shown.
    EXPECT_EQ(watch->m_interactable, c.readyAfter) << "another try, while a video is ready";
    EXPECT_EQ(Shown(world->Find("VideoNote")), !c.readyAfter) << "says why the button does nothing";
    EXPECT_FALSE(Shown(world->Find("VideoWait")));
    EXPECT_TRUE(skip->m_defaultFocus) << "leaving is now the main action";
    EXPECT_FALSE(watch->m_defaultFocus);
    // One more press has to reach the kit as a second show, which proves that the guard against
    // double presses was released when the first video failed or closed early.
    if (c.readyAfter) {
        Tap("WatchButton");
        EXPECT_EQ(kits.ads->shows, 2) << "the offer can be taken again";
    }
}

// Each row becomes a test of its own, such as
// Videos/FoundPresentTest.OpensOnlyAfterAWatchedVideo/ClosedEarly.
INSTANTIATE_TEST_SUITE_P(Videos, FoundPresentTest, ::testing::ValuesIn(kPresentCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// The box opens 0.8 s after the video: a player who quits in between must find the present still
// waiting, and once the reward is drawn the file has the item and the used present together.
TEST_F(FoundPresentTest, AWatchedPresentStaysWaitingInTheFileUntilItsRewardIsSaved) {
    LaunchWithAPresent();
    auto disk = [] {
        const UserData memory = Game::User();
        Game::User() = UserData{};
        Game::LoadUser();
        UserData saved = Game::User();
        Game::User() = memory;
        return saved;
    };
    const UserData before = disk();
    Tap("WatchButton");
    kits.ads->listener->RewardedVideoAdRewardedEvent("DefaultRewardedVideo");
    kits.ads->listener->RewardedVideoAdClosedEvent();
    Seconds(0.5f);
    ASSERT_TRUE(RewardSystem::Grants().empty()) << "the box is still opening";
    UserData saved = disk();
    EXPECT_TRUE(saved.m_giftFound) << "a quit now keeps the present";
    EXPECT_EQ(saved.m_gameWithoutGift, 4);
    EXPECT_EQ(saved.m_skins, before.m_skins);
    EXPECT_EQ(saved.m_hats, before.m_hats);
    EXPECT_EQ(saved.m_glasses, before.m_glasses);
    Seconds(0.5f);
    ASSERT_EQ(RewardSystem::Grants().size(), 1u);
    const Grant grant = RewardSystem::Grants()[0];
    saved = disk();
    EXPECT_FALSE(saved.m_giftFound);
    EXPECT_EQ(saved.m_gameWithoutGift, 0);
    const std::vector<int>& owned = grant.kind == RewardType::Skin          ? saved.m_skins
                                    : grant.kind == RewardType::CosmeticHat ? saved.m_hats
                                                                            : saved.m_glasses;
    EXPECT_NE(std::find(owned.begin(), owned.end(), grant.id), owned.end()) << "saved with the used present";
}

// A match ends with a present waiting and videos that never show: the ranking still asks for the
// next match, the offer comes up, and once it is skipped that match starts by itself.
TEST_F(FlowTest, ASkippedOfferLetsTheNextMatchStartByItself) {
    kits.ads->ready = true;
    UserData user;
    user.m_gameCount = 3;
    user.m_level = 2;
    Launch(user, /*forceStart=*/true);
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    Game::User().m_giftFound = true;  // as a dig of a gift box sets it
    GameController::Instance()->GameOver();
    Seconds(2.1f);
    const int loads = world->SceneLoadCount();
    Tap("CollectButton");
    ASSERT_NO_FATAL_FAILURE(AwaitReload(loads));
    ASSERT_NE(world->FindComponent<GiftController>(), nullptr) << "after a match the offer is back";
    EXPECT_EQ(GameController::State(), GameState::Menu) << "held under the offer";
    Tap("WatchButton");
    kits.ads->listener->RewardedVideoAdShowFailedEvent("no connection");
    backend->Step(1);
    Tap("SkipButton");
    backend->Step(2);
    EXPECT_EQ(world->FindComponent<GiftController>(), nullptr);
    EXPECT_EQ(GameController::State(), GameState::Loading) << "the held start goes on";
    EXPECT_TRUE(Game::User().m_giftFound) << "the present keeps waiting";
}

// What a skip hands the scene start back to: the rating prompt when it is due, else the match
// start the offer held back (the ranking asked for one), else the home screen (a launch).
struct SkipCase {
    const char* name;
    bool forcedStart;
    int level;  // the prompt is due from level 3
    bool prompt;
    GameState state;
};

void PrintTo(const SkipCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const SkipCase kSkipCases[] = {
    {"TheHeldMatchStarts", true, 2, false, GameState::Loading},
    {"TheDuePromptComesFirstAndTheMatchWaits", true, 3, true, GameState::Menu},
    {"ALaunchGoesHome", false, 2, false, GameState::Menu},
    {"ALaunchShowsTheDuePrompt", false, 3, true, GameState::Menu},
};

class SkippedPresentTest : public FlowTest {
protected:
    void LaunchAndSkip(const SkipCase& p_case) {
        kits.ads->ready = true;
        UserData user;
        user.m_gameCount = 3;
        user.m_level = p_case.level;
        user.m_giftFound = true;
        Launch(user, p_case.forcedStart);
        ASSERT_NE(world->FindComponent<GiftController>(), nullptr);
        ASSERT_EQ(GameController::State(), GameState::Menu);
        Tap("SkipButton");
        backend->Step(2);
    }
};

class SkippedPresentChainTest : public SkippedPresentTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedPresentChainTest, TheSceneStartGoesOn) {
    const SkipCase& c = GetParam();
    const int loads = world->SceneLoadCount();
    ASSERT_NO_FATAL_FAILURE(LaunchAndSkip(c));
    EXPECT_EQ(world->FindComponent<GiftController>(), nullptr);
    EXPECT_EQ(world->FindComponent<ReviewController>() != nullptr, c.prompt);
    EXPECT_EQ(GameController::State(), c.state);
    if (c.state == GameState::Menu && !c.prompt) {
        EXPECT_TRUE(Menu().HomeReady());
    }
    EXPECT_TRUE(Game::User().m_giftFound) << "the present keeps waiting";
    EXPECT_EQ(kits.ads->shows, 0);
    EXPECT_GE(world->SceneLoadCount(), loads);
}

INSTANTIATE_TEST_SUITE_P(Skips, SkippedPresentChainTest, ::testing::ValuesIn(kSkipCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// After a skip the offer rests: a scene start without a match in between does not bring it back,
// the next match's does, and "Present Found" goes out once for the present however often it is
// offered; the next present is announced again.
TEST_F(SkippedPresentTest, TheOfferRestsUntilAnotherMatchAndIsAnnouncedOnce) {
    auto announced = [&] {
        const auto names = kits.analytics->Names("design");
        return std::count(names.begin(), names.end(), "Present Found");
    };
    ASSERT_NO_FATAL_FAILURE(LaunchAndSkip(kSkipCases[2]));
    EXPECT_EQ(announced(), 1);
    int loads = world->SceneLoadCount();
    SceneSystem::Load("SceneGame");
    ASSERT_NO_FATAL_FAILURE(AwaitReload(loads));
    EXPECT_EQ(world->FindComponent<GiftController>(), nullptr) << "no match since the skip";
    EXPECT_TRUE(Menu().HomeReady());

    Menu().Play();
    Seconds(2.1f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    GameController::Instance()->GameOver();
    Seconds(2.1f);
    loads = world->SceneLoadCount();
    Tap("CollectButton");
    ASSERT_NO_FATAL_FAILURE(AwaitReload(loads));
    ASSERT_NE(world->FindComponent<GiftController>(), nullptr) << "offered again after a match";
    EXPECT_EQ(announced(), 1) << "the same present, announced once";

    Tap("WatchButton");
    kits.ads->listener->RewardedVideoAdRewardedEvent("DefaultRewardedVideo");
    kits.ads->listener->RewardedVideoAdClosedEvent();
    Seconds(1);
    ASSERT_FALSE(Game::User().m_giftFound);
    Game::User().m_giftFound = true;  // the next present
    loads = world->SceneLoadCount();
    SceneSystem::Load("SceneGame");
    ASSERT_NO_FATAL_FAILURE(AwaitReload(loads));
    ASSERT_NE(world->FindComponent<GiftController>(), nullptr);
    EXPECT_EQ(announced(), 2);
}

// --- scenes and fades ---

TEST_F(FlowTest, SceneLoadsKeepTheAppRootAndTheSceneSystem) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    // These references turn false when their object is destroyed, so after a load they show
    // directly which objects lived through it and which did not.
    engine::Ref<Game> root = Game::Instance();
    engine::Ref<SceneSystem> scenes = SceneSystem::Instance();
    engine::Ref<GameController> controller = GameController::Instance();
    ASSERT_TRUE(root && scenes && controller);
    Popup::Display(kComingSoon, true);
    // Two rounds, because a second copy of a surviving object could also appear on a later load.
    // The popup left open above checks that the first load resets the count.
    for (int i = 0; i < 2; ++i) {
        const int loads = world->SceneLoadCount();
        SceneSystem::Load("SceneGame");
        EXPECT_EQ(world->SceneLoadCount(), loads) << "the screen fades out first";
        ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 120));
        backend->Step(1);
        EXPECT_TRUE(root) << "the app root survives";
        EXPECT_TRUE(scenes) << "the scene system survives";
        EXPECT_FALSE(controller) << "the match is rebuilt";
        // Takes the new scene's controller, so that the second round again starts with a live
        // reference that the load must clear.
        controller = GameController::Instance();
        EXPECT_EQ(Popup::count, 0);
        EXPECT_EQ(Count<Game>(*world), 1);
        EXPECT_EQ(Count<SceneSystem>(*world), 1);
    }
    EXPECT_TRUE(SceneSystem::Instance()->Fading()) << "and fades back in";
    // A second is enough for the fade-in to end. The overlay must then be inactive and not merely
    // transparent, since it takes touches while it is up.
    Seconds(1);
    EXPECT_FALSE(SceneSystem::Instance()->Fading());
    EXPECT_FALSE(Shown(SceneSystem::Instance()->m_root.Get()));
}

// The screens hold no pointer of their own to the controller: they must reach each scene's own, and
// none (so a late press does nothing) once it is gone.
TEST_F(FlowTest, TheScreensReachEachScenesControllerAndNoneOnceItIsGone) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(MenuController::Instance(), nullptr);
        EXPECT_EQ(MenuNavigation::Instance(), MenuController::Instance()) << i;
        Tap("CollectionButton");
        EXPECT_TRUE(Shown(Menu().m_collection.Get())) << i;
        const int loads = world->SceneLoadCount();
        world->LoadScene("SceneGame");
        ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 120));
        backend->Step(2);
    }
    engine::Destroy(Menu().gameObject());
    backend->Step(1);
    EXPECT_EQ(MenuController::Instance(), nullptr);
    EXPECT_EQ(MenuNavigation::Instance(), nullptr);
    Tap("CollectionButton");
    EXPECT_FALSE(Shown(world->Find("CollectionScreen")));
}

TEST_F(FlowTest, AFadeOfNoLengthLoadsAtOnceAndNoSceneSystemLoadsDirectly) {
    UserData user;
    user.m_gameCount = 3;
    Launch(user);
    // A length of zero and a negative one both mean no fade: the load is already pending when Load
    // returns, and one frame later the scene has changed and the overlay is gone.
    for (float length : {0.0f, -1.0f}) {
        SceneSystem::Instance()->m_time = length;
        SceneSystem::Load("SceneGame");
        EXPECT_TRUE(world->SceneLoadPending()) << length;
        backend->Step(1);
        EXPECT_FALSE(world->SceneLoadPending());
        EXPECT_FALSE(Shown(SceneSystem::Instance()->m_root.Get())) << "faded in at once";
    }
    // The frame after this lets the destruction take effect. Load is static, so it can still be
    // called without an instance and then has to ask the world for the scene itself.
    engine::Destroy(SceneSystem::Instance()->gameObject());
    backend->Step(1);
    ASSERT_EQ(SceneSystem::Instance(), nullptr);
    SceneSystem::Load("SceneGame");
    EXPECT_TRUE(world->SceneLoadPending());
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// The pause card lies over every layer the menus keep up during a match (the tutorial's hints take
// the whole screen), and a fade that was under way when the match paused (an app sent to the
// background as its scene fades in) still ends: a finger on Resume reaches the card.
TEST_F(FlowTest, InTheTutorialAFingerOnResumeReachesThePauseCard) {
    Launch(UserData{}, false, true);  // with the match's display, the card's home
    Seconds(1);
    ASSERT_EQ(GameController::State(), GameState::Started);
    ASSERT_TRUE(Shown(Menu().m_tuto.Get()));
    SceneSystem::StartFade(FadeMode::In, {});
    ASSERT_TRUE(SceneSystem::Instance()->Fading());
    engine::Input::SetKey(engine::Key::Escape, true);
    backend->Step(1);
    engine::Input::SetKey(engine::Key::Escape, false);
    Seconds(2);
    EXPECT_FALSE(SceneSystem::Instance()->Fading()) << "the fade ends while the match is paused";
    engine::GameObject* resume = world->Find("PauseResume");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->ActiveInHierarchy());
    TapMiddleOf(*resume);
    backend->Step(1);
    EXPECT_FALSE(resume->ActiveInHierarchy()) << "the tap reached Resume";
    EXPECT_TRUE(world->Find("PauseCountdown")->ActiveInHierarchy());
}

}  // namespace
}  // namespace Tarvo
