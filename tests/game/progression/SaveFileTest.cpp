#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/Game.h"
#include "game/progression/ProfileFile.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/progression/ProfileFixtures.h"

using namespace Tarvo;
namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

const std::string& kDataDir = profile_fixtures::kProfileDataDir;
using profile_fixtures::ReadFile;
using profile_fixtures::TestKey;

void WriteFile(const std::string& p_path, const std::string& p_text) {
    std::ofstream(p_path, std::ios::binary) << p_text;
}

// The profile behind tests/data/profile/known.json and known.dat: every field off its default,
// a name with non-ASCII and astral (surrogate pair) characters, and a name never set.
UserData KnownProfile() {
    UserData u;
    u.m_skins = {1, 101, 3};
    u.m_hats = {2};
    u.m_glasses = {};
    u.m_musicMute = true;
    u.m_skinSelected = 3;
    u.m_currency = 120;
    u.m_coefDifficulty = 0.25f;
    u.m_gameCount = 7;
    u.m_customs = {{3, "Br\xC3\xBCn\xC3\xB6 \xF0\x9F\x90\x95", 2, 2, 0}, {1, "", 0, 0, 1}};
    u.m_rewardCounter = 4;
    u.m_xp = 3;
    u.m_level = 5;
    u.m_giftStack = 1;
    u.m_giftFound = true;
    u.m_victoryCount = 2;
    u.m_newCosmetic = true;
    u.m_gameWithoutGift = 3;
    u.m_giftFoundCount = 1;
    u.m_askLike = 6;
    u.m_review = true;
    u.m_lastSession = 1700000000;
    u.m_consecutivePlay = 2;
    u.m_reducedMotion = true;
    return u;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("snout_save_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        engine::Device::SetStorageDir(_dir.string());
        Game::SetData(BuiltInGameData());
        CryptoSystem::Instance().SetKeyLocal(TestKey());
        Game::User() = UserData{};
    }
    void TearDown() override {
        ProfileFile::SetFileOps({});
        CryptoSystem::Instance().ConfigureFromSetting(Game::AssetDir() + "/Settings/crypto.json");
        Game::User() = UserData{};
        fs::remove_all(_dir);
    }

    std::string Path() const { return Game::UserPath(); }
    // The file content the game would write for this JSON text (any text, valid or not).
    std::string Encipher(const std::string& p_json) const {
        CodecResult r = CryptoSystem::Instance().Encryption(p_json);
        EXPECT_TRUE(r.Ok()) << r.error;
        return r.value;
    }
    std::string EncipherBytes(const std::string& p_plain) const {
        return CryptoSystem::Base64Encode(CryptoSystem::Instance().EncryptionBytes(p_plain).value);
    }

    fs::path _dir;
};

TEST_F(SaveFileTest, NewProfileSavedAndLoadedComparesEqual) {
    ASSERT_TRUE(Game::SaveUser());
    EXPECT_FALSE(fs::exists(Path() + ".tmp"));
    // One line of Base64 and nothing else.
    const std::string text = ReadFile(Path());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    Game::User().m_level = 9;
    Game::User().m_skins.clear();
    Game::User().m_askLike = 0;
    engine::log::Capture log;
    Game::LoadUser();
    const UserData& u = Game::User();
    EXPECT_TRUE(u == UserData{});
    EXPECT_EQ(u.m_skins, (std::vector<int>{1, 101}));
    EXPECT_EQ(u.m_askLike, 3);
    EXPECT_EQ(u.m_level, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, KnownProfileWritesTheBytesTheCommandLineToolsMake) {
    // tests/data/profile/known.dat was produced independently of the game, from known.json:
    //   KEY=$(printf '%s' "$(jq -r .m_keyLocal crypto.json)" | od -An -tx1 | tr -d ' \n')
    //   printf '%s' "$(cat known.json)" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-ecb -K "$KEY" |
    //   base64 -w0 > known.dat
    EXPECT_EQ(ProfileFile::ToJson(KnownProfile()), ReadFile(kDataDir + "/known.json"));
    Game::User() = KnownProfile();
    ASSERT_TRUE(Game::SaveUser());
    EXPECT_EQ(ReadFile(Path()), ReadFile(kDataDir + "/known.dat"));

    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == KnownProfile());
}

// A file saved before the reduced-motion setting existed still loads whole, the new field at its
// default; known-before-motion.dat is the same profile as known.dat written by that version.
TEST_F(SaveFileTest, AFileFromBeforeTheMotionSettingLoadsWithItsDefault) {
    WriteFile(Path(), ReadFile(kDataDir + "/known-before-motion.dat"));
    engine::log::Capture capture;
    Game::LoadUser();
    UserData expected = KnownProfile();
    expected.m_reducedMotion = false;
    EXPECT_TRUE(Game::User() == expected);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

// How a case's file content is made.
enum class Make {
    None,     // no file at all
    Raw,      // the text as the file's content
    Json,     // the text enciphered as the game does
    Plain,    // the bytes enciphered as they are (no UTF-16 step)
    OtherKey  // the text enciphered with a key that is not the game's
};

TEST_F(SaveFileTest, LoadReadsOverANewProfileAndSurvivesEveryKindOfDamage) {
    const std::string known = ReadFile(kDataDir + "/known.dat");
    struct Case {
        const char* what;
        Make make;
        std::string input;
        const char* log;                          // fragment of the one log line, or null for silence
        bool damaged;                             // unreadable: kept as user.dat.bak
        std::function<void(UserData&)> expected;  // applied to a new profile
    } cases[] = {
        {"no file", Make::None, "", nullptr, false, nullptr},
        {"empty file", Make::Raw, "", nullptr, false, nullptr},
        {"missing keys keep defaults", Make::Json, R"({"m_level":7})", nullptr, false,
         [](UserData& u) { u.m_level = 7; }},
        {"unknown keys are ignored", Make::Json, R"({"m_colour":"red","m_xp":2,"m_extra":[1,{"a":null}]})",
         nullptr, false, [](UserData& u) { u.m_xp = 2; }},
        {"lists are replaced whole", Make::Json, R"({"m_skins":[5],"m_customs":[{"m_skinId":2}]})", nullptr,
         false,
         [](UserData& u) {
             u.m_skins = {5};
             u.m_customs = {{2, "", 0, 0, 0}};
         }},
        {"an empty list stays empty", Make::Json, R"({"m_skins":[]})", nullptr, false,
         [](UserData& u) { u.m_skins.clear(); }},
        {"a whole number is a float", Make::Json, R"({"m_coefDifficulty":1})", nullptr, false,
         [](UserData& u) { u.m_coefDifficulty = 1.0f; }},
        {"nothing is mended after loading", Make::Json, R"({"m_skinSelected":0,"m_level":99})", nullptr,
         false, [](UserData& u) { u.m_level = 99; }},
        {"text for an integer", Make::Json, R"({"m_level":"x","m_xp":4})", "m_level is not an integer", false,
         [](UserData& u) { u.m_xp = 4; }},
        {"fraction for an integer", Make::Json, R"({"m_level":2.5})", "m_level is not an integer", false,
         nullptr},
        {"integer too large", Make::Json, R"({"m_currency":3000000000})", "m_currency is out of range", false,
         nullptr},
        {"number for a flag", Make::Json, R"({"m_musicMute":1,"m_sfxMute":true})",
         "m_musicMute is not true or false", false, [](UserData& u) { u.m_sfxMute = true; }},
        {"text for a float", Make::Json, R"({"m_coefDifficulty":"high"})", "m_coefDifficulty is not a number",
         false, nullptr},
        {"float too large", Make::Json, R"({"m_coefDifficulty":1e300})", "m_coefDifficulty is out of range",
         false, nullptr},
        {"null for a list", Make::Json, R"({"m_hats":null})", "m_hats is not a list", false, nullptr},
        {"bad list element", Make::Json, R"({"m_skins":[1,"2"]})", "m_skins [1] is not an integer", false,
         nullptr},
        {"bad custom field", Make::Json, R"({"m_customs":[{"m_skinId":2},{"m_skinId":3,"m_hatId":true}]})",
         "m_customs [1].m_hatId is not an integer", false, nullptr},
        {"custom not an object", Make::Json, R"({"m_customs":[3]})", "m_customs [0] is not an object", false,
         nullptr},
        {"not Base64", Make::Raw, "this is not a save file", "not Base64", true, nullptr},
        {"Base64 with a bad character", Make::Raw, "QUJD$EFG", "not Base64", true, nullptr},
        {"a trailing line break", Make::Raw, known + "\n", "not Base64", true, nullptr},
        {"truncated file", Make::Raw, known.substr(0, 40), "not a whole number of blocks", true, nullptr},
        {"bad padding", Make::Raw, CryptoSystem::Base64Encode(std::string(32, '\0')),
         "bad padding or wrong key", true, nullptr},
        {"wrong key", Make::OtherKey, R"({"m_level":7})", "bad padding or wrong key", true, nullptr},
        {"odd UTF-16 byte count", Make::Plain, "{\0}\0x"s, "odd UTF-16 byte count", true, nullptr},
        {"lone surrogate", Make::Plain, "{\0\x00\xD8}\0"s, "lone high surrogate", true, nullptr},
        {"malformed JSON", Make::Json, R"({"m_level":)", "malformed JSON", true, nullptr},
        {"JSON that is not an object", Make::Json, "[1,2]", "not an object", true, nullptr},
        {"nothing after deciphering", Make::Plain, "", "malformed JSON", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Path());
        fs::remove(Path() + ".bak");
        std::string content;
        switch (c.make) {
            case Make::None:
                break;
            case Make::Raw:
                content = c.input;
                break;
            case Make::Json:
                content = Encipher(c.input);
                break;
            case Make::Plain:
                content = EncipherBytes(c.input);
                break;
            case Make::OtherKey:
                content = CryptoSystem("another key of exactly 32 bytes.").Encryption(c.input).value;
        }
        if (c.make != Make::None) WriteFile(Path(), content);

        Game::User() = UserData{};
        engine::log::Capture log;
        Game::LoadUser();

        UserData expected;
        if (c.expected) c.expected(expected);
        EXPECT_TRUE(Game::User() == expected);
        if (c.log) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].rfind("Save: ", 0), 0u) << log.Lines()[0];
            EXPECT_NE(log.Lines()[0].find(c.log), std::string::npos) << log.Lines()[0];
        } else {
            EXPECT_EQ(log.Lines().size(), 0u);
        }
        EXPECT_EQ(fs::exists(Path() + ".bak"), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(ReadFile(Path() + ".bak"), content);
            EXPECT_NE(log.Lines()[0].find("kept it as"), std::string::npos);
        }
        // Loading never changes the file itself.
        if (c.make != Make::None) {
            EXPECT_EQ(ReadFile(Path()), content);
        }
    }
}

TEST_F(SaveFileTest, TheFirstSaveAfterDamageKeepsTheDamagedCopy) {
    WriteFile(Path(), "damaged!");
    Game::LoadUser();
    Game::User().m_level = 3;
    ASSERT_TRUE(Game::SaveUser());
    EXPECT_EQ(ReadFile(Path() + ".bak"), "damaged!");
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_level, 3);
}

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileReadable) {
    struct Case {
        const char* what;
        ProfileFile::FileOps ops;
        const char* reason;
    } cases[] = {
        {"interrupted between write and rename",
         {nullptr,
          [](const std::string&, const std::string&, std::string& p_error) {
              p_error = "power lost";
              return false;
          }},
         "power lost"},
        {"disk full half-way through the write",
         {[](const std::string& p_path, std::string_view p_content, std::string& p_error) {
              WriteFile(p_path, std::string(p_content.substr(0, p_content.size() / 2)));
              p_error = "No space left on device";
              return false;
          },
          nullptr},
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::User() = UserData{};
        Game::User().m_level = 2;
        ASSERT_TRUE(Game::SaveUser());
        const std::string before = ReadFile(Path());

        ProfileFile::SetFileOps(c.ops);
        Game::User().m_level = 9;
        engine::log::Capture log;
        EXPECT_FALSE(Game::SaveUser());
        ProfileFile::SetFileOps({});

        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Save: could not write " + Path() + ": " + c.reason);
        EXPECT_EQ(ReadFile(Path()), before);
        EXPECT_FALSE(fs::exists(Path() + ".tmp"));
        Game::User() = UserData{};
        Game::LoadUser();
        EXPECT_EQ(Game::User().m_level, 2);
    }
}

TEST_F(SaveFileTest, SaveCreatesAMissingFolderAndFailsWhereNoneCanBeMade) {
    engine::Device::SetStorageDir((_dir / "a" / "b").string());
    EXPECT_TRUE(Game::SaveUser());
    EXPECT_TRUE(fs::exists(Path()));

    // A regular file where the folder should be: no folder can be made there, even by root.
    WriteFile((_dir / "blocker").string(), "x");
    engine::Device::SetStorageDir((_dir / "blocker" / "sub").string());
    engine::log::Capture log;
    EXPECT_FALSE(Game::SaveUser());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Save: could not write " + Path() + ": ", 0), 0u) << log.Lines()[0];
}

TEST_F(SaveFileTest, AKeyOfTheWrongLengthNeitherSavesNorReads) {
    Game::User().m_level = 4;
    ASSERT_TRUE(Game::SaveUser());
    const std::string before = ReadFile(Path());

    engine::log::Capture log;
    CryptoSystem::Instance().SetKeyLocal(TestKey().substr(0, 31));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "Save: profile key must be 32 bytes in UTF-8, got 31; the profile will not be saved");

    Game::User().m_level = 8;
    EXPECT_FALSE(Game::SaveUser());
    Game::User().m_skinSelected = 2;
    EXPECT_FALSE(Game::SaveUser());
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_FALSE(fs::exists(Path() + ".tmp"));

    // Unreadable for now is not damaged: the profile stays new and no copy is taken.
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == UserData{});
    EXPECT_FALSE(fs::exists(Path() + ".bak"));
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(TestKey().substr(0, 31)), std::string::npos);

    CryptoSystem::Instance().SetKeyLocal(TestKey());
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_level, 4);
}

TEST_F(SaveFileTest, ResetUserReplacesTheProfileAndSavesIt) {
    Game::User() = KnownProfile();
    ASSERT_TRUE(Game::SaveUser());
    Game::ResetUser();
    EXPECT_TRUE(Game::User() == UserData{});
    Game::User().m_level = 6;
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == UserData{});
}

class GameRootTest : public SaveFileTest {
protected:
    void SetUp() override { SaveFileTest::SetUp(); }
    fakes::FakeKits _kits;
    engine::World _world;
};

TEST_F(GameRootTest, CreationStartsTheKitsAndLoadsTheProfile) {
    Game::User().m_level = 7;
    ASSERT_TRUE(Game::SaveUser());
    Game::User().m_level = 12;  // what is in memory before creation is replaced

    engine::log::Capture log;
    engine::GameObject& root = engine::GameObject::Create("Game");
    Game& game = root.AddComponent<Game>();
    EXPECT_EQ(Game::Instance(), &game);
    EXPECT_TRUE(root.Persistent());
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_TRUE(_kits.social->IsInitialized());
    EXPECT_EQ(_kits.social->activations, 1);
    EXPECT_TRUE(_kits.analytics->Initialized());
    EXPECT_EQ(Game::User().m_level, 7);

    // A second root gives way to the first and touches nothing.
    Game::User().m_level = 13;
    engine::GameObject& second = engine::GameObject::Create("Game");
    second.AddComponent<Game>();
    EXPECT_EQ(Game::Instance(), &game);
    EXPECT_TRUE(second.DestroyRequested());
    EXPECT_EQ(Game::User().m_level, 13);
    EXPECT_EQ(_kits.social->activations, 1);

    // Only a resume reports the activation again; nothing is saved on pause.
    fs::remove(Path());
    _world.SetPaused(true);
    EXPECT_EQ(_kits.social->activations, 1);
    _world.SetPaused(false);
    EXPECT_EQ(_kits.social->activations, 2);
    EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
