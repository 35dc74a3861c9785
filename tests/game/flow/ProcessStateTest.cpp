// The game's process reset: every piece it covers, set through the game's own calls, is back as a
// fresh process has it afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RandomStream.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/Player.h"
#include "game/flow/ProcessState.h"
#include "game/hud/SaveNotice.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/platform/Kits.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/Popup.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {

// Show() gives each of the three static fields a value that Fresh() refuses, and Fresh() wants all
// three back, so a reset that forgets just one of them still fails.
struct SaveNoticeTestAccess {
    static void Show() {
        SaveNotice::s_shown = true;
        SaveNotice::s_remaining = 3.0f;
        SaveNotice::s_countedFrame = 12;
    }
    static bool Fresh() {
        return !SaveNotice::s_shown && SaveNotice::s_remaining == 0.0f &&
               SaveNotice::s_countedFrame == ~uint64_t{0};
    }
};

namespace {

namespace fs = std::filesystem;

// A folder no file can be written under: its parent is a regular file.
const char* kUnwritable = "/dev/null/snout";

// A skin the new profile does not own, given to it by the reward system under a live root.
void GrantASkin() {
    // The world lives until the function returns, so the root is gone by then, while the "grants"
    // check reads RewardSystem::Grants() afterwards with no root alive.
    engine::World world;
    engine::GameObject::Create("Game").AddComponent<Game>();
    // A default UserData stands for what a new profile owns; the loop below grants the first skin
    // missing from it and stops, as one grant is enough. Were every skin owned already, nothing
    // would be granted and the test's ASSERT_FALSE would stop on "grants".
    const UserData fresh;
    for (const SkinSetting& skin : Game::Data().m_skins) {
        if (std::find(fresh.m_skins.begin(), fresh.m_skins.end(), skin.m_id) != fresh.m_skins.end()) continue;
        RewardSystem::AddSkin(&skin, "test");
        return;
    }
}

// A consent store that cannot write its file.
void FailAConsentSave() {
    // The device's folder is shared by the whole process, so it is put back by hand for the
    // setters that run after this one. The inner scope ends the world before that, while the
    // folder is still unwritable.
    const std::string dir = engine::Device::StorageDir();
    engine::Device::SetStorageDir(kUnwritable);
    {
        engine::World world;
        engine::GameObject::Create("Consent").AddComponent<PersistentData>().Save();
    }
    engine::Device::SetStorageDir(dir);
}

// Needs no world, since the save is a static call. Its result is ignored here: the failure is read
// back through SaveProblem() and SaveFailures().
void FailAProfileSave() {
    const std::string dir = engine::Device::StorageDir();
    engine::Device::SetStorageDir(kUnwritable);
    Game::SaveUser();
    engine::Device::SetStorageDir(dir);
}

// Written by the test's bus hook and read by the "bus result hook" check, which clears it before
// each call.
bool g_hookCalled = false;

// One row of the test's table. After set, fresh must return false, and after a reset, true. The
// test calls fresh three times per row, so a check must not itself use up or alter the state it
// looks at.
struct Piece {
    const char* name;
    std::function<void()> set;  // through the game's own calls where it has them
    std::function<bool()> fresh;
};

class GameProcessStateTest : public ::testing::Test {
protected:
    // The reset comes first, so it cannot undo the folder and language chosen after it. The
    // process id in the folder's name keeps test processes running side by side apart, and
    // remove_all clears what an earlier process with the same id may have left.
    void SetUp() override {
        snout_test::ResetProcessState();
        _dir = fs::temp_directory_path() / ("snout-process-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        engine::Device::SetStorageDir(_dir.string());
        engine::Device::SetLanguage("en");  // so a fresh language manager starts in English
    }
    void TearDown() override {
        snout_test::ResetProcessState();
        fs::remove_all(_dir);
    }

    // The setters run in the order of this list, all of them before any check, so a setter must
    // not undo the work of one above it.
    std::vector<Piece> Pieces() const {
        // The grant first: the root it needs loads a new profile over the one set below.
        return {
            {"grants", GrantASkin, [] { return RewardSystem::Grants().empty(); }},
            {"profile", [] { Game::User().m_level = 9; }, [] { return Game::User() == UserData{}; }},
            {"configuration record", [] { Game::SetData(GameData{}); },
             [] { return !Game::Data().m_levels.empty(); }},
            {"save problem and failures", FailAProfileSave,
             [] { return Game::SaveProblem().empty() && Game::SaveFailures() == 0; }},
            {"forced start", [] { Game::m_forceStartGame = true; }, [] { return !Game::m_forceStartGame; }},
            {"profile key", [] { CryptoSystem::Instance().SetKeyLocal("short"); },
             [] { return CryptoSystem::Instance().HasValidKey(); }},
            {"kits", [] { Kits::SetAnalytics(std::make_unique<fakes::FakeAnalyticsKit>()); },
             [] { return dynamic_cast<LocalAnalyticsKit*>(&Kits::Analytics()) != nullptr; }},
            {"consent save failures", FailAConsentSave, [] { return PersistentData::SaveFailures() == 0; }},
            {"language and its folder",
             [] {
                 LanguageManager::SetAssetDir("/nonexistent");
                 LanguageManager::SetLanguage(SystemLanguage::Japanese);
             },
             [] {
                 // Both halves are needed: the language alone could return to English while the
                 // folder still pointed at /nonexistent, and then looking up the pause text would
                 // not give "Paused".
                 return LanguageManager::CurrentLanguage() == SystemLanguage::English &&
                        LanguageManager::GetStringForKey(keys::kHudPaused) == "Paused";
             }},
            {"sound databases", [] { AudioDB::SetDatabases({}); },
             [] { return !AudioDB::Databases().empty(); }},
            {"audio random stream", [] { AudioRandom().Next(); },
             [] {
                 // Draws from a copy, so that the check leaves the real stream where it was.
                 // Drawing from the stream itself would advance it in the first round of checks.
                 // The stream counts as fresh when its next number is the first one the seed
                 // gives.
                 engine::RandomStream copy = AudioRandom();
                 return copy.Next() == engine::RandomStream(kAudioRandomSeed).Next();
             }},
            {"blurring popups", [] { Popup::count = 2; }, [] { return Popup::count == 0; }},
            {"save notice", SaveNoticeTestAccess::Show, SaveNoticeTestAccess::Fresh},
            {"dogs in play", [] { Player::AllActivePlayers.emplace_back(); },
             [] { return Player::AllActivePlayers.empty(); }},
            {"bus result hook",
             [] {
                 NotificationSystem::HandlerResultProcessing = [](void*, const std::any&) {
                     g_hookCalled = true;
                 };
             },
             [] {
                 // The round of checks before the reset leaves the flag true, so without this line
                 // the check after the reset would fail even with the hook restored. The fresh
                 // hook has to accept a null pointer and an empty any.
                 g_hookCalled = false;
                 NotificationSystem::HandlerResultProcessing(nullptr, std::any{});
                 return !g_hookCalled;
             }},
        };
    }

    fs::path _dir;
};

TEST_F(GameProcessStateTest, EveryPieceSetIsFreshAgainAfterTheReset) {
    const std::vector<Piece> pieces = Pieces();
    for (const Piece& p : pieces)
        EXPECT_TRUE(p.fresh()) << p.name << " is not fresh after the fixture's reset";
    // Everything is set before the single reset, so that one call has to restore all the pieces
    // together. The loop after it also catches a setter whose effect a later setter wiped out.
    for (const Piece& p : pieces) p.set();
    for (const Piece& p : pieces)
        ASSERT_FALSE(p.fresh()) << p.name
                                << ": setting it changed nothing, so the check below proves nothing";
    ResetGameProcessState();
    for (const Piece& p : pieces) EXPECT_TRUE(p.fresh()) << p.name << " is left as the test set it";
}

// What the process held is what the next root takes, in place, and what it hands back: a reference
// taken before the root stays good through it and after it.
TEST_F(GameProcessStateTest, TheRootTakesTheStateInPlaceAndHandsItBack) {
    // Declared before the world, so the fakes are destroyed after the world and its root.
    fakes::FakeKits kits;
    UserData& before = Game::User();
    // Fresh data has levels and GameData{} has none, so an empty list under the root shows that it
    // kept this data and did not load its own.
    Game::SetData(GameData{});
    {
        engine::World world;
        Game& root = engine::GameObject::Create("Game").AddComponent<Game>();
        ASSERT_EQ(Game::Instance(), &root);
        EXPECT_EQ(&Game::User(), &before);
        EXPECT_TRUE(Game::Data().m_levels.empty()) << "the data set before the root is the root's";
        // The level goes 4, 1, 5: 4 is a change for the reset to undo, 1 is the fresh value, and
        // 5, set after the reset, can only be seen at the end if the root's last state was handed
        // back.
        Game::User().m_level = 4;
        ResetGameProcessState();
        EXPECT_EQ(&Game::User(), &before) << "a reset under a live root resets the root's state";
        EXPECT_EQ(Game::User().m_level, 1);
        Game::User().m_level = 5;
    }
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_EQ(&Game::User(), &before);
    EXPECT_EQ(before.m_level, 5) << "what the root held outlives it";
}

}  // namespace
}  // namespace Tarvo
