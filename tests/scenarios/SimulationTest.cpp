// A seeded run of whole headless matches, checked in aggregate: the opponents' difficulty settles
// the user's win rate, the coefficient follows the results, and the opponents play properly (they
// score, stay inside the fence and never stand pressed against the fence or a decoration).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "game/config/GameDataDefaults.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

// Enough matches for the win-rate band below while the Debug binary stays within a few seconds.
constexpr int kMatches = 50;

class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("snout-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Game::SetData(BuiltInGameData());
        Game::User() = UserData{};
        Game::m_forceStartGame = false;
        engine::log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::log::SetEchoToStderr(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(SimulationTest, SeededMatchesBalanceAndOpponentsPlayProperly) {
    std::ostringstream out;
    SimulationOptions options;
    options.matches = kMatches;
    options.seed = 1;
    options.dataDir = dir.string();
    ASSERT_EQ(RunSimulation(options, out), 0) << "every match ran to its end";

    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(static_cast<int>(lines.size()), kMatches);

    int wins = 0, regular = 0, regularWithOpponentPoints = 0, opponentPoints = 0;
    double coef = 0;  // a new profile starts at 0
    for (const auto& j : lines) {
        SCOPED_TRACE("match " + std::to_string(j["match"].get<int>()));
        // A user's dog without a point is booked as a loss, though it heads the list afterwards.
        const bool won = j["won"].get<bool>() && j["dogs"][0]["score"].get<int>() > 0;
        wins += won;
        // The coefficient rises by 0.2 after a win and falls by 0.5 after a loss, held to 0..1.
        coef = std::clamp(coef + (won ? 0.2 : -0.5), 0.0, 1.0);
        const double reported = j["coefDifficulty"].get<double>();
        EXPECT_GE(reported, 0.0);
        EXPECT_LE(reported, 1.0);
        EXPECT_NEAR(reported, coef, 1e-3);
        coef = reported;

        EXPECT_EQ(j["stuck"].get<int>(), 0)
            << "no opponent pressed against the fence or a decoration over 2 s";
        EXPECT_TRUE(j["insideFence"].get<bool>()) << "every dog inside the fence at game over";
        if (j["matchCount"].get<int>() >= 2) {
            ++regular;
            int points = 0;
            for (const auto& s : j["opponentScores"]) points += s.get<int>();
            opponentPoints += points;
            regularWithOpponentPoints += points > 0;
        }
    }
    // The steps balance where 0.2 p = 0.5 (1 - p): the user wins p = 5/7 of the matches once the
    // coefficient moves freely. A sample of 50 has a standard error of about 0.065, so the band is
    // about three of them each side.
    const double winRate = static_cast<double>(wins) / kMatches;
    EXPECT_GE(winRate, 0.5);
    EXPECT_LE(winRate, 0.9);
    // Opponents score in regular matches: in nearly all of them, and several points a match.
    ASSERT_GT(regular, 0);
    EXPECT_GE(regularWithOpponentPoints, regular * 9 / 10);
    EXPECT_GE(static_cast<double>(opponentPoints) / regular, 3.0);
}

}  // namespace
}  // namespace Tarvo
