// The pilots that play like people, run as the headless simulation runs them, on the shipped
// settings: a casual player finds something in most regular matches, wins some and loses some, and
// a treasure it stands next to is dug within about a second (timed in simulated seconds, from the
// frame its nose comes within dig distance of a buried treasure to the dig). The same seed plays
// the same matches, and the expert pilot is still the default one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/config/GameDataLoader.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"
#include "game/treasure/TreasureController.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Times each stay of the user's nose within dig distance of a buried treasure: a dig ends it (its
// time is kept), walking away without one counts as a miss.
struct DigTimes {
    std::vector<float> seconds;
    int misses = 0;
};

class DigProbe final : public engine::Component {
public:
    DigTimes* m_times = nullptr;

protected:
    void Update() override {
        if (GameController::State() != GameState::Started || !m_times) return;
        const PlayerDetector* nose = GetComponent<PlayerDetector>();
        const TreasureController* field = TreasureController::Instance();
        if (!nose || !field) return;
        const engine::GameObject* tip = nose->m_detector.Get();
        const engine::Vec3 at = tip ? tip->transform().Position() : transform().Position();
        _now += engine::Time::DeltaTime();
        bool inside = false;
        for (const auto& ref : TreasureController::List())
            if (const engine::GameObject* t = ref.Get())
                inside =
                    inside || engine::Vec3::Distance(at, t->transform().Position()) < field->m_digDistance;
        const bool dug = nose->DigCount() > _digs;
        _digs = nose->DigCount();
        if (dug) {
            // A dig in the very frame the nose came close took no time at all.
            m_times->seconds.push_back(_timing ? _now - _from : 0.0f);
            _timing = false;
        } else if (_timing && !inside) {
            ++m_times->misses;
            _timing = false;
        }
        if (!_timing && inside && !(nose->Dig() > 0)) {
            _timing = true;
            _from = _now;
        }
    }

private:
    float _now = 0, _from = 0;
    bool _timing = false;
    int _digs = 0;
};

// Puts a probe on the user's dog of every match as it starts.
struct ProbeFitter final {
    DigTimes* times;
    void HandleEvent(const GameStateUpdateEvent&) {
        if (GameController::State() != GameState::Started) return;
        if (Player* user = GameController::UserPlayer())
            if (!user->GetComponent<DigProbe>()) user->gameObject().AddComponent<DigProbe>().m_times = times;
    }
};

struct Outcome {
    std::vector<nlohmann::json> lines;
    DigTimes digs;
};

class PilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        dir = std::filesystem::temp_directory_path() / ("snout-pilot-" + std::to_string(::getpid()));
        engine::log::SetEchoToStderr(false);
        // The designer's own tuning, which is what these pilots are here to judge.
        Game::SetData(LoadGameData(SNOUT_ASSET_DIR));
    }
    void TearDown() override {
        engine::log::SetEchoToStderr(true);
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }

    Outcome Run(PilotSkill p_pilot, int p_seed, int p_matches) {
        std::filesystem::remove_all(dir);
        Game::User() = UserData{};
        Outcome outcome;
        auto fitter = std::make_shared<ProbeFitter>(ProbeFitter{&outcome.digs});
        NotificationSystem::Subscribe(fitter);
        std::ostringstream out;
        SimulationOptions options;
        options.matches = p_matches;
        options.seed = p_seed;
        options.dataDir = dir.string();
        options.pilot = p_pilot;
        EXPECT_EQ(RunSimulation(options, out), 0) << "every match ran to its end";
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) outcome.lines.push_back(nlohmann::json::parse(line));
        return outcome;
    }

    std::filesystem::path dir;
};

TEST_F(PilotTest, ACasualPlayerFindsTreasuresWinsSomeLosesSomeAndDigsWhatItStandsBy) {
    int regular = 0, found = 0, wins = 0;
    DigTimes digs;
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Outcome o = Run(PilotSkill::Casual, seed, 12);
        ASSERT_EQ(o.lines.size(), 12u);
        EXPECT_EQ(o.lines[0]["pilot"], "casual");
        EXPECT_EQ(o.lines[1]["matchCount"], 1);
        for (const auto& j : o.lines) {
            if (j["matchCount"].get<int>() < 2) continue;
            ++regular;
            found += j["dogs"][0]["score"].get<int>() > 0;
            wins += j["won"].get<bool>();
        }
        digs.seconds.insert(digs.seconds.end(), o.digs.seconds.begin(), o.digs.seconds.end());
        digs.misses += o.digs.misses;
    }
    ASSERT_GT(regular, 0);
    EXPECT_GE(found, regular * 7 / 10) << found << " of " << regular << " regular matches with a find";
    EXPECT_GT(wins, 0) << "a casual player wins now and then";
    EXPECT_LT(wins, regular) << "...and loses now and then";

    ASSERT_GE(digs.seconds.size(), 20u);
    std::sort(digs.seconds.begin(), digs.seconds.end());
    const float median = digs.seconds[digs.seconds.size() / 2];
    const size_t stays = digs.seconds.size() + static_cast<size_t>(digs.misses);
    const auto withinASecond = static_cast<size_t>(
        std::upper_bound(digs.seconds.begin(), digs.seconds.end(), 1.0f) - digs.seconds.begin());
    const auto atOnce = static_cast<size_t>(std::upper_bound(digs.seconds.begin(), digs.seconds.end(), 0.0f) -
                                            digs.seconds.begin());
    RecordProperty("digMedianSeconds", std::to_string(median));
    RecordProperty("digAtOnce", std::to_string(atOnce));
    RecordProperty("digLater", [&] {
        std::string all;
        for (size_t i = atOnce; i < digs.seconds.size(); ++i)
            all += std::to_string(digs.seconds[i]).substr(0, 4) + " ";
        return all;
    }());
    RecordProperty("digMisses", std::to_string(digs.misses));
    RecordProperty("finds", std::to_string(found) + "/" + std::to_string(regular));
    RecordProperty("wins", std::to_string(wins) + "/" + std::to_string(regular));
    RecordProperty("digWithinASecond", std::to_string(withinASecond) + "/" + std::to_string(stays));
    EXPECT_LE(median, 1.0f) << "half the stays by a treasure end in a dig within a second";
    EXPECT_GE(withinASecond * 4, stays * 3)
        << withinASecond << " of " << stays << " stays by a treasure dug within a second";
}

TEST_F(PilotTest, PilotsPlayTheSameMatchesFromTheSameSeedAndEachTheirOwn) {
    std::vector<std::string> first;
    for (PilotSkill pilot : {PilotSkill::Expert, PilotSkill::Skilled, PilotSkill::Casual}) {
        SCOPED_TRACE(PilotSkillName(pilot));
        Outcome a = Run(pilot, 4, 3), b = Run(pilot, 4, 3);
        ASSERT_EQ(a.lines.size(), 3u);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(a.lines[0]["pilot"], PilotSkillName(pilot));
        first.push_back(a.lines[2]["dogs"].dump());
    }
    EXPECT_NE(first[0], first[2]) << "the casual pilot is not the expert under another name";
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(SimulationOptions{}.pilot, PilotSkill::Expert);
}

TEST(PilotNames, ReadBackAndRefuseOthers) {
    for (PilotSkill pilot : {PilotSkill::Expert, PilotSkill::Skilled, PilotSkill::Casual})
        EXPECT_EQ(ParsePilotSkill(PilotSkillName(pilot)), pilot);
    for (const char* wrong : {"", "Casual", "novice", "expert "})
        EXPECT_FALSE(ParsePilotSkill(wrong)) << wrong;
}

}  // namespace
}  // namespace Tarvo
