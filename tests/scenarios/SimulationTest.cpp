// A seeded run of whole headless matches, checked in aggregate: the opponents' difficulty settles
// the user's win rate, the coefficient follows the results, the opponents play properly (they
// score, stay inside the fence and never stand pressed against the fence or a decoration), and the
// loop around the matches hands out what the saved profile then owns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

// Enough matches for the win-rate band and the grants below while the Debug binary stays within
// a few seconds.
constexpr int kMatches = 60;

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
    // coefficient moves freely. A sample of 60 has a standard error of about 0.06, so the band is
    // about three of them each side.
    const double winRate = static_cast<double>(wins) / kMatches;
    EXPECT_GE(winRate, 0.5);
    EXPECT_LE(winRate, 0.9);
    // Opponents score in regular matches: in nearly all of them, and several points a match.
    ASSERT_GT(regular, 0);
    EXPECT_GE(regularWithOpponentPoints, regular * 9 / 10);
    EXPECT_GE(static_cast<double>(opponentPoints) / regular, 3.0);

    // Every grant is new, the level-up gifts are opened as they come, and the saved profile owns
    // exactly the starting items plus what the grants say.
    const UserData fresh;
    std::map<std::string, std::set<int>> owned{
        {"skin", {fresh.m_skins.begin(), fresh.m_skins.end()}}, {"hat", {}}, {"glasses", {}}};
    int grants = 0, lastCounter = 0;
    for (const auto& j : lines) {
        for (const auto& g : j["grants"]) {
            ++grants;
            EXPECT_TRUE(g["from"] == "level" || g["from"] == "found") << g.dump();
            EXPECT_TRUE(owned[g["kind"].get<std::string>()].insert(g["id"].get<int>()).second)
                << g.dump() << " was owned already";
        }
        EXPECT_GE(j["giftStack"].get<int>(), 0);
        lastCounter = j["rewardCounter"].get<int>();
    }
    EXPECT_EQ(lastCounter, grants) << "the reward step advances once per grant";
    // Sixty matches climb past level 10: the small built-in catalogue is handed out whole.
    int giftable = static_cast<int>(Game::Data().m_hats.size() + Game::Data().m_glasses.size());
    for (const SkinSetting& skin : Game::Data().m_skins)
        if (skin.m_unlockMode == UnlockMode::Gift &&
            std::find(fresh.m_skins.begin(), fresh.m_skins.end(), skin.m_id) == fresh.m_skins.end())
            ++giftable;
    EXPECT_EQ(grants, giftable);
    Game::User() = UserData{};
    engine::Device::SetStorageDir(dir.string());
    Game::LoadUser();
    const UserData& saved = Game::User();
    EXPECT_EQ((std::set<int>(saved.m_skins.begin(), saved.m_skins.end())), owned["skin"]);
    EXPECT_EQ((std::set<int>(saved.m_hats.begin(), saved.m_hats.end())), owned["hat"]);
    EXPECT_EQ((std::set<int>(saved.m_glasses.begin(), saved.m_glasses.end())), owned["glasses"]);
    EXPECT_EQ(saved.m_rewardCounter, grants);
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// The tutorial has no clock and ends at the user's first dig, so a pilot that pushed for ever
// against a rock between its dog and the treasure never ended it (a few seeds in a hundred did).
TEST_F(SimulationTest, EveryTutorialOfASpanOfSeedsEnds) {
    for (int seed = 11; seed <= 35; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove_all(dir);
        Game::User() = UserData{};
        std::ostringstream out;
        SimulationOptions options;
        options.matches = 1;
        options.seed = seed;
        options.dataDir = dir.string();
        options.maxMatchSeconds = 90;
        EXPECT_EQ(RunSimulation(options, out), 0);
        EXPECT_EQ(out.str().find("timedOut"), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// The pilot watches every video offered: with our own network serving them, a found present
// opens after the video; without one (no fill, or a show that fails: the pilot skips the offer)
// it waits and never opens, and the loop goes on to the next match all the same. The run starts
// from a saved profile at the top level with a present waiting, so no level-up gift comes first;
// the present is offered at the very first scene start.
TEST_F(SimulationTest, AFoundPresentOpensOnlyWhenTheVideoPlays) {
    for (AdFill fill : {AdFill::Fill, AdFill::NoFill, AdFill::Fail}) {
        SCOPED_TRACE(AdFillName(fill));
        std::filesystem::remove_all(dir);
        engine::Device::SetStorageDir(dir.string());
        UserData user;
        user.m_gameCount = 30;
        user.m_level = 25;
        user.m_giftFound = true;
        user.m_gameWithoutGift = 3;
        Game::User() = user;
        ASSERT_TRUE(Game::SaveUser());
        std::ostringstream out;
        SimulationOptions options;
        options.matches = 2;
        options.seed = 1;
        options.dataDir = dir.string();
        options.adFill = fill;
        ASSERT_EQ(RunSimulation(options, out), 0);
        std::istringstream in(out.str());
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(lines.size(), 2u);
        // The present is offered at the first scene start, before the first match; with videos, a
        // present dug up in these matches opens after its match too.
        int opened = 0;
        for (const auto& j : lines)
            for (const auto& g : j["grants"]) opened += g["from"] == "found";
        // Every video asked for reaches the attribution kit's own file (tracking follows the
        // analytics choice, which the run answers with on).
        int watches = 0;
        std::ifstream attribution(dir / "attribution.jsonl");
        for (std::string line; std::getline(attribution, line);)
            watches += nlohmann::json::parse(line)["name"] == "Watch rewarded video";
        EXPECT_EQ(watches > 0, fill != AdFill::NoFill) << "with no fill the present is never offered";
        if (fill == AdFill::Fill) EXPECT_EQ(watches, 1 + opened);
        if (fill == AdFill::Fill) {
            EXPECT_GE(lines[0]["rewardCounter"].get<int>(), 1);
            EXPECT_EQ(lines[1]["rewardCounter"].get<int>(), 1 + opened) << "every reward came from a present";
            continue;
        }
        EXPECT_EQ(opened, 0);
        for (const auto& j : lines) {
            EXPECT_TRUE(j["giftFound"].get<bool>()) << "the present keeps waiting";
            EXPECT_EQ(j["rewardCounter"].get<int>(), 0);
        }
    }
}

}  // namespace
}  // namespace Tarvo
