// The consent store on disk: first launch, later launches, damaged files, atomic saves, and what
// each save operation sets off (the ad kit's flag, attribution tracking).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/platform/StorageFile.h"
#include "game/privacy/ConsentFile.h"
#include "game/privacy/PersistentData.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/HexFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;
using ConsentFile::PlayerData;
using fixtures::HexFixture;

// The bytes come back unchanged because of binary mode, so they can be compared with a fixture. A
// missing file reads as an empty string.
std::string ReadFile(const fs::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates no folder and reports no failure, so a test that writes before its first launch must
// create _dir itself. The temporary stream closes at the end of the statement, which puts the
// bytes on disk before the next launch reads them.
void WriteFile(const fs::path& p_path, const std::string& p_bytes) {
    std::ofstream(p_path, std::ios::binary) << p_bytes;
}

class PersistentDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        _kits.Install();
        _dir = fs::path(::testing::TempDir()) /
               ("snout_consent_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed and not made again, so a first launch also has to cope with a
        // storage folder that does not exist.
        fs::remove_all(_dir);
        engine::Device::SetStorageDir(_dir.string());
    }
    void TearDown() override {
        _world.reset();
        snout_test::ResetProcessState();
        fs::remove_all(_dir);
    }

    // A launch: a fresh world whose boot object creates the store.
    PersistentData& Launch() {
        // Without this reset the new world would be built while the old one still existed.
        // References returned by an earlier Launch() are dead from here on, but the files in _dir
        // stay, which is what makes the next call a later launch.
        _world.reset();
        _world = std::make_unique<engine::World>();
        return engine::GameObject::Create("Game").AddComponent<PersistentData>();
    }
    std::string File() const { return ReadFile(_dir / ConsentFile::kFileName); }
    // Matches by prefix, in whatever order the folder is listed, so callers may rely on the number
    // and contents of the copies but not on their order. The folder must exist, or the iterator
    // throws.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().rfind("persistentDataPlayer.dat.bak-", 0) == 0)
                kept.push_back(e.path());
        return kept;
    }

    fs::path _dir;
    fakes::FakeKits _kits;
    std::unique_ptr<engine::World> _world;
};

// The three digits in a fixture's name are accepted, personalised ads and analytics: 011 is the
// unanswered default, and 101 is what remains after SaveNonPersonal and SaveHasAccepted.
TEST_F(PersistentDataTest, FirstLaunchWritesTheDefaultsAndLaterLaunchesReadTheChoices) {
    PersistentData& first = Launch();
    EXPECT_FALSE(first.LoadedStoredChoice());
    EXPECT_TRUE(_kits.ads->consents.empty()) << "no answer yet, nothing to tell the ad kit";
    EXPECT_EQ(File(), HexFixture("choices-011.hex")) << "not accepted, ads personalised, analytics on";
    EXPECT_EQ(PersistentData::Instance(), &first);

    first.SaveNonPersonal();
    first.SaveHasAccepted();
    first.consentOn = true;
    EXPECT_EQ(File(), HexFixture("choices-101.hex")) << "the age switch never reaches the file";

    PersistentData& next = Launch();
    EXPECT_TRUE(next.LoadedStoredChoice());
    EXPECT_TRUE(next.hasAccepted);
    EXPECT_FALSE(next.personalisedAds);
    EXPECT_TRUE(next.analyticsOn);
    EXPECT_FALSE(next.consentOn);
}

TEST_F(PersistentDataTest, AnotherProgramsFileIsObeyed) {
    fs::create_directories(_dir);
    WriteFile(_dir / ConsentFile::kFileName, HexFixture("other-writer.hex"));
    PersistentData& store = Launch();
    EXPECT_TRUE(store.LoadedStoredChoice());
    EXPECT_TRUE(store.hasAccepted);
    EXPECT_FALSE(store.personalisedAds);
    EXPECT_FALSE(store.analyticsOn);
    EXPECT_FALSE(PersistentData::AnalyticsOn());
    // No save operation runs in this test, so the single false comes from loading the file at
    // launch.
    EXPECT_EQ(_kits.ads->consents, std::vector<bool>{false}) << "an accepted choice goes back to the ad kit";
    EXPECT_EQ(File(), HexFixture("other-writer.hex")) << "reading never rewrites a good file";
}

TEST_F(PersistentDataTest, ADamagedFileIsLoggedOnceKeptAsideAndReplacedByTheDefaults) {
    fs::create_directories(_dir);
    std::string damaged = HexFixture("choices-100.hex");
    // Cutting the fixture to 120 bytes is what puts byte 120 in the expected log message.
    damaged.resize(120);
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        WriteFile(_dir / ConsentFile::kFileName, damaged);
        // Made anew for each launch and before it, so the count of one below is per launch.
        engine::log::Capture log;
        PersistentData& store = Launch();
        EXPECT_FALSE(store.LoadedStoredChoice());
        EXPECT_FALSE(store.hasAccepted) << "nothing is taken from a damaged file";
        EXPECT_EQ(log.Count("Consent: refused"), 1);
        EXPECT_TRUE(log.Contains("the file ends before a member name at byte 120"));
        EXPECT_EQ(File(), HexFixture("choices-011.hex"));
        // Each damaged file gets its own copy; an earlier one is never overwritten.
        std::vector<fs::path> kept = Kept();
        // Both launches find the same damaged bytes, and still the second adds a copy: one after
        // the first, two after the second.
        ASSERT_EQ(kept.size(), static_cast<size_t>(launch + 1));
        for (const fs::path& k : kept) EXPECT_EQ(ReadFile(k), damaged);
    }
}

TEST_F(PersistentDataTest, AFileTooLargeIsRefusedWithoutReadingItAll) {
    fs::create_directories(_dir);
    // 1 << 20 is 1048576 bytes, 64 times the limit of 16384 named in the log.
    WriteFile(_dir / ConsentFile::kFileName, std::string(1 << 20, '\0'));
    engine::log::Capture log;
    PersistentData& store = Launch();
    EXPECT_FALSE(store.LoadedStoredChoice());
    EXPECT_TRUE(log.Contains("larger than 16384 bytes"));
    EXPECT_EQ(Kept().size(), 1u);
}

TEST_F(PersistentDataTest, AFailedSaveLeavesTheOldFileWhole) {
    PersistentData& store = Launch();
    store.SaveHasAccepted();
    const std::string before = File();
    engine::log::Capture log;
    {
        // Lasts only to the end of the block, so the same save can succeed further down.
        snout_test::FileSizeLimit full(0);
        store.SaveAnalyticsOff();
    }
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(log.Contains("Consent: could not write"));
    EXPECT_FALSE(store.analyticsOn) << "the choice stays valid in memory";
    EXPECT_FALSE(PersistentData::AnalyticsOn());
    // The field is already false from the failed attempt, yet the call must write again; a save
    // that skipped unchanged values would leave the old choice on disk.
    store.SaveAnalyticsOff();
    EXPECT_EQ(File(), HexFixture("choices-110.hex"));
    for (const auto& e : fs::directory_iterator(_dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The web build copies the storage folder to the browser's database when told a file was replaced.
std::vector<std::string> g_replaced;

TEST_F(PersistentDataTest, EveryCompletedSaveAndKeptCopyIsReportedAndAFailedSaveIsNot) {
    // The list is global, as the callback captures nothing, so it may hold entries from an earlier
    // run of this test.
    g_replaced.clear();
    StorageFile::SetOnFileReplaced([](const std::string& p_path) { g_replaced.push_back(p_path); });
    const std::string path = (_dir / ConsentFile::kFileName).string();
    PersistentData& store = Launch();
    EXPECT_EQ(g_replaced, std::vector<std::string>{path}) << "the first launch's defaults";
    store.SaveHasAccepted();
    // One report for the defaults and one for the acceptance.
    EXPECT_EQ(g_replaced.size(), 2u);
    {
        snout_test::FileSizeLimit full(0);
        store.SaveAnalyticsOff();
    }
    EXPECT_EQ(g_replaced.size(), 2u) << "a failed save replaced nothing";
    WriteFile(path, "damaged");
    g_replaced.clear();
    // The store reference above is no longer valid after this launch.
    Launch();
    ASSERT_EQ(g_replaced.size(), 2u) << "the damaged file kept aside, then the defaults written";
    EXPECT_NE(g_replaced[0].find(".bak-"), std::string::npos);
    EXPECT_EQ(g_replaced[1], path);
    // Taken out so that saves in later tests do not add to the list.
    StorageFile::SetOnFileReplaced(nullptr);
}

TEST_F(PersistentDataTest, SaveOperationsSetTheAdFlagAndTrackingAtOnce) {
    PersistentData& store = Launch();
    EXPECT_EQ(_kits.attribution->calls, (std::vector<std::string>{"stop"}))
        << "nothing tracked before consent";
    _kits.attribution->calls.clear();

    // The steps build on each other: the file goes 111, 101, 100, 110, 111. adFlags is the whole
    // list sent so far, since it is not cleared between steps; an unchanged list, as after
    // SaveAnalyticsOff, means that the step told the ad kit nothing. Tracking depends on the
    // analytics choice and not on the ads one.
    struct Step {
        void (PersistentData::*op)();
        std::vector<bool> adFlags;
        bool tracking;
        const char* file;
    } steps[] = {
        {&PersistentData::SaveHasAccepted, {}, true, "choices-111.hex"},
        {&PersistentData::SaveNonPersonal, {false}, true, "choices-101.hex"},
        {&PersistentData::SaveAnalyticsOff, {false}, false, "choices-100.hex"},
        {&PersistentData::SavePersonal, {false, true}, false, "choices-110.hex"},
        {&PersistentData::SaveAnalyticsOn, {false, true}, true, "choices-111.hex"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.file);
        (store.*s.op)();
        EXPECT_EQ(_kits.ads->consents, s.adFlags);
        EXPECT_EQ(_kits.attribution->Tracking(), s.tracking) << "tracking follows the saved choice at once";
        EXPECT_EQ(File(), HexFixture(s.file));
    }
}

// The first call returns false but still writes both choices, leaving accepted at 0. The second
// has the age confirmed and analytics on, with ads still refused, which gives 101. Each call tells
// the ad kit its choice, hence two false entries.
TEST_F(PersistentDataTest, PlayStoresTheChoicesButAcceptsOnlyWithTheAgeConfirmed) {
    PersistentData& store = Launch();
    store.personalisedAds = false;
    store.analyticsOn = false;
    EXPECT_FALSE(store.StoreChoicesAndAccept()) << "the age switch starts off, and so does consentOn";
    EXPECT_EQ(File(), HexFixture("choices-000.hex"));
    EXPECT_FALSE(_kits.attribution->Tracking());
    store.consentOn = true;
    store.analyticsOn = true;
    EXPECT_TRUE(store.StoreChoicesAndAccept());
    EXPECT_EQ(File(), HexFixture("choices-101.hex"));
    EXPECT_EQ(_kits.ads->consents, (std::vector<bool>{false, false}));
    EXPECT_TRUE(_kits.attribution->Tracking());
}

// The analytics choice being saved decides whether the event goes out, not the one stored before:
// going from on to off sends nothing, going from off to on sends it. The ad kit and attribution
// tracking get the new choices in every case.
TEST_F(PersistentDataTest, SavingTheSettingsSendsTheAdsChoiceOnlyWhenTheNewAnalyticsChoiceAllows) {
    struct Case {
        bool wasAnalytics, ads, analytics;
        std::vector<std::string> events;
        const char* file;
    } cases[] = {
        {true, false, true, {"Player:Chose:NonPersonalised"}, "choices-101.hex"},
        {true, true, true, {"Player:Chose:Personalised"}, "choices-111.hex"},
        {true, true, false, {}, "choices-110.hex"},  // switched off: not even this event
        {false, false, true, {"Player:Chose:NonPersonalised"}, "choices-101.hex"},  // switched on: sent
        {false, true, false, {}, "choices-110.hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PersistentData& store = Launch();
        store.SaveHasAccepted();
        // The folder carries over from case to case, so the earlier analytics choice is set
        // explicitly rather than taken from the file the last case left.
        if (c.wasAnalytics)
            store.SaveAnalyticsOn();
        else
            store.SaveAnalyticsOff();
        // The launch and the saves above may already have reached the kits; clearing leaves only
        // what SaveSettings causes.
        _kits.analytics->records.clear();
        _kits.ads->consents.clear();
        // The switches write the fields; the save button stores them.
        store.personalisedAds = c.ads;
        store.analyticsOn = c.analytics;
        store.SaveSettings();
        EXPECT_EQ(_kits.analytics->Names("design"), c.events);
        EXPECT_EQ(_kits.ads->consents, std::vector<bool>{c.ads});
        EXPECT_EQ(_kits.attribution->Tracking(), c.analytics);
        EXPECT_EQ(File(), HexFixture(c.file));
    }
}

TEST_F(PersistentDataTest, AnalyticsNeedsAStoreAnAnswerAndAYes) {
    EXPECT_FALSE(PersistentData::AnalyticsOn()) << "no store";
    fs::create_directories(_dir);
    WriteFile(_dir / ConsentFile::kFileName, HexFixture("choices-111.hex"));
    Launch();
    EXPECT_TRUE(PersistentData::AnalyticsOn());
    // The file still says 111, so a yes here would mean the answer came from disk or from a
    // leftover value and not from a live store.
    _world.reset();
    EXPECT_FALSE(PersistentData::AnalyticsOn()) << "the store is gone, whatever the file says";
}

}  // namespace
}  // namespace Tarvo
