/*
 * Exercises the local backends of the analytics, attribution, social and store review kits through
 * what they leave behind: JSON lines on disk, captured log lines, counters and calls to the
 * device's URL hook. Some tests fetch a kit through Kits, which shares process-wide state with
 * engine::Device, so they call ResetProcessState first. The others build a kit of their own and
 * point it at a log file with SetLogPath before sending events. Files go in a folder named after
 * the process id, cleared before use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/platform/Kits.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProcessState.h"

using namespace Tarvo;
namespace fs = std::filesystem;

namespace {

// A missing file gives an empty list, because the stream fails to open and the loop never runs. A
// blank or half-written line makes json::parse throw, so reading a file back this way also proves
// that it holds whole objects only.
std::vector<nlohmann::json> Lines(const fs::path& p_file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(p_file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(LocalAnalyticsKitTest, AppendsOneJsonObjectPerEventInTheStorageFolder) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("snout_kits_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    snout_test::ResetProcessState();
    // The storage folder is set before the kit is fetched and initialised, so the kit can find it
    // at either point. The test doesn't create "nested" itself, so the missing folders have to be
    // made along the way.
    engine::Device::SetStorageDir((dir / "nested").string());
    AnalyticsKit& kit = Kits::Analytics();
    kit.Initialize();
    kit.DesignEvent("Player Level:2");
    kit.DesignEvent("Reward:Dog:4", 1.5f);
    kit.ProgressionEvent(ProgressionStatus::Fail, "Level 3", 2);

    std::vector<nlohmann::json> lines = Lines(dir / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Comparing the whole object also shows that an event sent without a value has no "value" key.
    EXPECT_EQ(lines[0], (nlohmann::json{{"kind", "design"}, {"name", "Player Level:2"}}));
    // 1.5 is exact in both float and double, so plain equality holds after the trip through text.
    EXPECT_EQ(lines[1]["value"], 1.5);
    EXPECT_EQ(lines[2], (nlohmann::json{
                            {"kind", "progression"}, {"name", "Level 3"}, {"status", "Fail"}, {"score", 2}}));
    snout_test::ResetProcessState();
    fs::remove_all(dir);
}

TEST(LocalAnalyticsKitTest, RotatesTheFileAtItsSizeAndCountsWhatItWrote) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("snout_rotate_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    LocalAnalyticsKit kit;
    kit.SetLogPath((dir / "analytics.jsonl").string());
    kit.SetRotateBytes(100);  // each line below is 35 bytes: two fit, the third starts a new file
    // Events 0 and 1 take 70 bytes and event 2 would make 105, so the file moves to ".1". Event 4
    // does the same again, and events 2 and 3 replace 0 and 1 there. The counter still says 5, as
    // it counts writes and not the lines left on disk.
    for (int i = 0; i < 5; ++i) kit.DesignEvent("Event " + std::to_string(i));
    EXPECT_EQ(kit.EventsWritten(), 5);
    std::vector<nlohmann::json> current = Lines(dir / "analytics.jsonl");
    std::vector<nlohmann::json> older = Lines(dir / "analytics.jsonl.1");
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(older.size(), 2u) << "the older file is replaced, never grown";
    EXPECT_EQ(older[0]["name"], "Event 2");
    EXPECT_EQ(current[0]["name"], "Event 4");
    fs::remove_all(dir);
}

// While the disk stays full every event fails alike: one log line says so, not one an event, and
// once there is room again the events are written and a later failure is told again.
TEST(LocalAnalyticsKitTest, AFullDiskIsReportedOnceWhileItStaysFull) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("snout_full_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "analytics.jsonl";
    LocalAnalyticsKit kit;
    kit.SetLogPath(file.string());
    kit.DesignEvent("Before");
    const uintmax_t size = fs::file_size(file);
    engine::log::Capture log;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            // Ten spare bytes are fewer than one line needs, so a write can start but can't
            // finish. That is the case where part of a line could be left behind.
            snout_test::FileSizeLimit full(size + 10);
            for (int i = 0; i < 5; ++i) kit.DesignEvent("Lost " + std::to_string(i));
        }
        EXPECT_EQ(log.Lines().size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(log.Lines().back(), "Analytics: could not write " + file.string() + ": File too large");
        EXPECT_EQ(fs::file_size(file), size) << "no part of a line stays";
        // The limit ended with the block above, so this write succeeds. It is also what lets the
        // second round log its failure again.
        kit.DesignEvent("After");
        EXPECT_EQ(Lines(file).back()["name"], "After");
        // Takes "After" off again, so that the second round starts from the same size and its
        // limit leaves the same ten bytes.
        fs::resize_file(file, size);
    }
    EXPECT_EQ(kit.EventsWritten(), 3);
    fs::remove_all(dir);
}

TEST(LocalAttributionKitTest, RecordsEventsOnlyWhileTrackingIsOn) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("snout_attr_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    LocalAttributionKit kit;
    kit.SetLogPath((dir / "attribution.jsonl").string());
    engine::log::Capture log;
    kit.CustomEvent("before opt-in");
    kit.ResumeAllTracking();
    // Resuming is not consent: without an opt-in this event must leave no line in the file.
    kit.CustomEvent("resumed but never opted in");
    kit.TrackingOptIn();
    kit.CustomEvent("Pass Level 1");
    kit.StopAllTracking();
    kit.CustomEvent("stopped");
    kit.ResumeAllTracking();
    kit.CustomEvent("Watch rewarded video");
    std::vector<nlohmann::json> lines = Lines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"kind", "custom"}, {"name", "Pass Level 1"}}));
    EXPECT_EQ(lines[1]["name"], "Watch rewarded video");
    EXPECT_EQ(kit.EventsWritten(), 2);
    EXPECT_EQ(log.Count("Attribution: tracking on"), 2);
    EXPECT_EQ(log.Count("Attribution: tracking off"), 1);
    fs::remove_all(dir);
}

TEST(LocalSocialKitTest, ActivationsAreReportedOnlyAfterInit) {
    snout_test::ResetProcessState();
    SocialKit& kit = Kits::Social();
    engine::log::Capture log;
    kit.ActivateApp();
    EXPECT_EQ(log.Count("Social: app activated"), 0);
    int called = 0;
    kit.Init([&] { ++called; });
    // A repeated Init with no callback must be harmless: the first callback isn't run again and no
    // second "initialised" line is logged.
    kit.Init(nullptr);
    kit.ActivateApp();
    EXPECT_TRUE(kit.IsInitialized());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.Count("Social: initialised"), 1);
    EXPECT_EQ(log.Count("Social: app activated"), 1);
    Kits::Reset();
    // Asks Kits again because the reference above belongs to the backend from before the reset.
    EXPECT_FALSE(Kits::Social().IsInitialized()) << "Reset brings a fresh local backend";
}

// The local store kit passes a web address, and nothing else, to the device's opener as one
// argument; the logging kit never reaches the opener.
TEST(LocalStoreReviewKitTest, HandsOnlyWebAddressesToTheOpener) {
    struct Case {
        const char* url;
        bool handedOn;
    };
    const Case cases[] = {
        {"https://snoutfield.example/rate", true},
        {"http://127.0.0.1:8080/rate.html", true},
        {"", false},
        {"https://", false},
        {"-h", false},  // would be an option of the opener
        {"--help https://x.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x.example/a b", false},
        {"https://x.example/\nrm", false},
    };
    snout_test::ResetProcessState();
    std::vector<std::string> opened;
    engine::Device::SetOpenUrlHook([&](const std::string& p_url) {
        opened.push_back(p_url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string url = c.url;
        opened.clear();
        engine::log::Capture log;
        EXPECT_EQ(Kits::StoreReview().OpenStorePage(url), c.handedOn);
        // The opener must get the address unchanged and exactly once, or not be called at all.
        EXPECT_EQ(opened, c.handedOn ? std::vector<std::string>{url} : std::vector<std::string>{});
        if (!c.handedOn) {
            EXPECT_EQ(log.Count("StoreReview: not an http or https address"), 1);
        }
    }
    opened.clear();
    LogStoreReviewKit logging;
    engine::log::Capture log;
    EXPECT_TRUE(logging.OpenStorePage("https://snoutfield.example/rate"));
    EXPECT_TRUE(opened.empty()) << "no opener, no process";
    EXPECT_EQ(logging.Requests(), 1);
    EXPECT_EQ(log.Count("StoreReview: store page not opened here"), 1);
    // The hook refers to the local list of opened addresses, so it has to go before that list
    // does.
    snout_test::ResetProcessState();  // the opener hook too
}

}  // namespace
