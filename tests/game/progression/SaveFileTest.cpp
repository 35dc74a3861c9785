#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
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
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProcessState.h"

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
        snout_test::ResetProcessState();
        _dir = fs::path(::testing::TempDir()) /
               ("snout_save_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        engine::Device::SetStorageDir(_dir.string());
        Game::SetData(BuiltInGameData());
        CryptoSystem::Instance().SetKeyLocal(TestKey());
    }
    void TearDown() override {
        snout_test::ResetProcessState();
        fs::remove_all(_dir);
    }

    std::string Path() const { return Game::UserPath(); }
    // Temporary files of a save left in the folder.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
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
    EXPECT_TRUE(TempFiles().empty());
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

// Floats are written in the shortest form that reads back to the same single-precision value, as
// other writers of this format do. inexact.dat was made from inexact.json with the tools above; its
// m_coefDifficulty, 0.7, has no exact binary form (the float is 0.699999988...).
TEST_F(SaveFileTest, FloatsAreWrittenInTheirShortestForm) {
    UserData inexact = KnownProfile();
    inexact.m_coefDifficulty = 0.7f;
    EXPECT_EQ(ProfileFile::ToJson(inexact), ReadFile(kDataDir + "/inexact.json"));
    Game::User() = inexact;
    ASSERT_TRUE(Game::SaveUser());
    EXPECT_EQ(ReadFile(Path()), ReadFile(kDataDir + "/inexact.dat"));
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == inexact);

    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.2f, "0.2"},
                 {0.1f, "0.1"},
                 {0.3f, "0.3"},
                 {1.0f, "1.0"},
                 {0.0f, "0.0"},
                 {0.25f, "0.25"},
                 {1e-7f, "1e-07"},
                 {0.123456789f, "0.12345679"},
                 {16777217.0f, "16777216.0"},
                 {3.4028235e38f, "3.4028235e+38"},
                 {-0.5f, "-0.5"}};
    for (const Case& c : cases) {
        UserData u;
        u.m_coefDifficulty = c.value;
        const std::string json = ProfileFile::ToJson(u);
        EXPECT_NE(json.find(std::string("\"m_coefDifficulty\":") + c.text + ","), std::string::npos) << json;
        ProfileFile::ReadResult back = ProfileFile::FromJson(json);
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.user.m_coefDifficulty, c.value) << c.text;
    }
}

// How a case's file content is made.
enum class Make {
    None,     // no file at all
    Raw,      // the text as the file's content
    Json,     // the text enciphered as the game does
    Plain,    // the bytes enciphered as they are (no UTF-16 step)
    OtherKey  // the text enciphered with a key that is not the game's
};

// A profile whose arrays and objects nest p_depth deep: m_level, then a key the game does not know.
std::string NestedProfile(int p_depth) {
    const size_t arrays = static_cast<size_t>(p_depth - 1);
    return R"({"m_level":5,"m_extra":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

TEST_F(SaveFileTest, LoadReadsOverANewProfileAndSurvivesEveryKindOfDamage) {
    const std::string known = ReadFile(kDataDir + "/known.dat");
    const std::string level3 = Encipher(R"({"m_level":3})");
    const std::string largest = level3 + std::string(ProfileFile::kMaxFileBytes - level3.size(), ' ');
    // An escaped backslash, then an escaped quote: the text goes on after both.
    const std::string bracketsInText = R"(\\\")" + std::string(100, '[') + "{";
    struct Case {
        const char* what;
        Make make;
        std::string input;
        const char* log;                          // fragment of the one log line, or null for silence
        bool damaged;                             // unreadable: a copy is kept beside it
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
        {"float just past the largest", Make::Json, R"({"m_coefDifficulty":3.4028236e38})",
         "m_coefDifficulty is out of range", false, nullptr},
        {"null for a list", Make::Json, R"({"m_hats":null})", "m_hats is not a list", false, nullptr},
        {"bad list element", Make::Json, R"({"m_skins":[1,"2"]})", "m_skins [1] is not an integer", false,
         nullptr},
        {"bad custom field", Make::Json, R"({"m_customs":[{"m_skinId":2},{"m_skinId":3,"m_hatId":true}]})",
         "m_customs [1].m_hatId is not an integer", false, nullptr},
        {"custom not an object", Make::Json, R"({"m_customs":[3]})", "m_customs [0] is not an object", false,
         nullptr},
        {"nested as deep as is read", Make::Json, NestedProfile(ProfileFile::kMaxDepth), nullptr, false,
         [](UserData& u) { u.m_level = 5; }},
        {"nested one deeper", Make::Json, NestedProfile(ProfileFile::kMaxDepth + 1),
         "JSON nested deeper than 64", true, nullptr},
        {"brackets inside a name are not nesting", Make::Json,
         R"({"m_customs":[{"m_name":")" + bracketsInText + R"("}]})", nullptr, false,
         [](UserData& u) {
             u.m_customs.resize(1);
             u.m_customs[0].m_name = "\\\"" + std::string(100, '[') + "{";
         }},
        {"the largest file read", Make::Raw, largest, nullptr, false, [](UserData& u) { u.m_level = 3; }},
        {"one byte larger", Make::Raw, largest + " ", "larger than 1048576 bytes", true, nullptr},
        {"not Base64", Make::Raw, "this is not a save file", "not Base64", true, nullptr},
        {"Base64 with a bad character", Make::Raw, "QUJD$EFG", "not Base64", true, nullptr},
        // What editors and other tools add after the text.
        {"a trailing line break", Make::Raw, known + "\n", nullptr, false,
         [](UserData& u) { u = KnownProfile(); }},
        {"a trailing CRLF", Make::Raw, known + "\r\n", nullptr, false,
         [](UserData& u) { u = KnownProfile(); }},
        {"trailing spaces and tabs", Make::Raw, known + " \t \n\n", nullptr, false,
         [](UserData& u) { u = KnownProfile(); }},
        {"a line break inside the text", Make::Raw, known.substr(0, 76) + "\n" + known.substr(76),
         "not Base64", true, nullptr},
        {"leading spaces", Make::Raw, "  " + known, "not Base64", true, nullptr},
        {"only whitespace", Make::Raw, " \n", "not a whole number of blocks", true, nullptr},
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
        for (const std::string& copy : ProfileFile::KeptCopies(Path())) fs::remove(copy);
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
        const std::vector<std::string> copies = ProfileFile::KeptCopies(Path());
        ASSERT_EQ(copies.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_EQ(ReadFile(copies[0]), content);
            EXPECT_NE(log.Lines()[0].find("; a copy is kept as " + copies[0] + "; playing on a new profile"),
                      std::string::npos)
                << log.Lines()[0];
            EXPECT_EQ(Game::UnreadableProfileCopy(), copies[0]);
        } else {
            EXPECT_EQ(Game::UnreadableProfileCopy(), "");
        }
        // Loading never changes the file itself.
        if (c.make != Make::None) {
            EXPECT_EQ(ReadFile(Path()), content);
        }
    }
}

// The address space this process has mapped, in bytes.
size_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// A profile of 20 MB, valid but for its size (a list of 2.5 million dogs' customisations), once took
// over a gigabyte to read. It is refused as damaged before it is deciphered or parsed: a child
// process loads it with 250 MB more address space than it started with, and must neither run out
// nor take the file for a profile.
TEST_F(SaveFileTest, AHugeProfileIsRefusedAsDamagedWithinBoundedMemory) {
    std::string json = R"({"m_level":4,"m_customs":[)";
    while (json.size() < 7'500'000) json += "{},";
    json += "{}]}";
    const std::string content = Encipher(json);
    json.clear();
    json.shrink_to_fit();
    ASSERT_GT(content.size(), 20'000'000u);
    WriteFile(Path(), content);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        engine::log::SetEchoToStderr(false);
        const rlimit limit{MappedBytes() + (size_t{250} << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(4);
        try {
            Game::LoadUser();
        } catch (const std::bad_alloc&) {
            ::_exit(2);
        }
        ::_exit(Game::User() == UserData{} && ProfileFile::KeptCopies(Path()).size() == 1 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died (signal " << WTERMSIG(status) << "), out of memory";
    ASSERT_NE(WEXITSTATUS(status), 2) << "loading ran out of memory";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the file was not refused as damaged";

    // The same refusal as any damaged file: one log line and a whole copy kept aside.
    for (const std::string& copy : ProfileFile::KeptCopies(Path())) fs::remove(copy);
    engine::log::Capture log;
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == UserData{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("(larger than 1048576 bytes); a copy is kept as"), std::string::npos)
        << log.Lines()[0];
    ASSERT_EQ(ProfileFile::KeptCopies(Path()).size(), 1u);
    EXPECT_TRUE(ReadFile(ProfileFile::KeptCopies(Path())[0]) == content);
}

TEST_F(SaveFileTest, TheFirstSaveAfterDamageKeepsTheDamagedCopy) {
    WriteFile(Path(), "damaged!");
    Game::LoadUser();
    Game::User().m_level = 3;
    ASSERT_TRUE(Game::SaveUser());
    ASSERT_EQ(ProfileFile::KeptCopies(Path()).size(), 1u);
    EXPECT_EQ(ReadFile(ProfileFile::KeptCopies(Path())[0]), "damaged!");
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_level, 3);
}

// Runs p_body in a child process and returns what it returned, or why it could not run. With
// p_asNobody the child first becomes the user nobody when this process is root: root reads a file of
// mode 000, nobody cannot, as no player can read a file of another user's that denies it.
std::string InChild(bool p_asNobody, const std::function<std::string()>& p_body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe: "s + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) return "no child: "s + std::strerror(errno);
    if (child == 0) {
        ::close(out[0]);
        engine::log::SetEchoToStderr(false);
        constexpr uid_t kNobody = 65534;
        std::string result;
        if (p_asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            result = "could not become nobody: "s + std::strerror(errno);
        else
            result = p_body();
        for (size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(out[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(2);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += "\n(the child failed: " + std::to_string(status) + ")";
    return result;
}

// Everything in the folder, "name" or "name/inside" for what a folder holds.
std::vector<std::string> FolderListing(const fs::path& p_dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(p_dir))
        names.push_back(fs::relative(e.path(), p_dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A profile that is there but whose bytes cannot be had is never replaced: nothing could keep a copy
// of it. The run plays on a new profile, says why once, and no save touches the file.
TEST_F(SaveFileTest, AProfileWhoseBytesCannotBeReadIsNeverReplaced) {
    enum class Make { NoPermission, Folder, Pipe };
    struct Case {
        const char* what;
        Make make;
        const char* reason;  // what the player is told, after "the profile could not be read: "
    } cases[] = {
        {"permission denied (mode 000, loaded as nobody)", Make::NoPermission, "Permission denied"},
        {"a folder where the file goes", Make::Folder, "not a regular file"},
        {"a named pipe where the file goes", Make::Pipe, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(_dir)) fs::remove_all(e.path());
        // Writable by anyone, so only the rule below keeps nobody's saves from replacing root's file.
        fs::permissions(_dir, fs::perms::all);
        std::string content;
        switch (c.make) {
            case Make::NoPermission:
                Game::User() = KnownProfile();
                ASSERT_TRUE(Game::SaveUser());
                content = ReadFile(Path());
                fs::permissions(Path(), fs::perms::none);
                break;
            case Make::Folder:
                fs::create_directory(Path());
                WriteFile(Path() + "/inside", "x");
                break;
            case Make::Pipe:
                ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0) << std::strerror(errno);
                break;
        }
        const std::vector<std::string> before = FolderListing(_dir);
        Game::ResetState();

        const std::string report = InChild(c.make == Make::NoPermission, [&] {
            if (::access(_dir.c_str(), W_OK | X_OK) != 0)
                return "the folder is not writable: "s + std::strerror(errno);
            engine::log::Capture log;
            Game::LoadUser();
            std::ostringstream r;
            r << "new profile: " << (Game::User() == UserData{}) << "\n"
              << "refusal: " << Game::SaveRefusal() << "\n"
              << "problem: " << Game::SaveProblem() << "\n"
              << "copy: " << Game::UnreadableProfileCopy() << "\n";
            Game::User().m_level = 9;
            r << "saves: " << Game::SaveUser() << Game::SaveUser();
            Game::ResetUser();
            r << ", failures: " << Game::SaveFailures() << "\n";
            for (const std::string& line : log.Lines()) r << "log: " << line << "\n";
            return r.str();
        });
        const std::string why = "the profile could not be read: "s + c.reason;
        EXPECT_EQ(report, "new profile: 1\nrefusal: " + why + "\nproblem: " + why +
                              "\ncopy: \nsaves: 00, failures: 3\nlog: Save: could not read " + Path() + ": " +
                              c.reason + "; it is left as it is and nothing is saved this run\n");
        // The file is as it was, and nothing was added beside it.
        EXPECT_EQ(FolderListing(_dir), before);
        switch (c.make) {
            case Make::NoPermission:
                EXPECT_EQ(ReadFile(Path()), content);
                EXPECT_EQ(fs::status(Path()).permissions(), fs::perms::none);
                break;
            case Make::Folder:
                EXPECT_TRUE(fs::is_directory(Path()));
                break;
            case Make::Pipe:
                EXPECT_TRUE(fs::is_fifo(Path()));
                break;
        }
    }
}

// A profile that does not read but whose copy cannot be made (the disk is full) is left alone too.
TEST_F(SaveFileTest, AProfileThatCannotBeCopiedAsideIsNeverReplaced) {
    WriteFile(Path(), "damaged!");
    engine::log::Capture log;
    {
        snout_test::FileSizeLimit full(0);
        Game::LoadUser();
    }
    EXPECT_EQ(Game::SaveRefusal(), "the profile could not be read nor copied: File too large");
    EXPECT_EQ(Game::SaveProblem(), Game::SaveRefusal());
    EXPECT_EQ(Game::UnreadableProfileCopy(), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Save: could not read " + Path() + " (", 0), 0u) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(") nor keep a copy of it: File too large; it is left as it is"),
              std::string::npos)
        << log.Lines()[0];
    // The disk has room again, but this run's profile is not the one in the file: still no save.
    EXPECT_FALSE(Game::SaveUser());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadFile(Path()), "damaged!");
    EXPECT_TRUE(ProfileFile::KeptCopies(Path()).empty());
    EXPECT_TRUE(TempFiles().empty());

    // The next launch, with room, keeps a copy and plays on as for any damaged file.
    Game::ResetState();
    Game::LoadUser();
    EXPECT_EQ(Game::SaveRefusal(), "");
    ASSERT_EQ(ProfileFile::KeptCopies(Path()).size(), 1u);
    EXPECT_TRUE(Game::SaveUser());
    EXPECT_EQ(ReadFile(ProfileFile::KeptCopies(Path())[0]), "damaged!");
}

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileReadable) {
    struct Case {
        const char* what;
        rlim_t room;  // bytes a file can hold before the disk is full
    } cases[] = {
        {"disk full from the first byte", 0},
        {"disk full half-way through the write", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::User() = UserData{};
        Game::User().m_level = 2;
        ASSERT_TRUE(Game::SaveUser());
        const std::string before = ReadFile(Path());
        ASSERT_GT(before.size(), 2 * c.room);

        Game::User().m_level = 9;
        engine::log::Capture log;
        {
            snout_test::FileSizeLimit full(c.room);
            EXPECT_FALSE(Game::SaveUser());
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "Save: could not write " + Path() + ": File too large");
        EXPECT_EQ(ReadFile(Path()), before);
        EXPECT_TRUE(TempFiles().empty());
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
    EXPECT_EQ(Game::SaveProblem(), "the profile key is not 32 bytes");
    Game::User().m_skinSelected = 2;
    EXPECT_FALSE(Game::SaveUser());
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_TRUE(TempFiles().empty());

    // Unreadable for now is not damaged: the profile stays new and no copy is taken.
    Game::User() = UserData{};
    Game::LoadUser();
    EXPECT_TRUE(Game::User() == UserData{});
    EXPECT_TRUE(ProfileFile::KeptCopies(Path()).empty());
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(TestKey().substr(0, 31)), std::string::npos);

    CryptoSystem::Instance().SetKeyLocal(TestKey());
    Game::LoadUser();
    EXPECT_EQ(Game::User().m_level, 4);
    EXPECT_TRUE(Game::SaveUser());
    EXPECT_EQ(Game::SaveProblem(), "");
}

// A run with another key saves a new profile over the good one; the next run, with the right key
// again, finds that new file unreadable too, and so on at every switch. However often the player
// switches, the first profile's bytes stay in the folder, and each run's file is kept once.
TEST_F(SaveFileTest, KeysSwitchedBackAndForthKeepTheFirstProfile) {
    const std::string otherKey = "another key of exactly 32 bytes.";
    struct Case {
        const char* what;
        bool runsDiffer;     // each run saves a profile of its own, or the same new one
        size_t copiesAtEnd;  // after ten switches there and back
    } cases[] = {
        {"each run plays on and saves its own progress", true, 20},
        // Identical bytes are kept once: the original, one file per key, never more.
        {"each run saves the same new profile", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(_dir)) fs::remove_all(e.path());
        CryptoSystem::Instance().SetKeyLocal(TestKey());
        Game::ResetState();
        Game::User() = KnownProfile();
        ASSERT_TRUE(Game::SaveUser());
        const std::string original = ReadFile(Path());

        for (int run = 1; run <= 20; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const std::string before = ReadFile(Path());
            CryptoSystem::Instance().SetKeyLocal(run % 2 ? otherKey : TestKey());
            Game::ResetState();
            engine::log::Capture log;
            Game::LoadUser();
            EXPECT_TRUE(Game::User() == UserData{});
            // The run says where the file it could not read went, and that copy holds it.
            ASSERT_NE(Game::UnreadableProfileCopy(), "");
            EXPECT_EQ(ReadFile(Game::UnreadableProfileCopy()), before);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find(Game::UnreadableProfileCopy()), std::string::npos)
                << log.Lines()[0];
            Game::User().m_level = c.runsDiffer ? run + 1 : 2;
            ASSERT_TRUE(Game::SaveUser());
            EXPECT_EQ(Game::SaveProblem(), "");
        }
        const std::vector<std::string> copies = ProfileFile::KeptCopies(Path());
        ASSERT_EQ(copies.size(), c.copiesAtEnd);
        EXPECT_EQ(ReadFile(copies[0]), original);
        for (size_t i = 1; i < copies.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(ReadFile(copies[i]), ReadFile(copies[j])) << i << " " << j;

        // The original still reads with its key once it is put back.
        fs::copy_file(copies[0], Path(), fs::copy_options::overwrite_existing);
        CryptoSystem::Instance().SetKeyLocal(TestKey());
        Game::LoadUser();
        EXPECT_TRUE(Game::User() == KnownProfile());
    }
}

TEST_F(SaveFileTest, KeptCopiesHaveTheirOwnNamesAndTheOldestIsNeverDropped) {
    // 2026-12-23 15:42:00 UTC and the seconds around it.
    const std::int64_t t = 1798040520;
    auto name = [&](const char* p_stamp) { return Path() + ".bak-" + p_stamp; };
    int version = 0;
    auto keep = [&](std::int64_t p_now) {
        WriteFile(Path(), "damaged " + std::to_string(++version));
        ProfileFile::KeptCopy kept = ProfileFile::KeepUnreadable(Path(), p_now);
        EXPECT_TRUE(kept.Ok()) << kept.error;
        EXPECT_FALSE(kept.existing);
        EXPECT_EQ(ReadFile(kept.path), "damaged " + std::to_string(version));
        return kept;
    };
    // Within one second each copy gets a name of its own.
    EXPECT_EQ(keep(t).path, name("20261223T154200Z"));
    EXPECT_EQ(keep(t).path, name("20261223T154200Z-2"));
    EXPECT_EQ(keep(t).path, name("20261223T154200Z-3"));
    // Up to the bound nothing goes; past it, the oldest but one, then the next.
    for (int i = 4; i <= ProfileFile::kKeptCopies; ++i) EXPECT_TRUE(keep(t + i).dropped.empty()) << i;
    EXPECT_EQ(ProfileFile::KeptCopies(Path()).size(), static_cast<size_t>(ProfileFile::kKeptCopies));
    EXPECT_EQ(keep(t + 100).dropped, std::vector<std::string>{name("20261223T154200Z-2")});
    EXPECT_EQ(keep(t + 101).dropped, std::vector<std::string>{name("20261223T154200Z-3")});
    // A clock set back: the new copy sorts first but stays, and so does the oldest before it.
    ProfileFile::KeptCopy back = keep(t - 3600);
    EXPECT_EQ(back.path, name("20261223T144200Z"));
    EXPECT_EQ(back.dropped, std::vector<std::string>{Path() + ".bak-" + "20261223T154204Z"});

    const std::vector<std::string> copies = ProfileFile::KeptCopies(Path());
    ASSERT_EQ(copies.size(), static_cast<size_t>(ProfileFile::kKeptCopies));
    EXPECT_EQ(copies[0], name("20261223T144200Z"));
    EXPECT_EQ(copies[1], name("20261223T154200Z"));
    EXPECT_EQ(ReadFile(copies[1]), "damaged 1");
    EXPECT_EQ(copies.back(), name("20261223T154341Z"));
}

TEST_F(SaveFileTest, BytesAlreadyKeptAreNotCopiedAgain) {
    // Three kept copies, oldest first; the file then holds c.content.
    const std::string kept[] = {"first damage", "second damage", "first damage, longer"};
    struct Case {
        const char* what;
        std::string content;
        int sameAs;  // index into kept, or -1 for a new copy
    } cases[] = {
        {"the oldest copy's bytes", "first damage", 0},
        {"a newer copy's bytes", "second damage", 1},
        {"the same start, longer", "first damage, longer still", -1},
        {"the same length, other bytes", "first dAmage", -1},
        {"one byte shorter", "second damag", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(_dir)) fs::remove_all(e.path());
        std::vector<std::string> before;
        for (int i = 0; i < 3; ++i) {
            WriteFile(Path(), kept[i]);
            before.push_back(ProfileFile::KeepUnreadable(Path(), 1798040520 + i).path);
        }
        WriteFile(Path(), c.content);
        Game::ResetState();
        engine::log::Capture log;
        Game::LoadUser();
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::vector<std::string> after = ProfileFile::KeptCopies(Path());
        if (c.sameAs >= 0) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(Game::UnreadableProfileCopy(), before[static_cast<size_t>(c.sameAs)]);
            EXPECT_NE(log.Lines()[0].find("a copy of the same bytes is already kept as " +
                                          before[static_cast<size_t>(c.sameAs)] + ";"),
                      std::string::npos)
                << log.Lines()[0];
        } else {
            ASSERT_EQ(after.size(), 4u);
            EXPECT_EQ(Game::UnreadableProfileCopy(), after[3]);
            EXPECT_EQ(ReadFile(after[3]), c.content);
            EXPECT_NE(log.Lines()[0].find("; a copy is kept as " + after[3] + ";"), std::string::npos)
                << log.Lines()[0];
        }
        // Either way the next save may go ahead: the bytes are in the folder.
        EXPECT_TRUE(Game::SaveUser());
        EXPECT_EQ(ReadFile(Game::UnreadableProfileCopy()), c.content);
    }
}

TEST_F(SaveFileTest, KeptCopiesStayWithinTheirBytesButTheOldestStays) {
    constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
    static_assert(ProfileFile::kKeptCopyBytes == 8 * kMiB);
    struct Case {
        const char* what;
        std::vector<int> sizes;      // MiB of each file kept, in turn
        std::vector<int> droppedAt;  // the step that dropped each, -1 for none (per file)
    } cases[] = {
        // 3+2+2+2 = 9: the first 2 goes; +1 = 8 fits; +2 = 10: the second 2 goes.
        {"the oldest but one go first", {3, 2, 2, 2, 1, 2}, {-1, 3, 5, -1, -1, -1}},
        // The oldest alone is near the bound: each new copy pushes the one before it out.
        {"a large oldest copy", {7, 2, 2, 1}, {-1, 2, 3, -1}},
        // Beyond the bound with the oldest and the new one alone: both stay.
        {"two copies over the bound", {9, 1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(_dir)) fs::remove_all(e.path());
        std::vector<std::string> paths;
        for (size_t step = 0; step < c.sizes.size(); ++step) {
            std::string content(static_cast<size_t>(c.sizes[step]) * kMiB, 'a');
            content[0] = static_cast<char>('0' + step);  // each file its own bytes
            WriteFile(Path(), content);
            ProfileFile::KeptCopy kept =
                ProfileFile::KeepUnreadable(Path(), 1798040520 + static_cast<std::int64_t>(step));
            ASSERT_TRUE(kept.Ok()) << kept.error;
            paths.push_back(kept.path);
            std::vector<std::string> expected;
            for (size_t i = 0; i < step; ++i)
                if (c.droppedAt[i] == static_cast<int>(step)) expected.push_back(paths[i]);
            EXPECT_EQ(kept.dropped, expected) << "step " << step;
        }
        std::vector<std::string> left;
        for (size_t i = 0; i < paths.size(); ++i)
            if (c.droppedAt[i] < 0) left.push_back(paths[i]);
        EXPECT_EQ(ProfileFile::KeptCopies(Path()), left);
    }
}

TEST_F(SaveFileTest, FilesThatOnlyLookLikeCopiesAreLeftAlone) {
    for (const char* name :
         {"user.dat.bak", "user.dat.bak-", "user.dat.bak-20261223T154200Z-x", "other.dat.bak-1"})
        WriteFile((_dir / name).string(), name);
    EXPECT_TRUE(ProfileFile::KeptCopies(Path()).empty());
    WriteFile(Path(), "damaged");
    for (int i = 0; i < ProfileFile::kKeptCopies + 2; ++i)
        ASSERT_TRUE(ProfileFile::KeepUnreadable(Path(), 1798040520 + i).Ok());
    for (const char* name :
         {"user.dat.bak", "user.dat.bak-", "user.dat.bak-20261223T154200Z-x", "other.dat.bak-1"})
        EXPECT_EQ(ReadFile((_dir / name).string()), name);
}

// A game killed at any moment while it saves leaves a profile that reads: the last one written
// whole, never a mix. A child process saves over and over and is killed after a random delay, many
// times; after each kill the file must read, and hold one of the profiles the child wrote.
TEST_F(SaveFileTest, AGameKilledDuringSavesAlwaysLeavesAReadableProfile) {
    constexpr int kKills = 150;
    std::mt19937 pick(12345);  // the delays only need to differ, not to repeat
    int lastSeen = -1;
    for (int kill = 0; kill < kKills; ++kill) {
        // The child says when its first save is done, so every kill lands among saves however slow
        // the start of a process is (a sanitizer build on a busy machine).
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0) << std::strerror(errno);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            ::close(ready[0]);
            engine::log::SetEchoToStderr(false);
            for (int i = lastSeen + 1;; ++i) {
                Game::User().m_currency = i;
                Game::User().m_customs = {{1, std::string(static_cast<size_t>(i % 97), 'x'), 0, 0, 0}};
                if (!Game::SaveUser()) ::_exit(3);
                if (ready[1] >= 0) {
                    const char one = 1;
                    if (::write(ready[1], &one, 1) != 1) ::_exit(4);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&wait, 1, 30000), 1) << "the child never saved";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 4000)(pick)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        ASSERT_TRUE(fs::exists(Path())) << "a profile once written never disappears";
        ProfileFile::ReadResult read = ProfileFile::Parse(ReadFile(Path()), CryptoSystem::Instance());
        ASSERT_TRUE(read.Ok()) << "kill " << kill << ": " << read.error;
        ASSERT_TRUE(read.skipped.empty());
        const int saved = read.user.m_currency;
        ASSERT_GE(saved, lastSeen) << "an older profile came back";
        ASSERT_EQ(read.user.m_customs.at(0).m_name.size(), static_cast<size_t>(saved % 97)) << "a mix of two";
        lastSeen = saved;
    }
    EXPECT_GT(lastSeen, 0) << "the children got to save at all";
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
    void SetUp() override {
        SaveFileTest::SetUp();
        _kits.Install();
    }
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
