/*
 * Checks the profile cipher from the inside out: Base64 alone, the block cipher on raw bytes,
 * whole texts against a file made by outside tools, then which keys are accepted and where the key
 * is read from. Failures come back in a CodecResult, with Ok() false and the reason in error.
 * Tests that encipher build a CryptoSystem of their own, so they leave the process-wide one alone.
 * The last test reads that shared holder and depends on any other test in the same program that
 * changes its key putting it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/progression/CryptoSystem.h"
#include "tests/game/progression/ProfileFixtures.h"

using namespace Tarvo;

namespace {

using namespace std::string_literals;

// A reference, so nothing is copied, and the string is read only once the tests run.
const std::string& kDataDir = profile_fixtures::kProfileDataDir;
using profile_fixtures::ReadFile;
using profile_fixtures::TestKey;

// Sets or clears the key override for one test and puts the previous state back.
class ScopedKeyEnvironment {
public:
    // Null means the variable must be absent during the test. The old value is copied before the
    // change, because setenv and unsetenv may invalidate the pointer getenv returned.
    explicit ScopedKeyEnvironment(const char* p_value) {
        if (const char* old = std::getenv(CryptoSystem::kKeyEnvironment)) _old = old;
        if (p_value)
            setenv(CryptoSystem::kKeyEnvironment, p_value, 1);
        else
            unsetenv(CryptoSystem::kKeyEnvironment);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT.
    ~ScopedKeyEnvironment() {
        if (_old)
            setenv(CryptoSystem::kKeyEnvironment, _old->c_str(), 1);
        else
            unsetenv(CryptoSystem::kKeyEnvironment);
    }

private:
    // No value means the variable was not set at all, which is kept apart from set but empty, so
    // the destructor can restore either state.
    std::optional<std::string> _old;
};

TEST(CryptoTest, Base64MatchesTheStandardVectors) {
    struct Case {
        // A std::string and not a C string, so that the row of two zero bytes keeps its length. As
        // an example, "f" is 01100110: the first six bits give 25, Z, the remaining two filled up
        // with zeros give 32, g, and two padding signs complete the group of four.
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\0\0"s, "AAA="},  // decoded zeros must not be confused with the '=' padding
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CryptoSystem::Base64Encode(c.bytes), c.text);
        CodecResult back = CryptoSystem::Base64Decode(c.text);
        ASSERT_TRUE(back.Ok()) << c.text << ": " << back.error;
        EXPECT_EQ(back.value, c.bytes) << c.text;
    }
}

TEST(CryptoTest, Base64SurvivesInputsLongerThanOneChunk) {
    // 3072 is a multiple of three, so its text has no padding; 3071 leaves two bytes over and 3073
    // one. The expected lengths are 4096 for both 3071 and 3072, 4100 for 3073 and 13336 for
    // 10001.
    for (size_t size : {3071u, 3072u, 3073u, 10001u}) {
        std::string bytes(size, '\0');
        // i * 7 alone would repeat every 256 bytes; adding i / 256 shifts each run by one, so a
        // block lost, doubled or swapped with its neighbour changes the result.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
        std::string text = CryptoSystem::Base64Encode(bytes);
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        // The decoder refuses line breaks, so wrapped output could not be read back.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        CodecResult back = CryptoSystem::Base64Decode(text);
        ASSERT_TRUE(back.Ok()) << back.error;
        // Compared with == inside EXPECT_TRUE, so a failure prints the size and not thousands of
        // raw bytes.
        EXPECT_TRUE(back.value == bytes) << size;
    }
}

TEST(CryptoTest, Base64RefusesWhatIsNotStrictBase64) {
    const char* cases[] = {
        "Zg=",         // length not a multiple of 4
        "Zm9vYg==\n",  // a trailing line break
        "Zm9v\nYmFy",  // a line break inside
        "Zm 9",        // a space
        "Zm9-",        // URL-safe alphabet
        "Z===",        // too much padding
        "=Zg=",        // padding in front
        "Zg==Zg==",    // padding in the middle
        "Zm9\xC3",     // not ASCII
    };
    // The strictness belongs to this function alone: loading a profile tolerates line breaks after
    // the text, so they have to be removed before decoding.
    for (const char* text : cases) EXPECT_FALSE(CryptoSystem::Base64Decode(text).Ok()) << text;
}

TEST(CryptoTest, CipherPadsToTheNextWholeBlock) {
    CryptoSystem crypto(TestKey());
    // Padding is added even when the input already fills its blocks, so deciphering can always
    // take some off. The size is (n / 16 + 1) * 16: 16 bytes become 32, and 1000 become 63 * 16 =
    // 1008.
    struct Case {
        size_t plain;
        size_t cipher;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {1000, 1008}};
    for (const Case& c : cases) {
        std::string plain(c.plain, 'x');
        CodecResult enc = crypto.EncryptionBytes(plain);
        ASSERT_TRUE(enc.Ok()) << enc.error;
        EXPECT_EQ(enc.value.size(), c.cipher) << c.plain;
        CodecResult dec = crypto.DecryptionBytes(enc.value);
        ASSERT_TRUE(dec.Ok()) << dec.error;
        EXPECT_EQ(dec.value, plain);
    }
}

TEST(CryptoTest, DeciphersTheFileMadeByTheCommandLineTools) {
    // known.dat was made from known.json with:
    //   KEYHEX=$(printf '%s' "$KEY" | od -An -tx1 | tr -d ' \n')
    //   printf '%s' "$(cat known.json)" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-ecb -K "$KEYHEX"
    //   | base64 -w0
    // where KEY is m_keyLocal of tests/data/profile/crypto.json.
    CryptoSystem crypto(TestKey());
    // Decryption undoes three layers in turn: Base64, the cipher, and UTF-16LE back to UTF-8.
    CodecResult text = crypto.Decryption(ReadFile(kDataDir + "/known.dat"));
    ASSERT_TRUE(text.Ok()) << text.error;
    // The shell's $(cat ...) drops trailing line breaks, so known.json must end without one for
    // this comparison to hold.
    EXPECT_EQ(text.value, ReadFile(kDataDir + "/known.json"));
    // ECB with no IV: the same text always gives the same file, call after call.
    CodecResult again = crypto.Encryption(text.value);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.value, ReadFile(kDataDir + "/known.dat"));
    EXPECT_EQ(crypto.Encryption(text.value).value, again.value);
}

TEST(CryptoTest, AnotherKeyCannotReadTheFile) {
    CryptoSystem other("another key of exactly 32 bytes.");
    // Makes sure the key itself is acceptable, so that the failure below comes from the file's
    // content and not from the key check.
    ASSERT_TRUE(other.HasValidKey());
    CodecResult r = other.Decryption(ReadFile(kDataDir + "/known.dat"));
    EXPECT_FALSE(r.Ok());
    // A failed result carries no partly deciphered bytes that a caller could take for text.
    EXPECT_TRUE(r.value.empty());
}

TEST(CryptoTest, OnlyKeysOf32Utf8BytesAreUsable) {
    // Length is counted in UTF-8 bytes, not characters: 16 two-byte letters make 32 and pass,
    // while 31 letters and one two-byte character make 33 and fail. The last row has the right
    // length, but the byte FF never occurs in UTF-8, so length alone is not enough.
    struct Case {
        const char* what;
        std::string key;
        bool usable;
        const char* log;  // the one line expected, or null for none
    } cases[] = {
        {"32 ASCII characters", std::string(32, 'k'), true, nullptr},
        {"16 Cyrillic letters are 32 bytes",
         "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87"
         "\xD0\xBA"
         "\xD0\xBB\xD1\x8E\xD1\x87",
         true, nullptr},
        {"empty", "", false,
         "Save: profile key must be 32 bytes in UTF-8, got 0; the profile will not be saved"},
        {"31 bytes", std::string(31, 'k'), false,
         "Save: profile key must be 32 bytes in UTF-8, got 31; the profile will not be saved"},
        {"32 characters but 33 bytes", std::string(31, 'k') + "\xC3\xA9", false,
         "Save: profile key must be 32 bytes in UTF-8, got 33; the profile will not be saved"},
        {"32 bytes, not UTF-8", std::string(31, 'k') + "\xFF", false,
         "Save: profile key is not valid UTF-8; the profile will not be saved"},
    };
    for (const Case& c : cases) {
        // Must exist before the object is built, because the constructor is what reports a bad
        // key.
        engine::log::Capture log;
        CryptoSystem crypto(c.key);
        EXPECT_EQ(crypto.HasValidKey(), c.usable) << c.what;
        if (c.log) {
            ASSERT_EQ(log.Lines().size(), 1u) << c.what;
            EXPECT_EQ(log.Lines()[0], c.log);
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.what;
        }
        // A refused key never reaches the cipher, whichever way.
        EXPECT_EQ(crypto.EncryptionBytes("abc").Ok(), c.usable) << c.what;
        EXPECT_EQ(crypto.Encryption("abc").Ok(), c.usable) << c.what;
        if (!c.usable) {
            // The input is one whole block, so its size gives no reason to refuse it and the key
            // is what the error must name.
            EXPECT_EQ(crypto.DecryptionBytes(std::string(16, 'x')).error, "no usable profile key") << c.what;
            EXPECT_EQ(crypto.Decryption("AAAAAAAAAAAAAAAAAAAAAA==").error, "no usable profile key") << c.what;
        }
    }
}

TEST(CryptoTest, TheSettingIsReadFromItsFileUnlessTheEnvironmentOverridesIt) {
    const std::string dir = ::testing::TempDir() + "/snout_crypto_setting";
    std::filesystem::create_directories(dir);
    // Returns the path it wrote, so the files are created while the table is built, before any
    // case runs.
    auto write = [&](const char* p_name, const std::string& p_text) {
        std::ofstream(dir + "/" + p_name, std::ios::binary) << p_text;
        return dir + "/" + p_name;
    };
    struct Case {
        const char* what;
        std::string path;
        const char* environment;
        bool ok;
        std::string key;
    } cases[] = {
        {"file", write("good.json", R"({"m_keyLocal": "from the file"})"), nullptr, true, "from the file"},
        {"environment wins", write("env.json", R"({"m_keyLocal": "from the file"})"), "from the env", true,
         "from the env"},
        {"environment even without a file", dir + "/absent.json", "from the env", true, "from the env"},
        {"missing file", dir + "/absent.json", nullptr, false, ""},
        {"not JSON", write("bad.json", "{m_keyLocal"), nullptr, false, ""},
        {"no key field", write("nokey.json", R"({"key": "x"})"), nullptr, false, ""},
        {"key not text", write("number.json", R"({"m_keyLocal": 12})"), nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // Set even for the rows without an override: a variable inherited from the shell would win
        // over the file and spoil them.
        ScopedKeyEnvironment env(c.environment);
        CodecResult r = CryptoSystem::ReadKeySetting(c.path);
        // Reading does not judge the key: "from the file" is 13 bytes and still succeeds. The
        // length is checked when a CryptoSystem is given the key.
        EXPECT_EQ(r.Ok(), c.ok) << c.what;
        EXPECT_EQ(r.value, c.key) << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST(CryptoTest, AnUnreadableSettingLeavesNoKeyAndNeverLogsTheKey) {
    // An inherited override would supply a key despite the absent file.
    ScopedKeyEnvironment env(nullptr);
    engine::log::Capture log;
    // Starts with a usable key, so the checks below show that a failed configuration drops the old
    // key and does not go on using it.
    CryptoSystem crypto(TestKey());
    crypto.ConfigureFromSetting(kDataDir + "/absent.json");
    EXPECT_FALSE(crypto.HasValidKey());
    EXPECT_TRUE(crypto.KeyLocal().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Save: no profile key (", 0), 0u) << log.Lines()[0];

    log.Clear();
    crypto.ConfigureFromSetting(kDataDir + "/crypto.json");
    EXPECT_TRUE(crypto.HasValidKey());
    // One byte too many, so the key is refused and a line is logged, which gives the search below
    // something to look through.
    crypto.SetKeyLocal(TestKey() + "!");
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(TestKey()), std::string::npos) << line;
}

TEST(CryptoTest, TheProcessWideHolderKeepsItsKeyConfiguredFromTheAssets) {
    // One object for the whole process: a key set through any reference to it is seen by all other
    // users.
    CryptoSystem& holder = CryptoSystem::Instance();
    EXPECT_EQ(&holder, &CryptoSystem::Instance());
    EXPECT_TRUE(holder.HasValidKey());
    EXPECT_EQ(holder.KeyLocal().size(), CryptoSystem::kKeyBytes);
}

}  // namespace
