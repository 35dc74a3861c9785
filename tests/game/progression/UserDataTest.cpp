/*
 * Exercises the player profile: XP and levels, the look kept for each dog, the selected skin and
 * the count of gifts left to win. The fixture gives each test a storage directory of its own, fake
 * kits, the built-in game data and an answered consent store. Rules that need no file run on a
 * local UserData, while tests that read a save back work on Game::User(), the profile that
 * Game::LoadUser() fills. Several tests also check whether the save file exists, which pins down
 * which calls save and which leave saving to their caller.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/core/Events.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/Game.h"
#include "game/progression/UserData.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"
#include "tests/support/ProcessState.h"

using namespace Tarvo;
namespace fs = std::filesystem;

namespace {

// Parsing throws when the file is missing or malformed, and at() throws when the entry is absent,
// so a broken fixture fails in SetUp instead of in some later assertion.
std::string TestKey() {
    std::ifstream in(std::string(SNOUT_TEST_DATA_DIR) + "/profile/crypto.json");
    return nlohmann::json::parse(in).at("m_keyLocal");
}

// Builds a skin outside the catalogue. Just the length of m_stripping counts here: p_stripes
// entries give p_stripes + 1 coats, because index 0 is a coat too, so 2 stripes cycle over 0, 1
// and 2.
SkinSetting Skin(int p_id, const char* p_name, int p_stripes = 0) {
    SkinSetting s;
    s.m_id = p_id;
    s.m_defaultName = p_name;
    s.m_stripping.assign(p_stripes, 0);
    return s;
}

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        _kits.Install();
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's files.
        _dir = fs::path(::testing::TempDir()) /
               ("snout_user_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A save left by an interrupted run would break the tests that expect no file yet.
        fs::remove_all(_dir);
        engine::Device::SetStorageDir(_dir.string());
        Game::SetData(BuiltInGameData());
        CryptoSystem::Instance().SetKeyLocal(TestKey());
        _consent = &fakes::AnsweredConsentStore(true);
    }
    void TearDown() override {
        snout_test::ResetProcessState();
        fs::remove_all(_dir);
    }
    fakes::FakeKits _kits;
    engine::World _world;
    // Not owned here. It points at the store answered in SetUp, so a test can change an answer
    // before it acts.
    PersistentData* _consent = nullptr;

    // What the save file holds now, read back into a fresh profile.
    UserData Saved() {
        // The live profile is set aside and blanked before the load; otherwise values still in
        // memory could pass for saved ones. It is put back by assignment into the same object, so
        // a UserData& that a test already holds stays valid and sees its old contents again.
        UserData keep = Game::User();
        Game::User() = UserData{};
        Game::LoadUser();
        UserData saved = Game::User();
        Game::User() = keep;
        return saved;
    }

    fs::path _dir;
};

// Each row gives a start, a gain and the expected end. XP counts from zero again at each level:
// level 1 takes 5, level 5 takes 20 and level 24 takes 50. At the cap of 25 the surplus is
// dropped, so 40 + 30 at level 24 ends at 25 with 0 XP, not 20.
TEST_F(UserDataTest, AddXPCrossesLevelsWithOneGiftAndOneEventEach) {
    std::vector<std::string> toTwentyFive;
    // An event names the level just left, so the road to 25 ends with "Player Level:24". The row
    // for 764 XP stops one short of the cap, at 49 of 50, and so expects this list without its
    // last entry.
    for (int level = 1; level < 25; ++level) toTwentyFive.push_back("Player Level:" + std::to_string(level));
    struct Case {
        int level, xp, gain;
        // The trailing underscore marks the expected value after the gain.
        int level_, xp_, gifts;
        std::vector<std::string> events;
    } cases[] = {
        {1, 0, 4, 1, 4, 0, {}},
        {1, 0, 5, 2, 0, 1, {"Player Level:1"}},
        {1, 0, 30, 4, 5, 3, {"Player Level:1", "Player Level:2", "Player Level:3"}},  // 5 + 10 + 10 used
        {5, 9, 1, 5, 10, 0, {}},                                                      // level 6 needs 20
        {5, 19, 1, 6, 0, 1, {"Player Level:5"}},
        {1, 0, 764, 24, 49, 23, std::vector<std::string>(toTwentyFive.begin(), toTwentyFive.end() - 1)},
        {1, 0, 765, 25, 0, 24, toTwentyFive},  // the whole road to the cap
        {24, 40, 30, 25, 0, 1, {"Player Level:24"}},
        {25, 0, 100, 25, 0, 0, {}},
        {25, 0, 1, 25, 0, 0, {}},
        {3, 2, 0, 3, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " xp " + std::to_string(c.xp) + " +" +
                     std::to_string(c.gain));
        // The fake kit outlives the loop, so without this a row would also see the events of the
        // rows before it.
        _kits.analytics->records.clear();
        UserData u;
        u.m_level = c.level;
        u.m_xp = c.xp;
        // Starting from 2 shows that gifts are added to the stack and that the stack is not
        // overwritten.
        u.m_giftStack = 2;
        u.AddXP(c.gain);
        EXPECT_EQ(u.m_level, c.level_);
        EXPECT_EQ(u.m_xp, c.xp_);
        EXPECT_EQ(u.m_giftStack, 2 + c.gifts);
        EXPECT_EQ(_kits.analytics->Names("design"), c.events);
    }
    // AddXP leaves saving to its callers.
    EXPECT_FALSE(fs::exists(Game::UserPath()));
}

// The same 30 XP as in the table above must still lead to level 4. Refusing analytics drops the
// reports and leaves progress alone.
TEST_F(UserDataTest, AddXPStillLevelsUpWhenAnalyticsIsRefused) {
    _consent->analyticsOn = false;
    UserData u;
    u.AddXP(30);
    EXPECT_EQ(u.m_level, 4);
    EXPECT_TRUE(_kits.analytics->records.empty());
}

TEST_F(UserDataTest, CycleStrippingRunsThroughEveryCoatAndBack) {
    struct Case {
        int stripes;
        int start;
        std::vector<int> seen;
    } cases[] = {
        {2, 0, {1, 2, 0, 1}}, {0, 0, {0, 0}}, {3, 0, {1, 2, 3, 0}},
        {1, 7, {0, 1}},   // an index past the coats read from a file comes back into range
        {2, -4, {0, 1}},  // as does a negative one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stripes) + " stripes from " + std::to_string(c.start));
        UserData u;
        const SkinSetting skin = Skin(4, "Ginger", c.stripes);
        // The record is planted by hand to choose the start index. CycleStripping has to find it
        // by skin id 4; the size check below fails if it adds a second one.
        u.m_customs.push_back({4, "Ginger", c.start, 0, 0});
        std::vector<int> seen;
        for (size_t i = 0; i < c.seen.size(); ++i) {
            u.CycleStripping(skin);
            // Reading back after each step checks that the new index was stored in the record and
            // that both methods agree on its range.
            seen.push_back(u.StrippingSelected(skin));
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(u.m_customs.size(), 1u);
    }
    EXPECT_FALSE(fs::exists(Game::UserPath()));
}

// Even a plain getter may append a record to m_customs. Five reads over two skins leave two
// records, in the order the skins were first asked for and with the catalogue name filled in.
TEST_F(UserDataTest, PerSkinRecordsAreMadeOnceOnFirstUseWithoutSaving) {
    UserData u;
    const SkinSetting pip = Skin(2, "Pip");
    const SkinSetting bruno = Skin(3, "Bruno");
    EXPECT_EQ(u.Name(pip), "Pip");
    EXPECT_EQ(u.Name(pip), "Pip");
    EXPECT_EQ(u.HatSelected(bruno), 0);
    EXPECT_EQ(u.GlassesSelected(pip), 0);
    EXPECT_EQ(u.StrippingSelected(bruno), 0);
    ASSERT_EQ(u.m_customs.size(), 2u);
    EXPECT_EQ(u.m_customs[0], (SkinCustom{2, "Pip", 0, 0, 0}));
    EXPECT_EQ(u.m_customs[1], (SkinCustom{3, "Bruno", 0, 0, 0}));
    EXPECT_FALSE(fs::exists(Game::UserPath()));

    // A record's lookup is by skin id: the first match wins, the rest are never touched.
    u.m_customs.push_back({2, "Duplicate", 1, 1, 1});
    EXPECT_EQ(u.Name(pip), "Pip");
    EXPECT_EQ(u.HatSelected(pip), 0);
}

TEST_F(UserDataTest, NamesAreStoredAsGivenAndAnEmptyOneReadsAsTheDefault) {
    const SkinSetting pip = Skin(2, "Pip");
    struct Case {
        bool seenBefore;
        std::string name;
        std::string stored;
        std::string read;
    } cases[] = {
        {false, "Rocket", "Rocket", "Rocket"},  // a record made here takes the name directly
        {true, "Rocket", "Rocket", "Rocket"},
        {true, "", "", "Pip"},
        {false, "", "", "Pip"},
        {true, "  Two  words ", "  Two  words ", "  Two  words "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.name + "'");
        // With the directory gone, a file found later in this round must come from this round's
        // SetName.
        fs::remove_all(_dir);
        // This has to be the game's own profile and not a local one, because Saved() reads back
        // the file that belongs to it.
        UserData& u = Game::User();
        u = UserData{};
        // Reading the name creates the record, so SetName then overwrites an existing one. Without
        // this read, SetName has to create it.
        if (c.seenBefore) (void)u.Name(pip);
        u.SetName(pip, c.name);
        ASSERT_EQ(u.m_customs.size(), 1u);
        // SetName saves at once: the file already holds the name as given.
        UserData saved = Saved();
        ASSERT_EQ(saved.m_customs.size(), 1u);
        EXPECT_EQ(saved.m_customs[0].m_name, c.stored);
        EXPECT_EQ(u.Name(pip), c.read);
    }
}

// SkinSelected also repairs the field: an id the catalogue lacks, such as 999 or 6, resolves to
// skin 1, and 1 is written back to m_skinSelected.
TEST_F(UserDataTest, SkinSelectedFallsBackToTheStarterSkin) {
    struct Case {
        int selected;
        int resolved;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {101, 101}, {999, 1}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        UserData u;
        u.m_skinSelected = c.selected;
        const SkinSetting* skin = u.SkinSelected();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->m_id, c.resolved);
        EXPECT_EQ(u.m_skinSelected, c.resolved);
    }

    // Only a catalogue without the starter skin, which the data must never be, gives none.
    GameData noStarter = BuiltInGameData();
    std::erase_if(noStarter.m_skins, [](const SkinSetting& s) { return s.m_id == 1; });
    Game::SetData(noStarter);
    UserData u;
    u.m_skinSelected = 999;
    EXPECT_EQ(u.SkinSelected(), nullptr);
    // The fallback id is stored even though looking it up finds nothing, so callers can meet a
    // null skin beside a selected id of 1.
    EXPECT_EQ(u.m_skinSelected, 1);
}

// Notes, at the moment the event arrives, whether the save file exists yet. That is how the order
// of publishing and saving becomes visible.
struct CustomizeWatcher final {
    std::vector<int> ids;
    std::vector<bool> fileExisted;
    void HandleEvent(const CustomizeEvent& p_event) {
        ids.push_back(p_event.m_id);
        fileExisted.push_back(fs::exists(Game::UserPath()));
    }
};

TEST_F(UserDataTest, SelectingAHatOrGlassesPublishesThenSaves) {
    const SkinSetting ginger = Skin(4, "Ginger", 3);
    struct Case {
        bool hat;
        int id;
    } cases[] = {{true, 2}, {false, 3}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hat ? "hat" : "glasses");
        // The file's absence during the event proves something only if no earlier round has left
        // one behind.
        fs::remove_all(_dir);
        auto watcher = std::make_shared<CustomizeWatcher>();
        NotificationSystem::Subscribe(watcher);
        UserData& u = Game::User();
        u = UserData{};
        if (c.hat)
            u.SelectHat(ginger, c.id);
        else
            u.SelectGlasses(ginger, c.id);
        // The event carries the skin's id, 4, and not the id of the hat or glasses.
        EXPECT_EQ(watcher->ids, std::vector<int>{4});
        EXPECT_EQ(watcher->fileExisted, std::vector<bool>{false});  // the event comes before the save
        EXPECT_EQ(c.hat ? u.HatSelected(ginger) : u.GlassesSelected(ginger), c.id);
        UserData saved = Saved();
        ASSERT_EQ(saved.m_customs.size(), 1u);
        EXPECT_EQ(c.hat ? saved.m_customs[0].m_hatId : saved.m_customs[0].m_glassId, c.id);
    }
}

// What a gift could still draw: dogs a video unlocks, and ids the catalogue no longer has, are
// never drawn, so owning them must not hide a gift dog that can be (at the level cap the found
// presents are the only way left to the last gift dogs).
TEST_F(UserDataTest, RewardAvailableCountsWhatAGiftCouldStillDraw) {
    const GameData& data = Game::Data();
    int giftSkins = 0;
    for (const SkinSetting& s : data.m_skins) giftSkins += s.m_unlockMode == UnlockMode::Gift;
    // A new profile owns two gift dogs and one row wins a third, so the catalogue needs at least
    // three.
    ASSERT_GT(giftSkins, 2);
    ASSERT_FALSE(data.m_hats.empty());
    ASSERT_NE(data.FindSkin(4), nullptr);
    ASSERT_EQ(data.FindSkin(4)->m_unlockMode, UnlockMode::WatchAd);
    ASSERT_NE(data.FindSkin(2), nullptr);
    ASSERT_EQ(data.FindSkin(2)->m_unlockMode, UnlockMode::Gift);
    // Taken from the catalogue so that new items don't break the rows. With 5 gift skins, 3 hats
    // and 3 glasses it is 11, and a new profile has 9 left.
    const int total = giftSkins + static_cast<int>(data.m_hats.size() + data.m_glasses.size());
    struct Case {
        const char* what;
        std::vector<int> extraSkins, hats, glasses;
        int left;
    } cases[] = {
        {"a new profile owns two gift dogs", {}, {}, {}, total - 2},
        {"owned cosmetics", {}, {1, 2}, {1}, total - 5},
        {"a dog unlocked by a video is not drawn", {4}, {}, {}, total - 2},
        {"a gift dog won", {2}, {}, {}, total - 3},
        {"an id the catalogue no longer has", {999}, {999}, {999}, total - 2},
        {"an id owned twice counts once", {2, 2}, {1, 1}, {}, total - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData u;
        // Added to the skins a new profile starts with, which is why the rows begin at total - 2.
        // In the row with doubles, skin 2 and hat 1 take off one each: total - 4.
        u.m_skins.insert(u.m_skins.end(), c.extraSkins.begin(), c.extraSkins.end());
        u.m_hats = c.hats;
        u.m_glasses = c.glasses;
        EXPECT_EQ(u.RewardAvailable(), c.left);
    }
    // Everything drawable owned, with every video dog too: nothing left, whatever else is owned.
    UserData all;
    for (const SkinSetting& s : data.m_skins) all.m_skins.push_back(s.m_id);
    for (const CosmeticSetting& h : data.m_hats) all.m_hats.push_back(h.m_id);
    for (const CosmeticSetting& g : data.m_glasses) all.m_glasses.push_back(g.m_id);
    EXPECT_EQ(all.RewardAvailable(), 0);
}

}  // namespace
