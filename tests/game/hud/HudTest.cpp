// The match HUD in a whole game scene, headless: the score board's rows, the name tags and their
// crown, the clock, the pause sign and the layout against the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "game/config/AssetNames.h"
#include "game/hud/HudArt.h"
#include "game/hud/MatchHud.h"
#include "game/hud/SaveNotice.h"
#include "game/hud/ScoreDisplay.h"
#include "game/hud/TimeDisplay.h"
#include "game/hud/UIPlayer.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/progression/ProfileFile.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class HudTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Game::SetData(TwoOpponents());
    }

    // All levels get two opponents, so a test can pick any match count and still have three dogs:
    // the user at index 0 and the opponents at 1 and 2.
    static GameData TwoOpponents() {
        GameData d = BuiltInGameData();
        for (auto& level : d.m_levels) level.m_opponentNumber = 2;
        return d;
    }

    // Loads the game scene with the HUD built into it; the match starts by itself (Loading, then
    // Starting 2 s later, Started 2 s after that). The dogs' noses are off, so only the test's
    // finds change the ranking. p_frame: seconds per frame, 0 for the usual 1/60.
    void LoadHudMatch(int p_matchCount, float p_frame = 0) {
        // The backend holds the frame length, so another length needs a new backend, made before
        // the scene is loaded and the first frame runs.
        if (p_frame > 0)
            backend = std::make_unique<engine::HeadlessBackend>(*world, engine::HeadlessOptions{p_frame});
        Game::User().m_gameCount = p_matchCount;
        Game::m_forceStartGame = true;
        RegisterGameContent(*world);
        RegisterHudArt();
        world->LoadSceneNow("SceneGame");
        BuildMatchHud(*world);
        // The detectors are switched off before the first frame is stepped, so no dog can dig
        // anything up by itself in between.
        std::vector<PlayerDetector*> noses;
        world->FindComponents<PlayerDetector>(noses);
        for (PlayerDetector* nose : noses) nose->SetEnabled(false);
        backend->Step(1);
    }

    // Null when no such object is in the world, which is how the tests see that a surplus row has
    // removed itself. A row index is a place on the board, not a dog.
    ScoreDisplay* Row(int p_index) const {
        engine::GameObject* go = world->Find("ScoreRow" + std::to_string(p_index));
        return go ? go->GetComponent<ScoreDisplay>() : nullptr;
    }
    UIPlayer* Tag(int p_index) const {
        engine::GameObject* go = world->Find("NameTag" + std::to_string(p_index));
        return go ? go->GetComponent<UIPlayer>() : nullptr;
    }
    // Counts from 0 among the opponents only, so Opponent(0) wears NameTag1. The index must be
    // below the number of opponents, as there is no range check.
    static Player* Opponent(int p_k) {
        return (*GameController::Opponents())[static_cast<size_t>(p_k)].Get();
    }

    // A find by p_dog that brings its score to p_score, announced as the detector does.
    static void Find(Player& p_dog, int p_score, int p_digTime) {
        PlayerDetectorTestAccess::SetScore(p_dog, p_score, p_digTime);
        NotificationSystem::Publish(CollectEvent{&p_dog, p_dog.transform().Position()});
    }
    static bool CrownShown(UIPlayer& p_tag) { return p_tag.m_iconCrown->gameObject().ActiveSelf(); }
    void tap(engine::Key p_key) {
        engine::Input::SetKey(p_key, true);
        backend->Step(1);
        engine::Input::SetKey(p_key, false);
        backend->Step(1);
    }
};

TEST_F(HudTest, ALevelWithTwoOpponentsKeepsThreeRowsInIndexOrderAtNil) {
    LoadHudMatch(2);
    Seconds(2.1f);
    ASSERT_EQ(GameController::State(), GameState::Starting);

    EXPECT_EQ(Row(3), nullptr);
    EXPECT_EQ(Row(4), nullptr);
    const Player* expected[] = {GameController::UserPlayer(), Opponent(0), Opponent(1)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ScoreDisplay* row = Row(i);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->ShownPlayer(), expected[i]);
        EXPECT_EQ(row->m_name->m_text, expected[i]->Name());
        EXPECT_FALSE(row->m_name->m_text.empty());
        EXPECT_EQ(row->m_score->m_text, "0");
        EXPECT_EQ(row->m_background->m_color,
                  i == 0 ? ScoreDisplay::kUserBackground : ScoreDisplay::kOpponentBackground);
        EXPECT_EQ(row->m_rim->m_color, i == 0 ? ScoreDisplay::kUserRim : ScoreDisplay::kOpponentRim);
        std::string icon = AssetNames::SkinIconName(expected[i]->GetSkinSetting()->m_id);
        EXPECT_EQ(row->m_image->m_texture, icon);
        EXPECT_TRUE(engine::Resources::Instance().HasTexture(icon));
        EXPECT_EQ(row->m_group->m_alpha, 1.0f);
    }
}

TEST_F(HudTest, TheLeaderRowSwitchesTwoSecondsAfterTheFindAndPopsOnlyOnAChange) {
    LoadHudMatch(2);
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    ScoreDisplay* leader = Row(0);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(leader->m_animator->CurrentState(), ScoreDisplay::kUpState);  // the start's pop is over
    Player* user = GameController::UserPlayer();
    Player* second = Opponent(1);

    Find(*second, 1, 100);
    Seconds(1.9f);
    EXPECT_EQ(leader->ShownPlayer(), user);
    EXPECT_NE(leader->m_animator->CurrentState(), ScoreDisplay::kUpState);
    Seconds(0.2f);
    EXPECT_EQ(leader->ShownPlayer(), second);
    EXPECT_EQ(leader->m_animator->CurrentState(), ScoreDisplay::kUpState);
    EXPECT_EQ(leader->m_score->m_text, "1");
    EXPECT_EQ(leader->m_background->m_color, ScoreDisplay::kOpponentBackground);
    EXPECT_EQ(Row(1)->ShownPlayer(), user);
    EXPECT_EQ(Row(1)->m_background->m_color, ScoreDisplay::kUserBackground);
    EXPECT_EQ(Row(2)->ShownPlayer(), Opponent(0));

    // The same leader digs again: its score moves on, the row does not pop.
    Seconds(1.0f);
    ASSERT_NE(leader->m_animator->CurrentState(), ScoreDisplay::kUpState);
    Find(*second, 2, 101);
    Seconds(2.1f);
    EXPECT_EQ(leader->ShownPlayer(), second);
    EXPECT_EQ(leader->m_score->m_text, "2");
    EXPECT_NE(leader->m_animator->CurrentState(), ScoreDisplay::kUpState);
}

TEST_F(HudTest, TheCrownGoesToTheScoringLeaderTwoSecondsAfterTheFind) {
    LoadHudMatch(2);
    Seconds(4.5f);
    Player* user = GameController::UserPlayer();
    Player* rival = Opponent(0);
    UIPlayer* userTag = Tag(0);
    UIPlayer* rivalTag = Tag(1);
    ASSERT_TRUE(userTag && rivalTag);
    ASSERT_EQ(rivalTag->FollowedPlayer(), rival);
    EXPECT_FALSE(CrownShown(*userTag));
    EXPECT_FALSE(CrownShown(*rivalTag));

    // A find that leaves every score at 0: the user's dog heads the list on its index but has no
    // points, so nobody is crowned.
    NotificationSystem::Publish(CollectEvent{user, {}});
    // Waits out the full two seconds, so a missing crown means that nobody earned it, not that it
    // is still to come.
    Seconds(2.1f);
    EXPECT_FALSE(CrownShown(*userTag));

    Find(*rival, 1, 100);
    Seconds(1.9f);
    EXPECT_FALSE(CrownShown(*rivalTag));
    Seconds(0.2f);
    EXPECT_TRUE(CrownShown(*rivalTag));
    EXPECT_FALSE(CrownShown(*userTag));
    EXPECT_FALSE(CrownShown(*Tag(2)));

    // The user's 2 beats the rival's 1, so the crown must move: the old holder loses it in the
    // same update in which the new one gets it.
    Find(*user, 2, 101);
    Seconds(2.1f);
    EXPECT_TRUE(CrownShown(*userTag));
    EXPECT_FALSE(CrownShown(*rivalTag));
}

TEST_F(HudTest, TagsFollowTheirSlotsAndSurplusSlotsRemoveThemselves) {
    LoadHudMatch(2);
    // Only one frame has run, so this also shows that the tags are bound to their dogs, and the
    // surplus ones gone, before the countdown begins.
    ASSERT_EQ(GameController::State(), GameState::Loading);
    EXPECT_EQ(Tag(3), nullptr);
    EXPECT_EQ(Tag(4), nullptr);
    const Player* expected[] = {GameController::UserPlayer(), Opponent(0), Opponent(1)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Tag(i), nullptr);
        EXPECT_EQ(Tag(i)->FollowedPlayer(), expected[i]);
        EXPECT_EQ(Tag(i)->m_name->m_text, expected[i]->Name());
        // The dog's colour is used with full alpha, whatever alpha the player's own colour
        // carries.
        EXPECT_EQ(Tag(i)->m_name->m_color, expected[i]->GetColor().WithAlpha(1));
    }
}

TEST_F(HudTest, TheTagSitsAboveItsDogOnScreenAndStaysPutWithoutACamera) {
    LoadHudMatch(2);
    Seconds(0.1f);
    UIPlayer* tag = Tag(0);
    Player* user = GameController::UserPlayer();
    ASSERT_TRUE(tag && user);
    engine::Camera* camera = engine::Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    // The camera's y grows upwards and the canvas' y downwards, hence 1920 - feet.y below. "Above
    // the dog" is then the smaller y, and at most 400 units of lift are accepted.
    engine::Vec3 feet = camera->WorldToScreenPoint(user->transform().Position(), 1080, 1920);
    engine::Vec2 at = tag->GetComponent<engine::UIRect>()->m_anchoredPosition;
    // No screen reported: the canvas' reference screen, scale 1, y flipped.
    EXPECT_NEAR(at.x, feet.x, 40.0f);
    EXPECT_LT(at.y, 1920.0f - feet.y);
    EXPECT_GT(at.y, 1920.0f - feet.y - 400.0f);

    engine::Destroy(*camera);
    // Three frames let the destruction take effect before the position is noted. The dog then
    // moves, and an unchanged tag shows that it is not placed without a camera.
    Seconds(0.05f);
    engine::Vec2 before = tag->GetComponent<engine::UIRect>()->m_anchoredPosition;
    user->transform().SetPosition(user->transform().Position() + engine::Vec3{5, 0, 5});
    Seconds(0.05f);
    EXPECT_EQ(tag->GetComponent<engine::UIRect>()->m_anchoredPosition, before);
}

TEST_F(HudTest, TheTagLiftsByTheDogsHeadingAndSize) {
    LoadHudMatch(2);
    UIPlayer* tag = Tag(0);
    Player* user = GameController::UserPlayer();
    ASSERT_TRUE(tag && user);
    ASSERT_FLOAT_EQ(tag->m_minOffset, 0.4f);
    ASSERT_FLOAT_EQ(tag->m_maxOffset, 1.2f);
    struct Case {
        SkinSize size;
        float yaw;  // degrees
        // The lift is the size factor times (1.2 - 0.8 t), with a factor of 1 for Big, 0.8 for
        // Normal and 0.6 for Small. Big at 90 degrees: q.y = 0.7071, t = 0.450, lift = 1.2 - 0.360
        // = 0.84. Small at 180: t = 0.637, 0.6 x 0.691 = 0.414. As t takes the absolute value, -90
        // gives the same as 90.
        float z;    // world units
    };
    // t = |q.y x 57.29578| / 90: 0 facing +z, 0.45 at 90 degrees, 0.64 facing -z.
    const Case cases[] = {
        {SkinSize::Normal, 0, 0.96f},     {SkinSize::Small, 0, 0.72f},   {SkinSize::Big, 0, 1.2f},
        {SkinSize::Big, 90, 0.8399f},     {SkinSize::Big, -90, 0.8399f}, {SkinSize::Small, 180, 0.4144f},
        {SkinSize::Normal, 180, 0.5526f},
    };
    const SkinSetting* own = user->GetSkinSetting();
    ASSERT_NE(own, nullptr);
    // A copy, so that changing the size does not touch the setting the game itself uses.
    SkinSetting skin = *own;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << static_cast<int>(c.size) << " yaw " << c.yaw);
        skin.m_size = c.size;
        user->SetNameAndSkin(0, &skin, user->Name(), 0, 0, 0);
        user->transform().SetRotation(engine::Quat::Yaw(c.yaw));
        // The offset is worked out during a frame, so the new skin and heading show only after a
        // step.
        backend->Step(1);
        EXPECT_NEAR(tag->Offset().z, c.z, 1e-3f);
        EXPECT_FLOAT_EQ(tag->Offset().y, tag->m_height);
    }
    user->SetNameAndSkin(0, own, user->Name(), 0, 0, 0);  // the local skin goes out of scope
}

// A match count of 0 is the tutorial. It is Started within 0.1 s, without the four seconds of
// Loading and Starting that the other matches go through.
TEST_F(HudTest, TheTutorialHasNoScoreBoardAndNoClock) {
    LoadHudMatch(0);
    Seconds(0.1f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    EXPECT_EQ(world->FindComponent<ScoreDisplay>(), nullptr);
    EXPECT_EQ(world->FindComponent<TimeDisplay>(), nullptr);
    EXPECT_NE(Tag(0), nullptr);  // the tags stay: the dogs still wear their names
}

// A quarter of a second is exact in binary, so the time left carries no rounding error and can be
// looked up with == further down. With frames of 1/60 s, values such as 28.5 would not be hit
// exactly.
TEST_F(HudTest, TheClockRoundsHalvesToEvenShowsTheFinishAndPulsesSixTimes) {
    // Quarter-second frames keep the time left exact: 30, 29.75, ... 0.
    LoadHudMatch(1, 0.25f);
    while (GameController::State() != GameState::Started) backend->Step(1);
    TimeDisplay* clock = world->FindComponent<TimeDisplay>();
    ASSERT_NE(clock, nullptr);

    struct Seen {
        std::string text;
        bool label, finish, background;
    };
    std::vector<std::pair<float, Seen>> seen;
    std::vector<float> pulses;
    // The 30 s take 120 frames. The limit of 200 only stops the loop if the match never ends.
    for (int frame = 0; frame < 200 && !GameController::IsGameOver(); ++frame) {
        float left = GameController::TimeRemaining();
        seen.push_back({left,
                        {clock->m_time->m_text, clock->m_time->Enabled(), clock->m_finish->ActiveSelf(),
                         clock->m_background->ActiveSelf()}});
        // A state time of 0 means the pulse began in this very frame. Without that test, a pulse
        // lasting several frames would be counted several times.
        if (clock->m_animation->CurrentState() == TimeDisplay::kPulseState &&
            clock->m_animation->StateTime() == 0)
            pulses.push_back(left);
        backend->Step(1);
    }
    // The loop leaves before it can record the frame in which the game is over, so the entry for 0
    // is added here.
    seen.push_back({GameController::TimeRemaining(),
                    {clock->m_time->m_text, clock->m_time->Enabled(), clock->m_finish->ActiveSelf(),
                     clock->m_background->ActiveSelf()}});

    struct Case {
        float left;
        const char* text;
    };
    // Halves go to the even neighbour: 29.5 gives 30, but 28.5 gives 28, and both 4.5 and 3.5 give
    // 4. At 0.5 the result is 0, and from there on the finish sign takes the place of the number
    // and its background.
    const Case cases[] = {{29.75f, "30"}, {29.5f, "30"}, {28.5f, "28"}, {4.5f, "4"}, {3.75f, "4"},
                          {3.5f, "4"},    {3.25f, "3"},  {2.75f, "3"},  {2.5f, "2"}, {1.5f, "2"},
                          {0.75f, "1"},   {0.5f, ""},    {0.25f, ""},   {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        auto it = std::find_if(seen.begin(), seen.end(), [&](auto& s) { return s.first == c.left; });
        ASSERT_NE(it, seen.end());
        bool running = *c.text != '\0';
        EXPECT_EQ(it->second.text, c.text);
        EXPECT_EQ(it->second.label, running);
        EXPECT_EQ(it->second.background, running);
        EXPECT_EQ(it->second.finish, !running);
    }
    // One pulse a second over the last six. The last one, at 0.25, comes when the finish sign is
    // already up.
    EXPECT_EQ(pulses, (std::vector<float>{5.25f, 4.25f, 3.25f, 2.25f, 1.25f, 0.25f}));
    EXPECT_LE(clock->Threshold(), 0.0f);
}

// The pause card: Esc or a lost focus shows it over a frozen match; each way back (its Resume, Esc,
// Enter) counts 3-2-1 in real time on the card before play goes on.
TEST_F(HudTest, ThePauseCardStopsTheMatchAndEachWayBackCountsThreeTwoOne) {
    enum class Way { ResumeButton, Esc, Enter };
    const struct {
        const char* name;
        bool focusLoss;
        Way back;
    } cases[] = {{"EscThenResume", false, Way::ResumeButton},
                 {"EscThenEsc", false, Way::Esc},
                 {"FocusLossThenEnter", true, Way::Enter},
                 {"FocusLossThenResume", true, Way::ResumeButton}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadHudMatch(2);
        engine::GameObject* overlay = world->Find("PauseOverlay");
        ASSERT_NE(overlay, nullptr);
        auto shown = [&](const char* p_name) { return world->Find(p_name)->ActiveInHierarchy(); };
        // Before the match runs, Esc means "back" on the menus, not pause.
        tap(engine::Key::Escape);
        EXPECT_FALSE(overlay->ActiveSelf());
        Seconds(4.5f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        if (c.focusLoss) {
            world->SetPaused(true);
            EXPECT_TRUE(overlay->ActiveSelf()) << "up before the app's last frame is drawn";
            world->SetPaused(false);
        } else {
            tap(engine::Key::Escape);
        }
        backend->Step(1);
        ASSERT_TRUE(overlay->ActiveSelf());
        EXPECT_TRUE(shown("PauseResume") && shown("PauseHome"));
        EXPECT_FALSE(shown("PauseCountdown"));
        const float left = GameController::TimeRemaining();
        Seconds(2);
        EXPECT_EQ(GameController::TimeRemaining(), left) << "the match waits on the card";

        // A finger on the button, as on a phone; the keys as on a desktop.
        if (c.back == Way::ResumeButton)
            TapMiddleOf(*world->Find("PauseResume"));
        else
            tap(c.back == Way::Esc ? engine::Key::Escape : engine::Key::Enter);
        backend->Step(1);
        EXPECT_TRUE(overlay->ActiveSelf());
        EXPECT_FALSE(shown("PauseResume"));
        ASSERT_TRUE(shown("PauseCountdown"));
        auto count = [&] { return world->Find("PauseCountdown")->GetComponent<engine::UILabel>()->m_text; };
        EXPECT_EQ(count(), "3");
        backend->Step(60);
        EXPECT_EQ(count(), "2");
        backend->Step(60);
        EXPECT_EQ(count(), "1");
        EXPECT_EQ(GameController::TimeRemaining(), left) << "still frozen while it counts";
        backend->Step(60);
        EXPECT_FALSE(overlay->ActiveSelf());
        Seconds(1);
        EXPECT_LT(GameController::TimeRemaining(), left) << "play went on";
    }
}

// Home on the pause card leaves for the home screen, and the match is not booked: the profile in
// memory and on disk is as it was when the match began, a present drawn during it included.
TEST_F(HudTest, HomeOnThePauseCardLeavesForTheHomeScreenWithoutBookingTheMatch) {
    LoadHudMatch(3);
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    ASSERT_TRUE(Game::SaveUser());
    const std::string before = ProfileFile::ToJson(Game::User());
    Game::User().m_giftFound = true;  // a present placed mid-match
    tap(engine::Key::Escape);
    ASSERT_TRUE(world->Find("PauseOverlay")->ActiveSelf());
    ASSERT_TRUE(world->Find("PauseHome")->GetComponent<engine::UIButton>()->Click());
    EXPECT_EQ(world->Time().timeScale, 1.0f) << "the fade runs in game time";
    Seconds(3);
    EXPECT_EQ(GameController::State(), GameState::Menu) << "the home screen waits for play";
    EXPECT_EQ(ProfileFile::ToJson(Game::User()), before);
    EXPECT_EQ(Game::User().m_gameCount, 3);
    const UserData memory = Game::User();
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(ProfileFile::ToJson(Game::User()), before) << "nothing was saved";
    Game::User() = memory;
}

// The tutorial has no home screen to go back to: its card offers Resume only.
TEST_F(HudTest, TheTutorialsPauseCardHasNoHomeButton) {
    LoadHudMatch(0);
    Seconds(1);
    ASSERT_EQ(GameController::State(), GameState::Started);
    tap(engine::Key::Escape);
    EXPECT_TRUE(world->Find("PauseResume")->ActiveInHierarchy());
    EXPECT_FALSE(world->Find("PauseHome")->ActiveInHierarchy());
}

TEST_F(HudTest, TheBoardAndTheClockKeepBelowTheTopSafeAreaInset) {
    // The screen and safe area are set before the scene is loaded, so the HUD is laid out for them
    // from its first frame.
    engine::Device::SetScreenSize(540, 960);
    engine::Device::SetSafeArea({0, 0, 540, 900});  // a 60 px notch at the top
    LoadHudMatch(2);
    Seconds(4.5f);
    engine::UIDrawList list;
    engine::BuildUIDrawList(*world, 540, 960, list);
    EXPECT_FALSE(list.items.empty());
    for (const char* name : {"ScoreRow0", "ClockBackground"}) {
        SCOPED_TRACE(name);
        engine::GameObject* go = world->Find(name);
        ASSERT_NE(go, nullptr);
        const engine::UIRectPx& r = go->GetComponent<engine::UIRect>()->ScreenRect();
        // Here y is counted down from the top, so the notch covers 0 to 60. The upper limit of 120
        // makes sure that the items sit close below it and were not pushed far down the screen.
        EXPECT_GE(r.y, 60.0f);
        EXPECT_LT(r.y, 120.0f);
        EXPECT_GT(r.height, 0.0f);
    }
}

// Each way a save fails is told in plain words: what failed, why, and that play goes on.
TEST(SaveNoticeWords, EachFailureSaysWhyInPlainWords) {
    const struct {
        const char* problem;
        const char* key;
    } cases[] = {{"No space left on device", keys::kSaveWhyFull},
                 {"Disk quota exceeded", keys::kSaveWhyFull},
                 {"Permission denied", keys::kSaveWhyDenied},
                 {"Read-only file system", keys::kSaveWhyDenied},
                 {"Not a directory", keys::kSaveWhyFolder},
                 {"No such file or directory", keys::kSaveWhyFolder},
                 {"no profile key is set", keys::kSaveWhyKey},
                 {"the profile key is not 32 bytes", keys::kSaveWhyKey},
                 {"the enciphered profile does not read back", keys::kSaveWhyKey},
                 {"Input/output error", keys::kSaveWhyOther}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        EXPECT_STREQ(SaveNotice::ReasonKey(c.problem), c.key);
        const std::string text = SaveNotice::Text(c.problem);
        EXPECT_EQ(text, LanguageManager::GetStringForKey(keys::kSaveFailed) + " " +
                            LanguageManager::GetStringForKey(c.key) + " " +
                            LanguageManager::GetStringForKey(keys::kSavePlayOn));
    }
}

// A save that fails mid-run (here: the storage folder cannot exist) is told once, with its reason,
// on screen for a few seconds, across the scene reload that follows a match; the match plays on.
TEST_F(HudTest, AFailedSaveIsToldOnceWithItsReasonAndTheMatchPlaysOn) {
    LoadHudMatch(2);
    auto panel = [&] { return world->Find("SaveNotice"); };
    ASSERT_NE(panel(), nullptr);
    backend->Step(10);
    EXPECT_FALSE(panel()->ActiveSelf()) << "nothing to tell while saves work";

    std::filesystem::create_directories(dir);
    std::ofstream((dir / "blocker").string()) << "x";
    engine::Device::SetStorageDir((dir / "blocker" / "sub").string());
    {
        engine::log::Capture quiet;
        EXPECT_FALSE(Game::SaveUser());
    }
    backend->Step(1);
    ASSERT_TRUE(panel()->ActiveSelf());
    const engine::UILabel* text = world->Find("SaveNoticeText")->GetComponent<engine::UILabel>();
    EXPECT_EQ(text->m_text, SaveNotice::Text("Not a directory"));
    EXPECT_EQ(text->m_text.find("Not a directory"), std::string::npos) << "plain words, not the system's";

    // A scene load half-way does not start the count again.
    backend->Step(static_cast<int>(SaveNotice::kShowSeconds * 60 / 2));
    EXPECT_NE(GameController::State(), GameState::Menu) << "the match went on";
    world->LoadSceneNow("SceneGame");
    BuildMatchHud(*world);
    backend->Step(1);
    ASSERT_TRUE(panel()->ActiveSelf());
    EXPECT_EQ(world->Find("SaveNoticeText")->GetComponent<engine::UILabel>()->m_text,
              SaveNotice::Text("Not a directory"))
        << "the words come back with the view a new scene builds";
    // Over every popup (menus 20, consent windows 40).
    EXPECT_GT(world->Find("SaveNoticeCanvas")->GetComponent<engine::UICanvas>()->m_sortOrder, 40);
    backend->Step(static_cast<int>(SaveNotice::kShowSeconds * 60 / 2) + 2);
    EXPECT_FALSE(panel()->ActiveSelf());

    // Later failures are not told again.
    {
        engine::log::Capture quiet;
        EXPECT_FALSE(Game::SaveUser());
    }
    backend->Step(5);
    EXPECT_FALSE(panel()->ActiveSelf());

    engine::Device::SetStorageDir(dir.string());
    EXPECT_TRUE(Game::SaveUser());
    EXPECT_EQ(Game::SaveProblem(), "");
}

}  // namespace
}  // namespace Tarvo
