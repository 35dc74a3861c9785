// Device facilities that have real behaviour on the desktop: the language read from the locale,
// the safe area following the screen, the vibration log line and starting the system browser.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/VibrationRecorder.h"

using namespace engine;

namespace {

// Exercises the desktop side of the device layer through its public calls, with a reset around
// each test because language, screen, safe area and vibration hook are process-wide. Environment
// variables are swapped for one scope at a time, which steers both the locale lookup and the
// search for the browser opener. Log capture shows what happens when a facility is absent, and a
// script standing in for the opener shows exactly which arguments it receives.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

// Sets an environment variable for one scope, then restores it.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : _name(name) {
        // The old value is copied at once, since the pointer from getenv may stop being valid when
        // the variable is set. The flag keeps a variable that was unset apart from one set to
        // nothing.
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects die in reverse order of creation, so nested overrides of the same variable unwind to
    // the outer value.
    ~EnvVar() {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

private:
    std::string _name, _old;
    bool _had = false;
};

TEST_F(DeviceTest, LanguageFromLocale) {
    // The code is the leading run of letters in lower case: EN_us stops at the underscore and
    // gives en, and sr@latin stops at the at sign.
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE", "de"},   {"pt-BR", "pt"},    {"ja", "ja"},
        {"EN_us", "en"},       {"ast_ES", "ast"}, {"sr@latin", "sr"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},     {"", ""},           {"12_34", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.code) << c.locale;
}

TEST_F(DeviceTest, LanguagePrefersLcAllThenLcMessagesThenLang) {
    // All three variables are pinned so the locale of the machine running the test cannot decide
    // the result.
    EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Device::Language(), "de");
    {
        EnvVar m("LC_MESSAGES", "it_IT.UTF-8");
        EXPECT_EQ(Device::Language(), "it");
        EnvVar a("LC_ALL", "fr_FR.UTF-8");
        EXPECT_EQ(Device::Language(), "fr");
        Device::SetLanguage("ko");
        EXPECT_EQ(Device::Language(), "ko") << "an explicit choice beats the environment";
    }
    // The block's overrides have ended and left LC_ALL and LC_MESSAGES unset, so removing LANG too
    // leaves no locale to read.
    EnvVar none("LANG", nullptr);
    Device::SetLanguage("");
    EXPECT_EQ(Device::Language(), "");
}

TEST_F(DeviceTest, SafeAreaIsTheWholeScreenUntilABackendSetsOne) {
    Device::SetScreenSize(540, 960);
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 0, 540, 960}));
    Device::SetScreenSize(1080, 1920);
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    Device::SetSafeArea({0, 60, 1080, 1780});
    // One pixel of change is enough to show that a safe area set explicitly no longer follows the
    // screen.
    Device::SetScreenSize(1080, 1921);
    EXPECT_EQ(Device::SafeArea(), (ScreenRect{0, 60, 1080, 1780}));
}

TEST_F(DeviceTest, WithoutAMotorVibrationLogsOnceThenAnInstalledHookGetsEveryRequest) {
    log::Capture capture;
    Device::Vibrate(40);
    Device::Vibrate(25);
    EXPECT_EQ(capture.Count("Haptics: no vibrator"), 1) << "a radar pulses many times a second";

    int got = 0;
    Device::SetVibrateHook([&](int ms) { got = ms; });
    // Drops the line logged before the hook was installed, so the last check sees only what the
    // hooked request logs.
    capture.Clear();
    Device::Vibrate(15);
    EXPECT_EQ(got, 15);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DeviceTest, TheRecorderTakesEveryRequestWhileItLives) {
    log::Capture capture;
    {
        VibrationRecorder recorder;
        Device::Vibrate(25);
        Device::Vibrate(200);
        EXPECT_EQ(recorder.Lengths(), (std::vector<int>{25, 200}));
    }
    Device::Vibrate(100);  // back to the device: no motor here
    // A count of one proves two things: the recorder kept its two requests from the device, and
    // the third reached it.
    EXPECT_EQ(capture.Count("Haptics: no vibrator"), 1);
}

TEST_F(DeviceTest, OpenUrlWithoutAnOpenerFailsWithOneLogLine) {
    EnvVar path("PATH", "/nonexistent-snoutfield-path");
    log::Capture capture;
    EXPECT_FALSE(Device::OpenUrl("https://example.invalid/page"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("xdg-open"), std::string::npos);
}

TEST_F(DeviceTest, OpenUrlPassesTheUrlAsOneArgumentWithoutAShell) {
    // A stand-in opener that records its arguments proves no shell splits or expands the URL.
    char dir[] = "/tmp/snout_device_XXXXXX";
    // mkdtemp writes the final name into the array, so it must be writable, not a string literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string d = dir;
    std::string script = d + "/xdg-open";
    std::string out = d + "/args";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The doubled percent sign leaves a plain %s in the script, which prints the argument count
    // and then each argument, all followed by a bar.
    std::fprintf(f, "#!/bin/sh\nprintf '%%s|' \"$#\" \"$@\" > '%s'\n", out.c_str());
    std::fclose(f);
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);

    // A shell would split this at the space, end the command at the semicolon and replace $(echo
    // no) with its output.
    std::string url = "https://example.invalid/a b;$(echo no)&x=1";
    {
        EnvVar path("PATH", (d + ":/usr/bin:/bin").c_str());
        ASSERT_TRUE(Device::OpenUrl(url));
    }
    std::string got;
    // Waits up to 200 times 10 ms, about two seconds. An empty file counts as not ready, because
    // the shell creates it before printf writes.
    for (int i = 0; i < 200 && got.empty(); ++i) {  // the opener runs asynchronously
        if (FILE* r = std::fopen(out.c_str(), "r")) {
            char buf[512] = {};
            size_t n = std::fread(buf, 1, sizeof buf - 1, r);
            std::fclose(r);
            got.assign(buf, n);
        }
        if (got.empty()) usleep(10000);
    }
    EXPECT_EQ(got, "1|" + url + "|");
    // rmdir removes only an empty directory, so both files go first.
    std::remove(out.c_str());
    std::remove(script.c_str());
    rmdir(dir);
}

}  // namespace
