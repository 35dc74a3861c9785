// Replays of whole matches: recorded by a headless run, played back on a fresh world, each gives
// its match's own line again; a replay of another version or a damaged one is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// The fields a match decides by itself (the loop after it, the run's counters, are not in a replay).
const char* const kMatchFields[] = {
    "match",       "seed",           "matchCount", "levelIndex",     "environment", "clock",    "duration",
    "decorations", "dogs",           "ranking",    "states",         "won",         "xpGained", "level",
    "xp",          "coefDifficulty", "stuck",      "opponentScores", "insideFence"};

// Each test works in a folder of its own, which holds the recording run's profile, the replay
// files and the scratch folder for playback. The process-wide state is reset on both sides of a
// test, since the simulation and the playback both run inside this process.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        // The process id keeps test processes that run at the same time apart; the folder is
        // emptied first because an id can come round again after a run that never reached
        // TearDown.
        dir = std::filesystem::temp_directory_path() / ("snout-replay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "replays");
        Game::SetData(BuiltInGameData());
        engine::log::SetEchoToStderr(false);
    }
    // The echo switch is process-wide too, so it is turned back on for whichever test follows.
    // GoogleTest calls this even when an ASSERT ended the test early.
    void TearDown() override {
        engine::log::SetEchoToStderr(true);
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }
    // Plays a replay on its own throwaway folder, as the program does.
    nlohmann::json Replayed(const ReplayFile& p_replay) {
        // Without this reset the playback could lean on what the recording, or the replay before
        // it, left in memory.
        snout_test::ResetProcessState();
        Game::SetData(BuiltInGameData());
        const std::filesystem::path scratch = dir / "scratch";
        std::filesystem::remove_all(scratch);
        engine::Device::SetStorageDir(scratch.string());
        std::ostringstream out;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(PlayReplayHeadless(p_replay, out), 0);
        // Parsing an empty text throws, so no output becomes a null value instead.
        return out.str().empty() ? nlohmann::json() : nlohmann::json::parse(out.str());
    }
    // Binary mode keeps the bytes exact for the comparisons. A file that can't be opened gives an
    // empty string, which is why callers check for that first.
    std::string Read(const std::filesystem::path& p_path) {
        std::ifstream in(p_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir;
};

// The five matches share one profile, so the later ones start from the progress of those before.
// Each is replayed alone from an emptied folder, so its replay has to bring that starting point
// with it.
TEST_F(ReplayTest, FiveRecordedMatchesReplayToTheirOwnLines) {
    // The casual pilot draws from a stream of its own, which the replay must start again too.
    for (const PilotSkill pilot : {PilotSkill::Expert, PilotSkill::Casual}) {
        SCOPED_TRACE(PilotSkillName(pilot));
        const std::filesystem::path replays = dir / "replays" / PilotSkillName(pilot);
        std::filesystem::create_directories(replays);
        std::ostringstream out;
        SimulationOptions options;
        options.matches = 5;
        options.seed = 7;
        options.pilot = pilot;
        // A profile for each pilot, or the second pilot would start from the first one's progress.
        options.dataDir = (dir / "profile" / PilotSkillName(pilot)).string();
        options.recordDir = replays.string();
        ASSERT_EQ(RunSimulation(options, out), 0);
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        // Must stop here on a wrong count, as the loop below indexes the lines without checking.
        ASSERT_EQ(lines.size(), 5u);

        for (int match = 1; match <= 5; ++match) {
            SCOPED_TRACE("match " + std::to_string(match));
            char name[32];
            // File numbers start at 1 and the lines at 0: match 5 is match-005.replay and
            // lines[4].
            std::snprintf(name, sizeof name, "match-%03d.replay", match);
            const std::string bytes = Read(replays / name);
            ASSERT_FALSE(bytes.empty());
            const std::string header =
                "snoutfield-replay " + std::to_string(ReplayFile::kFormat) + " version=" SNOUT_VERSION "\n";
            // Searching backwards from position 0 can only match at the very start, so this is a
            // starts-with test.
            EXPECT_EQ(bytes.rfind(header, 0), 0u) << "a readable header";
            EXPECT_LT(bytes.size(), 6u * 1024u) << "a few kB for a match steered every frame";
            ReplayFile replay;
            std::string error;
            ASSERT_TRUE(ParseReplay(bytes, replay, error)) << error;
            EXPECT_EQ(EncodeReplay(replay), bytes) << "read and written again, the file is the same";
            const nlohmann::json replayed = Replayed(replay);
            const nlohmann::json& recorded = lines[match - 1];
            for (const char* field : kMatchFields) EXPECT_EQ(replayed[field], recorded[field]) << field;
        }
    }
}

TEST_F(ReplayTest, AReplayOfAnotherVersionOrADamagedOneIsRefused) {
    SimulationOptions options;
    options.matches = 1;
    options.seed = 3;
    options.dataDir = (dir / "profile").string();
    options.recordDir = (dir / "replays").string();
    std::ostringstream out;
    ASSERT_EQ(RunSimulation(options, out), 0);
    const std::string good = Read(dir / "replays" / "match-001.replay");
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // a piece of the one line the player reads
    };
    // Adding 8, the length of "version=", lands on the first character of the version; only that
    // text is swapped and the rest stays as recorded.
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("version=") + 8, std::string(SNOUT_VERSION).size(), "9.9.9");
    std::string older = good;  // a format this game no longer reads
    // Replaces the first space and the one character after it, so it counts on a format number of
    // one digit.
    older.replace(older.find(' '), 2, " 1");
    std::string flipped = good;
    // Flipping one bit always changes the byte and keeps the length, so this case differs from the
    // one cut short.
    flipped[flipped.size() / 2] ^= 0x20;
    // Whole and checksummed, but naming a pilot no build has.
    ReplayFile strange;
    std::string parseError;
    ASSERT_TRUE(ParseReplay(good, strange, parseError)) << parseError;
    // Changed after parsing and then encoded anew, so the refusal has to come from the name and
    // not from damaged bytes.
    strange.pilot = "wizard";
    const Case cases[] = {
        {"another version", otherVersion, "was recorded by version 9.9.9"},
        {"an older format", older, "replay format 1"},
        {"a byte flipped", flipped, "damaged"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"another file", "{\"m_level\": 3}\n", "does not start as a replay"},
        {"empty", "", "does not start as a replay"},
        {"an unknown pilot", EncodeReplay(strange), "unknown pilot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / "case.replay";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read; opening it also truncates what the previous case wrote.
        std::ofstream(path, std::ios::binary) << c.bytes;
        ReplayFile replay;
        std::string error;
        EXPECT_FALSE(ReadReplayFile(path.string(), SNOUT_VERSION, replay, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    // The unaltered recording passes through the same call, which shows that the refusals above
    // come from the changes made to it.
    ReplayFile replay;
    std::string error;
    const std::filesystem::path path = dir / "good.replay";
    std::ofstream(path, std::ios::binary) << good;
    EXPECT_TRUE(ReadReplayFile(path.string(), SNOUT_VERSION, replay, error)) << error;
}

}  // namespace
}  // namespace Tarvo
