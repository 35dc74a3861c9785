// The privacy windows, driven from the app's first scene by taps of the pointer: accepting on a
// first launch, refusing analytics through the warning, the age switch keeping play shut, the
// privacy policy link, the pause and the fade before the game scene, and reopening the settings
// from the home screen to withdraw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/Consent.h"
#include "game/menus/PrivacyPolicy.h"
#include "game/presentation/SceneSystem.h"
#include "game/privacy/ConsentFile.h"
#include "game/privacy/PersistentData.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"

namespace Tarvo {
namespace {

bool Shown(engine::World& p_world, const char* p_name) {
    engine::GameObject* go = p_world.Find(p_name);
    return go && go->ActiveInHierarchy();
}

class ConsentFlowTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        kits.Install();
    }
    // Starts the app from its first scene and lets the fade settle over the first window.
    void Boot() {
        RegisterGameContent(*world, {.presentation = false});
        world->LoadSceneNow("SceneBoot");
        backend->Step(2);
        ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
    }
    void Tap(const char* p_name) {
        backend->Step(1);  // a window just shown is laid out by the next frame
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        ASSERT_TRUE(go->ActiveInHierarchy()) << p_name << " is not shown";
        TapMiddleOf(*go);
    }
    // The choices as the file on disk holds them.
    ConsentFile::PlayerData OnDisk() {
        std::ifstream in(PersistentData::FilePath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ConsentFile::ReadResult read = ConsentFile::Parse(bytes.str());
        EXPECT_TRUE(read.Ok()) << read.error;
        return read.data;
    }
    bool ReachesGame() {
        return backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600);
    }
    fakes::FakeKits kits;
};

// Each first-launch path as the taps a player makes and what the store holds afterwards.
struct PathCase {
    const char* name;
    std::vector<const char*> taps;
    bool accepted, ads, analytics;
};

void PrintTo(const PathCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const PathCase kPaths[] = {
    {"AgeThenPlay", {"ConsentAgeSwitch", "ConsentPlayButton"}, true, true, true},
    {"PlayOnTheSettingsPage",
     {"ConsentAgeSwitch", "ConsentMoreInfoButton", "ConsentInfoNextButton", "ConsentSettingsPlayButton"},
     true,
     true,
     true},
    {"NoPersonalisedAds",
     {"ConsentAgeSwitch", "ConsentMoreInfoButton", "ConsentInfoNextButton", "ConsentAdsSwitch",
      "ConsentSettingsPlayButton"},
     true,
     false,
     true},
    {"AnalyticsOffThroughTheWarning",
     {"ConsentAgeSwitch", "ConsentMoreInfoButton", "ConsentInfoNextButton", "ConsentAnalyticsSwitch",
      "ConsentSettingsPlayButton", "ConsentUnderstandButton"},
     true,
     true,
     false},
    {"EverythingRefused",
     {"ConsentMoreInfoButton", "ConsentInfoNextButton", "ConsentAdsSwitch", "ConsentAnalyticsSwitch",
      "ConsentSettingsPlayButton", "ConsentUnderstandButton", "ConsentAgeSwitch", "ConsentPlayButton"},
     true,
     false,
     false},
};

class ConsentPathTest : public ConsentFlowTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ConsentPathTest, FirstLaunchStoresTheAnswersAndMovesOn) {
    const PathCase& c = GetParam();
    Boot();
    ASSERT_TRUE(Shown(*world, "ConsentIntro"));
    for (const char* tap : c.taps) Tap(tap);
    EXPECT_FALSE(Consent::Instance()->AnyWindowShown());
    // The game scene follows after a pause, not on the tap.
    EXPECT_EQ(world->ActiveSceneName(), "SceneBoot");
    ASSERT_TRUE(ReachesGame());
    const ConsentFile::PlayerData stored = OnDisk();
    EXPECT_EQ(stored.hasAccepted, c.accepted);
    EXPECT_EQ(stored.personalisedAds, c.ads);
    EXPECT_EQ(stored.analyticsOn, c.analytics);
    ASSERT_FALSE(kits.ads->consents.empty());
    EXPECT_EQ(kits.ads->consents.back(), c.ads);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConsentPathTest, ::testing::ValuesIn(kPaths),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(ConsentFlowTest, PlayStaysShutUntilTheAgeIsConfirmed) {
    RegisterGameContent(*world, {.presentation = false});
    world->LoadSceneNow("SceneBoot");
    // A stale "on" in the store before the first frame must not open play.
    PersistentData::Instance()->consentOn = true;
    backend->Step(2);
    ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
    EXPECT_FALSE(PersistentData::Instance()->consentOn);
    auto hint = [&](const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        return go && go->ActiveInHierarchy() ? go->GetComponent<engine::UILabel>()->m_text : std::string();
    };
    // A tap on the greyed play says why, under the switch.
    EXPECT_EQ(hint("ConsentAgeHint"), "");
    Tap("ConsentPlayButton");
    EXPECT_TRUE(Shown(*world, "ConsentIntro"));
    EXPECT_FALSE(PersistentData::Instance()->hasAccepted);
    EXPECT_EQ(hint("ConsentAgeHint"), LanguageManager::GetStringForKey(keys::kConsentAgeSwitch));
    // Play on the settings page says why too, and the player stays there with the choices.
    Tap("ConsentMoreInfoButton");
    Tap("ConsentInfoNextButton");
    Tap("ConsentAdsSwitch");
    Tap("ConsentSettingsPlayButton");
    EXPECT_TRUE(Shown(*world, "ConsentSettings"));
    EXPECT_FALSE(Shown(*world, "ConsentIntro"));
    EXPECT_EQ(hint("ConsentSettingsAgeHint"), LanguageManager::GetStringForKey(keys::kConsentAgeNeeded));
    EXPECT_FALSE(PersistentData::Instance()->personalisedAds) << "the choice made there is kept";
    EXPECT_FALSE(PersistentData::Instance()->hasAccepted);
    backend->Step(120);
    EXPECT_EQ(world->ActiveSceneName(), "SceneBoot");
    // Back at the switch: switching it on clears the line.
    Tap("ConsentSettingsBackButton");
    Tap("ConsentInfoBackButton");
    Tap("ConsentAgeSwitch");
    backend->Step(1);
    EXPECT_EQ(hint("ConsentAgeHint"), "");
}

TEST_F(ConsentFlowTest, TheWarningLeadsBackToTheSettings) {
    Boot();
    Tap("ConsentMoreInfoButton");
    Tap("ConsentInfoBackButton");
    EXPECT_TRUE(Shown(*world, "ConsentIntro"));
    Tap("ConsentMoreInfoButton");
    Tap("ConsentInfoNextButton");
    Tap("ConsentAnalyticsSwitch");
    Tap("ConsentSettingsPlayButton");
    EXPECT_TRUE(Shown(*world, "ConsentWarning"));
    EXPECT_FALSE(Shown(*world, "ConsentSettings"));
    Tap("ConsentFixButton");
    EXPECT_TRUE(Shown(*world, "ConsentSettings"));
    // Nothing is stored until the player confirms.
    EXPECT_TRUE(OnDisk().analyticsOn);
}

// The policy link takes the same addresses from the settings as the store link: http or https
// only, so a setting can never hand the opener an option or a local file; anything else is logged
// and the game's own page opens in its place.
TEST_F(ConsentFlowTest, ThePolicyLinkOpensOnlyAWebAddressFromTheSettings) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://policy.test/privacy", true},
                 {"http://policy.test/privacy", true},
                 {"file:///etc/passwd", false},
                 {"--help", false},
                 {"https://policy.test/a b", false},
                 {"javascript:alert(1)", false},
                 {"https://", false}};
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        GameData data = BuiltInGameData();
        data.m_privacyPolicyUrl = c.url;
        Game::SetData(data);
        std::vector<std::string> opened;
        engine::Device::SetOpenUrlHook([&](const std::string& p_url) {
            opened.push_back(p_url);
            return true;
        });
        engine::log::Capture log;
        Tap("ConsentPolicyButton");
        engine::Device::SetOpenUrlHook({});
        ASSERT_EQ(opened.size(), 1u);
        if (c.opens)
            EXPECT_EQ(opened.front(), c.url);
        else
            EXPECT_EQ(opened.front().rfind("file://", 0), 0u) << opened.front();
        EXPECT_EQ(log.Contains("is not http or https"), !c.opens);
        EXPECT_TRUE(Shown(*world, "ConsentIntro"));
    }
}

// With no hosted copy set (as the game ships), or one that is not http or https, the link opens the
// game's own page in the current language as the installed file; a language the game does not
// offer reads the English page.
TEST_F(ConsentFlowTest, ThePolicyLinkOpensTheShippedPageInTheCurrentLanguage) {
    struct Case {
        const char* setting;
        SystemLanguage language;
        const char* page;
    };
    const Case cases[] = {
        {"", SystemLanguage::English, "en"},      {"", SystemLanguage::ChineseSimplified, "zh"},
        {"", SystemLanguage::French, "fr"},       {"", SystemLanguage::German, "de"},
        {"", SystemLanguage::Italian, "it"},      {"", SystemLanguage::Japanese, "ja"},
        {"", SystemLanguage::Korean, "ko"},       {"", SystemLanguage::Portuguese, "pt"},
        {"", SystemLanguage::Russian, "ru"},      {"", SystemLanguage::Spanish, "es"},
        {"", SystemLanguage::Swedish, "en"},      {"javascript:alert(1)", SystemLanguage::German, "de"},
        {"--help", SystemLanguage::Korean, "ko"}, {"file:///etc/passwd", SystemLanguage::English, "en"},
    };
    std::vector<std::string> opened;
    engine::Device::SetOpenUrlHook([&](const std::string& p_url) {
        opened.push_back(p_url);
        return true;
    });
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.page);
        GameData data = BuiltInGameData();
        data.m_privacyPolicyUrl = c.setting;
        Game::SetData(data);
        LanguageManager::SetLanguage(c.language);
        opened.clear();
        Tap("ConsentPolicyButton");
        ASSERT_EQ(opened.size(), 1u);
        const std::string prefix = "file://";
        ASSERT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
        const std::string path = opened[0].substr(prefix.size());
        EXPECT_EQ(path, Game::AssetDir() + "/Privacy/" + c.page + ".html");
        std::ifstream page(path);
        std::stringstream text;
        text << page.rdbuf();
        const std::string lang = c.language == SystemLanguage::ChineseSimplified ? "zh-Hans" : c.page;
        EXPECT_NE(text.str().find("<html lang=\"" + lang + "\">"), std::string::npos)
            << "a page in its language";
        EXPECT_EQ(text.str().find("<script"), std::string::npos) << "a page runs no script";
    }
    engine::Device::SetOpenUrlHook({});
}

// In the browser the site carries the pages; a hosted copy, when set, wins everywhere.
TEST(PrivacyPolicyAddressTest, TheSiteHoldsThePagesAndAHostedCopyWins) {
    struct Case {
        const char* setting;
        SystemLanguage language;
        engine::Platform platform;
        const char* address;
    };
    const Case cases[] = {
        {"", SystemLanguage::Japanese, engine::Platform::Web, "privacy/ja.html"},
        {"", SystemLanguage::Thai, engine::Platform::Web, "privacy/en.html"},
        {"ftp://policy.test/p", SystemLanguage::Russian, engine::Platform::Web, "privacy/ru.html"},
        {"https://policy.test/p", SystemLanguage::Russian, engine::Platform::Web, "https://policy.test/p"},
        {"http://policy.test/p", SystemLanguage::French, engine::Platform::Desktop, "http://policy.test/p"},
        {"https://policy.test/a b", SystemLanguage::Spanish, engine::Platform::Web, "privacy/es.html"},
        // A desktop install without its pages opens nothing rather than a missing file.
        {"", SystemLanguage::English, engine::Platform::Desktop, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(PrivacyPolicyAddress(c.setting, c.language, "/nonexistent/assets", c.platform), c.address);
    }
    // A folder whose name needs escaping in an address.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "snout policy #1";
    fs::create_directories(dir / "Privacy");
    std::ofstream(dir / "Privacy" / "en.html") << "<html lang=\"en\">";
    const std::string address =
        PrivacyPolicyAddress("", SystemLanguage::German, dir.string(), engine::Platform::Desktop);
    const std::string tail = "/snout%20policy%20%231/Privacy/en.html";
    EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
    ASSERT_GE(address.size(), tail.size()) << address;
    EXPECT_EQ(address.substr(address.size() - tail.size()), tail)
        << "escaped, and English where German is missing";
    fs::remove_all(dir);
}

// Acceptance moves on after the flow's pause in a single fade out, load and fade in; a later launch
// starts under the cover, so its game scene loads in the very first frame.
TEST_F(ConsentFlowTest, TheGameSceneFollowsThePauseInOneFadeAndALaterLaunchLoadsItAtOnce) {
    Boot();
    Tap("ConsentAgeSwitch");
    Tap("ConsentPlayButton");
    ASSERT_TRUE(PersistentData::Instance()->hasAccepted);
    const double accepted = world->Time().time;
    const int loads = world->SceneLoadCount();
    SceneSystem* scenes = SceneSystem::Instance();
    ASSERT_TRUE(backend->RunUntil([&] { return scenes->Fading(); }, 600));
    EXPECT_NEAR(world->Time().time - accepted, 1.25, 1.5 / 60) << "the fade out starts after the pause";
    EXPECT_EQ(scenes->Fade(), FadeMode::Out);
    ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 600));
    EXPECT_NEAR(world->Time().time - accepted, 1.25 + scenes->m_time, 1.5 / 60) << "and loads once covered";
    ASSERT_TRUE(backend->RunUntil([&] { return !scenes->Fading(); }, 600));
    EXPECT_EQ(scenes->Fade(), FadeMode::In);
    EXPECT_EQ(world->SceneLoadCount(), loads + 1) << "a single load";
    EXPECT_EQ(world->ActiveSceneName(), "SceneGame");

    backend.reset();
    world.reset();
    world = std::make_unique<engine::World>();
    backend = std::make_unique<engine::HeadlessBackend>(*world);
    RegisterGameContent(*world, {.presentation = false});
    world->LoadSceneNow("SceneBoot");
    const int bootLoads = world->SceneLoadCount();
    backend->Step(1);
    EXPECT_EQ(world->SceneLoadCount(), bootLoads + 1);
    EXPECT_EQ(world->ActiveSceneName(), "SceneGame");
    EXPECT_EQ(SceneSystem::Instance()->Fade(), FadeMode::In) << "and the cover lifts";
}

TEST_F(ConsentFlowTest, ALaterLaunchSkipsTheWindowsAndTheHomeScreenReopensTheSettings) {
    // A player past the tutorial, so the game scene opens on the home screen.
    Game::User().m_gameCount = 3;
    ASSERT_TRUE(Game::SaveUser());
    Boot();
    Tap("ConsentAgeSwitch");
    Tap("ConsentPlayButton");
    ASSERT_TRUE(ReachesGame());
    backend.reset();
    world.reset();
    // Second launch: the stored answer is obeyed at once.
    world = std::make_unique<engine::World>();
    backend = std::make_unique<engine::HeadlessBackend>(*world);
    kits.ads->consents.clear();
    RegisterGameContent(*world, {.presentation = false});
    world->LoadSceneNow("SceneBoot");
    backend->Step(1);
    EXPECT_FALSE(Consent::Instance()->AnyWindowShown());
    ASSERT_TRUE(ReachesGame());
    EXPECT_EQ(kits.ads->consents, std::vector<bool>{true});
    backend->Step(2);
    ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));

    // Withdrawing takes the same few taps as giving.
    Tap("PrivacyButton");
    ASSERT_TRUE(Shown(*world, "ConsentSettings"));
    EXPECT_TRUE(Shown(*world, "ConsentSaveButton"));
    EXPECT_FALSE(Shown(*world, "ConsentSettingsBackButton"));
    EXPECT_FALSE(Shown(*world, "ConsentSettingsPlayButton"));
    Tap("ConsentAdsSwitch");
    Tap("ConsentAnalyticsSwitch");
    Tap("ConsentSaveButton");
    EXPECT_FALSE(Consent::Instance()->AnyWindowShown());
    const ConsentFile::PlayerData stored = OnDisk();
    EXPECT_TRUE(stored.hasAccepted);
    EXPECT_FALSE(stored.personalisedAds);
    EXPECT_FALSE(stored.analyticsOn);
    EXPECT_EQ(kits.ads->consents.back(), false);

    // And back again: the page opens on the stored refusals.
    Tap("PrivacyButton");
    Tap("ConsentAdsSwitch");
    Tap("ConsentSaveButton");
    EXPECT_TRUE(OnDisk().personalisedAds);
    EXPECT_FALSE(OnDisk().analyticsOn);
}

}  // namespace
}  // namespace Tarvo
