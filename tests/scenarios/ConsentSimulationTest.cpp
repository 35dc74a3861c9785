// The headless simulation's consent: how --consent answers a first launch, what each line reports,
// and that a stored choice (from an earlier run or another program) is what a later run obeys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "game/config/GameDataDefaults.h"
#include "game/privacy/ConsentFile.h"
#include "game/progression/Game.h"
#include "tests/game/privacy/HexFixture.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One JSON value a line, blank lines skipped. A malformed line makes the parser throw, which fails
// the test.
std::vector<Json> JsonLines(const std::string& p_text) {
    std::vector<Json> lines;
    std::istringstream in(p_text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
    return lines;
}

// A file that doesn't exist gives an empty list, so a run that wrote no events compares equal to
// an expected none.
std::vector<Json> FileLines(const fs::path& p_file) {
    std::ifstream in(p_file);
    std::stringstream s;
    s << in.rdbuf();
    return JsonLines(s.str());
}

// A choice left out stays on, and the order is free: "ads=off" gives {true, false, true}. Refused
// are an empty text, a missing or unknown value, an unknown name, a name given twice and an empty
// item at either end.
TEST(ConsentAnswersTest, AnySubsetOfTheThreeChoicesIsRead) {
    struct Case {
        const char* text;
        ConsentAnswers expected;
        bool ok;
    } cases[] = {
        {"age=on,ads=on,analytics=on", {true, true, true}, true},
        {"ads=off", {true, false, true}, true},
        {"analytics=off,age=off", {false, true, false}, true},
        {"", {}, false},
        {"age", {}, false},
        {"age=yes", {}, false},
        {"mood=on", {}, false},
        {"age=on,age=off", {}, false},
        {"age=on,", {}, false},
        {",age=on", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConsentAnswers answers;
        const std::string error = ParseConsentAnswers(c.text, answers);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // The member order is age, ads, analytics. For a refused text the answers must still equal
        // the defaults they started with.
        EXPECT_EQ(answers, c.ok ? c.expected : ConsentAnswers{}) << "a refused list changes nothing";
    }
}

class ConsentSimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        _dir = fs::temp_directory_path() / ("snout-consent-sim-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        engine::log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::log::SetEchoToStderr(true);
        snout_test::ResetProcessState();
        fs::remove_all(_dir);
    }
    // Each run is a launch of its own, as from a fresh process.
    std::vector<Json> Run(const std::string& p_folder, int p_matches, ConsentAnswers p_answers = {}) {
        snout_test::ResetProcessState();
        Game::SetData(BuiltInGameData());
        SimulationOptions options;
        options.matches = p_matches;
        options.dataDir = (_dir / p_folder).string();
        options.consent = p_answers;
        // No videos: a visit to the collection for one would add its own events and states.
        options.adFill = AdFill::NoFill;
        std::ostringstream out;
        EXPECT_EQ(RunSimulation(options, out), 0);
        return JsonLines(out.str());
    }
    fs::path _dir;
};

TEST_F(ConsentSimulationTest, FirstLaunchAnswersDecideWhatIsStoredAndSent) {
    struct Case {
        const char* folder;
        ConsentAnswers answers;
        Json consent;
        bool sends;
    } cases[] = {
        {"yes", {}, {{"hasAccepted", true}, {"personalisedAds", true}, {"analyticsOn", true}}, true},
        {"no-ads",
         {true, false, true},
         {{"hasAccepted", true}, {"personalisedAds", false}, {"analyticsOn", true}},
         true},
        {"no-analytics",
         {true, true, false},
         {{"hasAccepted", true}, {"personalisedAds", true}, {"analyticsOn", false}},
         false},
        // The age not confirmed: the choices are stored, but nothing counts as accepted.
        {"no-age",
         {false, true, true},
         {{"hasAccepted", false}, {"personalisedAds", true}, {"analyticsOn", true}},
         false},
    };
    std::vector<Json> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<Json> lines = Run(c.folder, 4, c.answers);
        ASSERT_EQ(lines.size(), 4u);
        const fs::path folder = _dir / c.folder;
        const size_t written = FileLines(folder / "analytics.jsonl").size();
        int previous = 0;
        for (Json& line : lines) {
            EXPECT_EQ(line["consent"], c.consent);
            const int events = line["analyticsEvents"].get<int>();
            EXPECT_EQ(events > previous, c.sends) << "the count covers the run so far";
            previous = events;
            line.erase("consent");
            line.erase("analyticsEvents");
        }
        EXPECT_EQ(static_cast<size_t>(previous), written);
        // The milestones after matches 1 and 3, on every state change while the count stays there:
        // the changes of the second match and of the fourth (Loading when it starts by itself, then
        // Starting, Started, GameOver), the count moving on at each game over.
        std::vector<std::string> milestones;
        for (const Json& j : FileLines(folder / "attribution.jsonl")) milestones.push_back(j["name"]);
        std::vector<std::string> expected;
        for (const auto& [index, name] : {std::pair{1, "Pass Level 1"}, std::pair{3, "Pass Level 3"}}) {
            const Json& states = lines[static_cast<size_t>(index)]["states"];
            ASSERT_GE(states.size(), 4u);
            EXPECT_EQ(states.size(), states[1] == "Loading" ? 5u : 4u) << states.dump();
            expected.insert(expected.end(), states.size() - 1, name);
        }
        EXPECT_EQ(lines[1]["states"][1], "Loading") << "the match after the tutorial starts by itself";
        EXPECT_EQ(milestones, c.sends ? expected : std::vector<std::string>{});
        if (reference.empty())
            reference = lines;
        else
            EXPECT_EQ(lines, reference) << "the choices never change a match";
    }
}

// The answers passed in matter only when the folder holds no choice yet. Both halves pass answers
// that contradict the stored ones, so using them would show.
TEST_F(ConsentSimulationTest, AStoredChoiceIsWhatALaterRunReportsAndObeys) {
    Run("earlier", 1, {true, true, false});
    std::vector<Json> later = Run("earlier", 1, {true, true, true});
    ASSERT_EQ(later.size(), 1u);
    // The second run was told analytics on, but the first had stored off in the same folder.
    EXPECT_EQ(later[0]["consent"]["analyticsOn"], false) << "the earlier run's refusal stands";
    EXPECT_EQ(later[0]["analyticsEvents"], 0);

    // Written by another program, which chose non-personalised ads; the ad kit hears it at launch.
    fs::create_directories(_dir / "other");
    // Must be in place before the run, under the name the game looks for. Binary mode keeps the
    // bytes as they are, and the temporary stream is closed at the end of this statement, so the
    // file is complete when it is read.
    std::ofstream(_dir / "other" / ConsentFile::kFileName, std::ios::binary)
        << fixtures::HexFixture("other-library.hex");
    // Created before the run, because the ad kit's consent line is logged during launch.
    engine::log::Capture log;
    // Each answer is the opposite of what the file holds: age off against accepted, ads on against
    // refused, analytics off against on.
    std::vector<Json> other = Run("other", 1, {false, true, false});
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0]["consent"],
              (Json{{"hasAccepted", true}, {"personalisedAds", false}, {"analyticsOn", true}}));
    EXPECT_GT(other[0]["analyticsEvents"].get<int>(), 0);
    EXPECT_TRUE(log.Contains("Ads: consent false"));
}

}  // namespace
}  // namespace Tarvo
