// The whole loop in the game's own window, played through with synthetic taps: first launch with
// its privacy windows, the tutorial, the second match, its ranking and XP, the gift it earned and its unlock
// screen, the home screen, and the next match starting from the play button. The scripted pilot steers the
// dog; every menu is pressed by a tap of the pointer on the button drawn there.
//
// It keeps the pictures of the four privacy windows, the versus card, the ranking, the gift and its
// opening, the unlock screen and the home screen, of a found present opened through our own
// rewarded video, and of the home and settings screens in four languages: in a temporary folder,
// or in $SNOUT_SHOTS_DIR (scripts/screenshots) at $SNOUT_SHOTS_SIZE.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/GlContext.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/gl/BlurPass.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/config/AssetNames.h"
#include "game/flow/MenuController.h"
#include "game/flow/Scenes.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/SystemLanguage.h"
#include "game/match/GameController.h"
#include "game/menus/GiftController.h"
#include "game/menus/RankingScreen.h"
#include "game/menus/SettingsScreen.h"
#include "game/menus/UnlockScreen.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/ConsentFile.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"
#include "tests/scenarios/window/WindowPlay.h"
#include "tests/support/ProcessState.h"

// Under AddressSanitizer: the leak checker's thread scan trips over a dynamic TLS block of Mesa's
// llvmpipe threads once a window has run this long (a crash in the checker itself, after the tests
// have passed), so this binary leaves dynamic TLS out of the scan. Options given in ASAN_OPTIONS
// still apply on top.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace Tarvo {
namespace {

using windowplay::GameWorld;
using windowplay::ShotsDir;
using windowplay::ShotsSize;
using windowplay::Tapper;

TEST(GameLoopWindow, LaunchTutorialMatchRankingGiftAndTheNextMatchByTaps) {
    char name[] = "/tmp/snout_loop_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = ShotsDir().empty() ? work : ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    engine::Random::InitState(3);

    SceneOptions scene;
    scene.scriptedPilot = true;  // the dog runs by itself; the menus wait for our taps
    auto world = GameWorld(scene);

    // First launch: the privacy windows, each pictured, then through the analytics warning and
    // back, and accepted with the age confirmed.
    struct ConsentTap {
        const char* button;
        const char* shot;  // taken before the tap; null for none
    };
    const ConsentTap consentTaps[] = {
        {"ConsentMoreInfoButton", "consent-intro"},
        {"ConsentInfoNextButton", "consent-info"},
        {"ConsentAnalyticsSwitch", "consent-settings"},
        {"ConsentSettingsPlayButton", nullptr},
        {"ConsentFixButton", "consent-warning"},
        {"ConsentAnalyticsSwitch", nullptr},
        {"ConsentSettingsPlayButton", nullptr},  // the age is not confirmed yet: a line says so
        {"ConsentSettingsBackButton", "consent-settings-age"},
        {"ConsentInfoBackButton", nullptr},
        {"ConsentAgeSwitch", nullptr},
        {"ConsentPlayButton", nullptr},
    };
    size_t consentAt = 0;
    bool consentShot = false;

    // The steps of the loop, each done when its screen is up and its button pressed.
    enum class Step { Consent, Tutorial, SecondMatch, Ranking, Gift, Opening, Unlock, Home, NextMatch, Done };
    Step step = Step::Consent;
    windowplay::ShotRoll roll{shots};
    int openedAt = -1;
    Tapper tap;
    bool sawVersus = false, sawTutorial = false;
    int rankingLevelsSeen = 0;
    int worldDrawCallsUnderGift = -1, blurBuilds = 0, versusAt = -1;
    std::string lastLevel;

    windowplay::Settler settled;

    engine::DesktopOptions desktop;
    ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        tap.Update(p_frame);
        if (p_frame > 60 * 200) return false;  // far longer than the loop takes
        MenuController* menu = MenuController::Instance();
        const GameState state = GameController::State();
        switch (step) {
            case Step::Consent: {
                const ConsentTap& next = consentTaps[consentAt];
                engine::UIButton* button = Tapper::Find(next.button);
                if (tap.downAt >= 0 || !settled(button, p_frame)) break;
                if (next.shot && !consentShot) {
                    roll.Take(next.shot);
                    consentShot = true;
                    break;
                }
                tap.Press(*button, p_frame);
                consentShot = false;
                settled.since = -1;
                if (++consentAt == std::size(consentTaps)) step = Step::Tutorial;
                break;
            }
            case Step::Tutorial:
                if (menu && menu->m_tuto && menu->m_tuto->ActiveInHierarchy()) sawTutorial = true;
                if (Game::User().m_gameCount == 1) step = Step::SecondMatch;
                break;
            case Step::SecondMatch:
                if (menu && menu->m_versus && menu->m_versus->ActiveInHierarchy()) {
                    if (!sawVersus) versusAt = p_frame;
                    sawVersus = true;
                    if (p_frame == versusAt + 45) roll.Take("versus");
                }
                if (engine::UIButton* collect = Tapper::Find("CollectButton"); settled(collect, p_frame)) {
                    roll.Take("ranking");
                    step = Step::Ranking;
                }
                break;
            case Step::Ranking:
                if (engine::UIButton* collect = Tapper::Find("CollectButton")) tap.Press(*collect, p_frame);
                step = Step::Gift;
                settled.since = -1;
                break;
            case Step::Gift:
                if (auto* ranking = world->FindComponent<GameOverRanking>())
                    if (RankDisplay* d = ranking->m_rankDisplay.Get();
                        d && d->m_rank && d->m_rank->m_text != lastLevel) {
                        lastLevel = d->m_rank->m_text;
                        ++rankingLevelsSeen;
                    }
                if (engine::UIButton* claim = Tapper::Find("ClaimButton"); settled(claim, p_frame)) {
                    if (openedAt < 0) {
                        // Under the blurred popup the world camera draws nothing: the still image
                        // stands in for it.
                        if (const auto* scene = world->GetSubsystem<engine::SceneRenderer>())
                            worldDrawCallsUnderGift = scene->LastFrame().drawCalls;
                        if (const auto* blur = world->GetSubsystem<engine::BlurPass>())
                            blurBuilds = blur->Builds();
                        roll.Take("gift");
                        openedAt = p_frame;
                    } else if (p_frame > openedAt + 2) {
                        tap.Press(*claim, p_frame);
                        openedAt = p_frame;
                        step = Step::Opening;
                    }
                }
                break;
            case Step::Opening:
                // Half a second in: the box shakes and its lid flies.
                if (p_frame == openedAt + 36) roll.Take("gift-opening");
                if (engine::UIButton* great = Tapper::Find("GreatButton"); settled(great, p_frame)) {
                    roll.Take("unlock");
                    step = Step::Unlock;
                }
                break;
            case Step::Unlock:
                if (engine::UIButton* great = Tapper::Find("GreatButton")) tap.Press(*great, p_frame);
                step = Step::Home;
                settled.since = -1;
                break;
            case Step::Home:
                if (engine::UIButton* play = Tapper::Find("PlayButton");
                    settled(play, p_frame) && menu->HomeReady()) {
                    if (openedAt >= 0) {
                        roll.Take("home");
                        openedAt = -1;
                    } else if (p_frame - settled.since > 40) {
                        tap.Press(*play, p_frame);
                        step = Step::NextMatch;
                    }
                }
                break;
            case Step::NextMatch:
                if (state == GameState::Starting || state == GameState::Started) {
                    step = Step::Done;
                    return false;
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    // Draw what is looked at: every frame of the menus, one in twenty of a running match.
    desktop.renderFrame = [&](int p_frame) {
        return GameController::State() != GameState::Started || p_frame % 20 == 0 || !roll.next.empty();
    };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    EXPECT_EQ(step, Step::Done) << "the loop stopped at step " << static_cast<int>(step);
    EXPECT_TRUE(sawTutorial);
    EXPECT_TRUE(sawVersus) << "the versus card shows while the second match loads";
    EXPECT_GE(rankingLevelsSeen, 2) << "the XP bar levelled up on the way";
    EXPECT_EQ(worldDrawCallsUnderGift, 0);
    EXPECT_GE(blurBuilds, 2) << "one still image for the ranking, a fresh one for the gift";
    EXPECT_FALSE(RewardSystem::Grants().empty()) << "the gift gave something";
    EXPECT_EQ(Game::User().m_gameCount, 2);
    roll.ExpectWritten({"consent-intro", "consent-info", "consent-settings", "consent-warning", "versus",
                        "ranking", "gift", "gift-opening", "unlock", "home"});
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

// A present the dog dug up, opened by watching our own network's rewarded video to its end: the
// offer, the video card counting down, the card once the reward is in, and the unlock screen.
TEST(GameLoopWindow, AFoundPresentOpensAfterItsVideoIsWatched) {
    char name[] = "/tmp/snout_video_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = ShotsDir().empty() ? work : ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();  // our own network too, as the settings ship it: videos fill
    engine::Device::SetStorageDir(work + "/data");
    Game::User().m_gameCount = 3;
    Game::User().m_level = 25;  // no level-up gift stands before the present
    Game::User().m_giftFound = true;
    ASSERT_TRUE(Game::SaveUser());
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(5);

    SceneOptions scene;
    scene.scriptedPilot = true;
    auto world = GameWorld(scene);

    enum class Step { Offer, Playing, Rewarded, Unlock, Done };
    Step step = Step::Offer;
    windowplay::ShotRoll roll{shots};
    int shotAt = -1, videoAt = -1;
    Tapper tap;
    bool homeButtonsUnderTheCard = false;
    windowplay::Settler settled;
    auto shoot = [&](const std::string& p_name, int p_frame) {
        roll.Take(p_name);
        shotAt = p_frame;
    };

    engine::DesktopOptions desktop;
    ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        tap.Update(p_frame);
        if (p_frame > 60 * 60) return false;
        switch (step) {
            case Step::Offer:
                if (engine::UIButton* watch = Tapper::Find("WatchButton"); settled(watch, p_frame)) {
                    if (shotAt < 0) {
                        shoot("present-offer", p_frame);
                    } else if (p_frame > shotAt + 2) {
                        tap.Press(*watch, p_frame);
                        step = Step::Playing;
                        videoAt = p_frame;
                        settled.since = shotAt = -1;
                    }
                }
                break;
            case Step::Playing:
                // Two seconds in: the dog half way to its bone, three seconds to go.
                if (p_frame == videoAt + 120) {
                    shoot("video-card", p_frame);
                    homeButtonsUnderTheCard = Tapper::Find("WatchButton") || Tapper::Find("SkipButton");
                }
                if (engine::UIButton* close = Tapper::Find("VideoCloseButton"); settled(close, p_frame)) {
                    shoot("video-card-rewarded", p_frame);
                    step = Step::Rewarded;
                }
                break;
            case Step::Rewarded:
                if (p_frame > shotAt + 2 && tap.downAt < 0) {
                    if (engine::UIButton* close = Tapper::Find("VideoCloseButton"))
                        tap.Press(*close, p_frame);
                    step = Step::Unlock;
                    settled.since = shotAt = -1;
                }
                break;
            case Step::Unlock:
                if (engine::UIButton* great = Tapper::Find("GreatButton"); settled(great, p_frame)) {
                    if (shotAt < 0) {
                        shoot("present-unlock", p_frame);
                    } else if (p_frame > shotAt + 2) {
                        step = Step::Done;
                        return false;
                    }
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    desktop.renderFrame = [&](int) { return true; };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    EXPECT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_FALSE(homeButtonsUnderTheCard) << "nothing under the card can be pressed";
    ASSERT_EQ(RewardSystem::Grants().size(), 1u);
    EXPECT_EQ(RewardSystem::Grants()[0].from, "found");
    EXPECT_FALSE(Game::User().m_giftFound);
    roll.ExpectWritten();
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

// The home screen and the settings screen in the languages whose texts run longest or need other
// fonts, going from one language to the next through the settings screen's own picker.
TEST(GameLoopWindow, HomeAndSettingsInEachLanguageThroughThePicker) {
    char name[] = "/tmp/snout_settings_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = ShotsDir().empty() ? work : ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    Game::User().m_gameCount = 3;  // past the tutorial: the home screen waits for the player
    ASSERT_TRUE(Game::SaveUser());
    // The privacy questions were answered in an earlier launch, so no window stands before the home.
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(3);
    const std::vector<std::pair<SystemLanguage, std::string>> languages = {{SystemLanguage::English, "en"},
                                                                           {SystemLanguage::Japanese, "ja"},
                                                                           {SystemLanguage::Russian, "ru"},
                                                                           {SystemLanguage::German, "de"},
                                                                           {SystemLanguage::Korean, "ko"}};
    LanguageManager::SetLanguage(languages[0].first);

    SceneOptions scene;
    scene.scriptedPilot = true;
    auto world = GameWorld(scene);

    enum class Step { Home, Settings, Privacy, PrivacySaved, Picker, Choose, Done };
    Step step = Step::Home;
    size_t current = 0;
    windowplay::ShotRoll roll{shots};
    std::vector<SystemLanguage> shownIn;
    int shotAt = -1;
    Tapper tap;
    windowplay::Settler settled;
    auto shoot = [&](const std::string& p_name, int p_frame) {
        roll.Take(p_name);
        shotAt = p_frame;
    };

    engine::DesktopOptions desktop;
    ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        tap.Update(p_frame);
        if (p_frame > 60 * 120) return false;
        MenuController* menu = MenuController::Instance();
        const std::string& code = languages[current].second;
        switch (step) {
            case Step::Home:
                if (engine::UIButton* gear = Tapper::Find("SettingsButton");
                    settled(gear, p_frame) && menu && menu->HomeReady()) {
                    if (shotAt < 0) {
                        shoot("menu-home-" + code, p_frame);
                        shownIn.push_back(LanguageManager::CurrentLanguage());
                    } else if (p_frame > shotAt + 2) {
                        tap.Press(*gear, p_frame);
                        step = Step::Settings;
                        settled.since = shotAt = -1;
                    }
                }
                break;
            case Step::Settings:
                if (engine::UIButton* button = Tapper::Find("LanguageButton"); settled(button, p_frame)) {
                    if (shotAt < 0) {
                        shoot("settings-" + code, p_frame);
                    } else if (p_frame > shotAt + 2) {
                        // The privacy panel over the settings, in the language just picked.
                        if (engine::UIButton* privacy = Tapper::Find("DataPrivacyButton")) {
                            tap.Press(*privacy, p_frame);
                            step = Step::Privacy;
                            settled.since = shotAt = -1;
                        }
                    }
                }
                break;
            case Step::Privacy:
                if (engine::UIButton* save = Tapper::Find("ConsentSaveButton"); settled(save, p_frame)) {
                    if (shotAt < 0) {
                        shoot("privacy-" + code, p_frame);
                    } else if (p_frame > shotAt + 2) {
                        tap.Press(*save, p_frame);
                        step = Step::PrivacySaved;
                        settled.since = shotAt = -1;
                    }
                }
                break;
            case Step::PrivacySaved:
                if (engine::UIButton* button = Tapper::Find("LanguageButton"); settled(button, p_frame)) {
                    if (current + 1 == languages.size()) {
                        step = Step::Done;
                        return false;
                    }
                    tap.Press(*button, p_frame);
                    step = Step::Picker;
                    settled.since = -1;
                }
                break;
            case Step::Picker: {
                const int next = OfferedPosition(languages[current + 1].first);
                if (engine::UIButton* choice = Tapper::Find("Language" + std::to_string(next));
                    settled(choice, p_frame)) {
                    if (shotAt < 0) {
                        shoot("languages-" + code, p_frame);
                    } else if (p_frame > shotAt + 2) {
                        tap.Press(*choice, p_frame);
                        ++current;
                        step = Step::Choose;
                        settled.since = shotAt = -1;
                    }
                }
                break;
            }
            case Step::Choose:
                // No reload: the settings stay, back on their rows in the new language; close them
                // to see the home screen in it.
                if (engine::UIButton* button = Tapper::Find("LanguageButton"); settled(button, p_frame)) {
                    if (engine::UIButton* close = Tapper::Find("SettingsClose")) tap.Press(*close, p_frame);
                    step = Step::Home;
                    settled.since = -1;
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    desktop.renderFrame = [&](int) { return true; };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);

    EXPECT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " in language " << current;
    ASSERT_EQ(shownIn.size(), languages.size());
    for (size_t i = 0; i < languages.size(); ++i) EXPECT_EQ(shownIn[i], languages[i].first) << i;
    roll.ExpectWritten();
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// The dog collection on an owned dog, on a dog behind a video and on one found in gifts, then the
// dress-up screen wearing a hat, reached by taps and arrow keys from the home screen like a player;
// the pictures are named with p_suffix.
void CollectionShots(SystemLanguage p_language, const std::string& p_suffix) {
    char name[] = "/tmp/snout_collection_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    const std::string shots = ShotsDir().empty() ? work : ShotsDir();
    std::filesystem::create_directories(shots);
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    UserData& user = Game::User();
    user.m_gameCount = 3;
    user.m_skins = {1, 2, 3, 101};
    user.m_hats = {1, 2, 3};
    user.m_glasses = {2};
    user.m_skinSelected = 2;
    user.m_customs.push_back({2, "", 1, 2, 2});
    ASSERT_TRUE(Game::SaveUser());
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(5);
    LanguageManager::SetLanguage(p_language);

    // No scripted pilot: its stick would page the carousels.
    auto world = GameWorld(SceneOptions{});

    // Each step waits for its button to be usable and settled, takes its picture, then taps on.
    struct Step {
        const char* waitFor;  // the button that says the screen is up
        const char* shot;     // picture to take, or null
        const char* tap;      // button to tap next, or null: a key press instead
        engine::Key key;
    };
    const Step steps[] = {
        {"CollectionButton", nullptr, "CollectionButton", engine::Key::Enter},
        {"CollectionPlayButton", "collection", nullptr, engine::Key::Right},  // Pip, selected, on page 1
        {"CollectionPlayButton", nullptr, nullptr, engine::Key::Right},
        {"CollectionPlayButton", "collection-owned", nullptr, engine::Key::Right},
        {"BackButton", "collection-video", nullptr, engine::Key::Right},  // no video is ready here
        {"BackButton", "collection-locked", nullptr, engine::Key::Left},
        {"BackButton", nullptr, nullptr, engine::Key::Left},
        {"DressUpButton", nullptr, "DressUpButton", engine::Key::Enter},
        {"DressPlayButton", "dressup", nullptr, engine::Key::Right},
        {"DressPlayButton", "dressup-next", nullptr, engine::Key::Right},
        // Past the owned hats: the first locked one, a dark shape under a padlock.
        {"DressPlayButton", nullptr, nullptr, engine::Key::Right},
        {"DressPlayButton", nullptr, nullptr, engine::Key::Right},
        {"DressPlayButton", "dressup-locked", nullptr, engine::Key::Left},
    };

    size_t current = 0;
    windowplay::ShotRoll roll{shots};
    int settledSince = -1, shotAt = -1;
    Tapper tap;
    int keyUpAt = -1;
    engine::Key heldKey = engine::Key::Enter;
    engine::DesktopOptions desktop;
    ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        tap.Update(p_frame);
        if (keyUpAt >= 0 && p_frame >= keyUpAt) {
            engine::Input::SetKey(heldKey, false);
            keyUpAt = -1;
        }
        if (p_frame > 60 * 120 || current >= std::size(steps)) return false;
        const Step& s = steps[current];
        engine::UIButton* ready = Tapper::Find(s.waitFor);
        if (!ready || SceneSystem::Instance()->Fading()) {
            settledSince = -1;
            return true;
        }
        if (settledSince < 0) settledSince = p_frame;
        if (p_frame - settledSince < 45) return true;
        if (s.shot && shotAt < 0) {
            roll.Take(std::string(s.shot) + p_suffix);
            shotAt = p_frame;
            return true;
        }
        if (s.shot && p_frame <= shotAt + 2) return true;
        if (s.tap) {
            if (engine::UIButton* b = Tapper::Find(s.tap)) tap.Press(*b, p_frame);
        } else {
            heldKey = s.key;
            engine::Input::SetKey(s.key, true);
            keyUpAt = p_frame + 2;
        }
        ++current;
        settledSince = shotAt = -1;
        return true;
    };
    desktop.renderFrame = [&](int) { return true; };
    desktop.captureFrame = [&](int) { return roll.Capture(); };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);
    EXPECT_EQ(current, std::size(steps))
        << "stopped waiting for " << steps[std::min(current, std::size(steps) - 1)].waitFor;
    roll.ExpectWritten();
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

// English, the longest language and a CJK one.
TEST(GameLoopWindow, CollectionAndDressUpByTaps) {
    CollectionShots(SystemLanguage::English, "");
    CollectionShots(SystemLanguage::German, "-de");
    CollectionShots(SystemLanguage::Japanese, "-ja");
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// Texels of a render target with something drawn in them (alpha above zero); -1 when there is
// no such target.
int DrawnTexels(engine::World& p_world, const std::string& p_target) {
    const GLuint texture = engine::GlResources::Of(p_world).TargetTexture(p_target);
    if (!texture) return -1;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const int size = 192;  // the icon studio's pictures
    std::vector<uint8_t> texels(static_cast<size_t>(size * size * 4));
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    int drawn = 0;
    for (size_t i = 3; i < texels.size(); i += 4) drawn += texels[i] > 0;
    return drawn;
}

// The hats' icons on the dress-up screen are drawn once, into render textures kept for the cells
// that scroll into view later. A lost GL context takes them along; they are drawn again while the
// screen stays up, not left blank until it is built anew.
TEST(GameLoopWindow, DressUpIconsAreDrawnAgainAfterALostContext) {
    char name[] = "/tmp/snout_icons_window_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string work = name;
    snout_test::ResetProcessState();
    engine::Device::SetStorageDir(work + "/data");
    UserData& user = Game::User();
    user.m_gameCount = 3;
    user.m_hats = {1, 2};
    ASSERT_TRUE(Game::SaveUser());
    std::ofstream(work + "/data/" + ConsentFile::kFileName, std::ios::binary)
        << ConsentFile::Serialize({true, true, true});
    engine::Random::InitState(5);
    auto world = GameWorld(SceneOptions{});
    std::vector<std::string> icons;
    for (const CosmeticSetting& hat : Game::Data().m_hats)
        if (world->FindTemplate(hat.m_model)) icons.push_back(AssetNames::HatIconName(hat.m_id));
    ASSERT_FALSE(icons.empty());

    // Tap through to the dress-up screen, let it settle, lose the context, then give the icons
    // a few frames to come back.
    const char* const taps[] = {"CollectionButton", "DressUpButton"};
    size_t tapped = 0;
    int lostAt = -1;
    std::map<std::string, int> before, after;
    Tapper tap;
    windowplay::Settler settled;
    engine::DesktopOptions desktop;
    ShotsSize(desktop.width, desktop.height);
    desktop.fixedStep = true;
    desktop.beforeFrame = [&](int p_frame) {
        tap.Update(p_frame);
        if (p_frame > 60 * 60) return false;
        if (tapped < std::size(taps)) {
            if (engine::UIButton* b = Tapper::Find(taps[tapped]); settled(b, p_frame)) {
                tap.Press(*b, p_frame);
                ++tapped;
                settled.since = -1;
            }
            return true;
        }
        if (lostAt < 0) {
            if (!settled(Tapper::Find("DressPlayButton"), p_frame)) return true;
            for (const std::string& icon : icons) before[icon] = DrawnTexels(*world, icon);
            engine::gl::ContextLost();
            engine::gl::ContextRestored();
            lostAt = p_frame;
            return true;
        }
        if (p_frame < lostAt + 10) return true;
        for (const std::string& icon : icons) after[icon] = DrawnTexels(*world, icon);
        return false;
    };
    desktop.renderFrame = [&](int) { return true; };
    ASSERT_EQ(engine::RunDesktop(*world, desktop), engine::kDesktopOk);
    ASSERT_GE(lostAt, 0) << "the dress-up screen came up (" << tapped << " taps)";
    for (const std::string& icon : icons) {
        EXPECT_GT(before[icon], 100) << icon << " is drawn before the loss";
        EXPECT_GT(after[icon], 100) << icon << " is drawn again after it";
    }
    world.reset();
    snout_test::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace Tarvo
