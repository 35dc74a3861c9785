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
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Simulation.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/config/GameDataLoader.h"
#include "game/platform/Kits.h"
#include "game/progression/Game.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Enough matches for the win-rate band and the grants below while the Debug binary stays within
// a few seconds.
constexpr int kMatches = 60;

class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        dir = std::filesystem::temp_directory_path() / ("snout-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Game::SetData(BuiltInGameData());
        engine::log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::log::SetEchoToStderr(true);
        snout_test::ResetProcessState();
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
    // The steps balance where 0.2 p = 0.5 (1 - p): the user wins p = 5/7 of the matches while the
    // coefficient moves freely. This pilot reads the nose's exact bearing, though, and beats even
    // the sharpest opponents about nine times in ten, so the coefficient mostly sits at 1 and the
    // rate lies above 5/7: the check is that it is neither crushed nor unbeaten (three or more
    // losses in 60). Players who steer as people do are the pilot test's business.
    const double winRate = static_cast<double>(wins) / kMatches;
    EXPECT_GE(winRate, 0.5);
    EXPECT_LE(wins, kMatches - 3);
    // Opponents score in regular matches: in nearly all of them, and several points a match.
    ASSERT_GT(regular, 0);
    EXPECT_GE(regularWithOpponentPoints, regular * 9 / 10);
    EXPECT_GE(static_cast<double>(opponentPoints) / regular, 3.0);

    // Every grant is new, the level-up gifts are opened as they come, and the saved profile owns
    // exactly the starting items plus what the grants say.
    const UserData fresh;
    std::map<std::string, std::set<int>> owned{
        {"skin", {fresh.m_skins.begin(), fresh.m_skins.end()}}, {"hat", {}}, {"glasses", {}}};
    int grants = 0, videoGrants = 0, lastCounter = 0;
    for (const auto& j : lines) {
        for (const auto& g : j["grants"]) {
            ++grants;
            EXPECT_TRUE(g["from"] == "level" || g["from"] == "found" || g["from"] == "video") << g.dump();
            if (g["from"] == "video") {
                ++videoGrants;
                const SkinSetting* skin = Game::Data().FindSkin(g["id"].get<int>());
                ASSERT_NE(skin, nullptr) << g.dump();
                EXPECT_EQ(skin->m_unlockMode, UnlockMode::WatchAd) << g.dump();
            }
            EXPECT_TRUE(owned[g["kind"].get<std::string>()].insert(g["id"].get<int>()).second)
                << g.dump() << " was owned already";
        }
        EXPECT_GE(j["giftStack"].get<int>(), 0);
        lastCounter = j["rewardCounter"].get<int>();
    }
    EXPECT_EQ(lastCounter, grants - videoGrants) << "the reward step advances once per gift";
    // Sixty matches climb past level 10: the small built-in catalogue is handed out whole.
    // The shipped ad setting fills every video, so each dog a video unlocks is watched for too.
    int giftable = static_cast<int>(Game::Data().m_hats.size() + Game::Data().m_glasses.size());
    int byVideo = 0;
    for (const SkinSetting& skin : Game::Data().m_skins) {
        const bool owned0 =
            std::find(fresh.m_skins.begin(), fresh.m_skins.end(), skin.m_id) != fresh.m_skins.end();
        if (owned0) continue;
        giftable += skin.m_unlockMode == UnlockMode::Gift;
        byVideo += skin.m_unlockMode == UnlockMode::WatchAd;
    }
    EXPECT_EQ(grants - videoGrants, giftable);
    EXPECT_EQ(videoGrants, byVideo);
    Game::User() = UserData{};
    engine::Device::SetStorageDir(dir.string());
    Game::LoadUser();
    const UserData& saved = Game::User();
    EXPECT_EQ((std::set<int>(saved.m_skins.begin(), saved.m_skins.end())), owned["skin"]);
    EXPECT_EQ((std::set<int>(saved.m_hats.begin(), saved.m_hats.end())), owned["hat"]);
    EXPECT_EQ((std::set<int>(saved.m_glasses.begin(), saved.m_glasses.end())), owned["glasses"]);
    EXPECT_EQ(saved.m_rewardCounter, grants - videoGrants);
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

// The lines of a run of seed p_seed from a fresh profile in p_dir, one per match.
std::vector<std::string> SeededLines(const std::filesystem::path& p_dir, int p_seed, int p_matches) {
    std::filesystem::remove_all(p_dir);
    Game::User() = UserData{};
    std::ostringstream out;
    SimulationOptions options;
    options.matches = p_matches;
    options.seed = p_seed;
    options.dataDir = p_dir.string();
    EXPECT_EQ(RunSimulation(options, out), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A handle's slot is whichever one was free when its object was made, so slot order follows all
// the process made and freed before: menus, HUD labels, ground art, an earlier test. A seeded run
// must give the same lines whatever slots its objects get, or a match recorded in the window
// would play out otherwise headless. The spares below take slots before the run and free them
// again in ascending order, so the table hands them out highest first: the run's objects get
// slots in the reverse of the order they are made in.
struct SlotHistory {
    const char* name;
    int spares;     // objects made before the run
    int keepEvery;  // every keepEvery-th spare stays alive through the run; 0: none does
};

TEST_F(SimulationTest, SeededLinesDoNotDependOnWhichHandleSlotsTheObjectsGet) {
    // Seed 4 has dogs meet the ball in the same step early on, so the order the pairs are
    // reported in shows in the lines within a few matches.
    constexpr int kSeed = 4, kRunMatches = 10;
    const std::vector<std::string> plain = SeededLines(dir, kSeed, kRunMatches);
    ASSERT_EQ(static_cast<int>(plain.size()), kRunMatches);
    const SlotHistory cases[] = {
        {"every spare freed", 3000, 0},
        {"every third spare held", 3000, 3},
    };
    for (const SlotHistory& c : cases) {
        SCOPED_TRACE(c.name);
        snout_test::ResetProcessState();
        Game::SetData(BuiltInGameData());
        engine::log::SetEchoToStderr(false);
        std::vector<std::unique_ptr<engine::Object>> spares;
        for (int i = 0; i < c.spares; ++i) spares.push_back(std::make_unique<engine::Object>());
        for (int i = 0; i < c.spares; ++i)
            if (c.keepEvery == 0 || i % c.keepEvery != 0) spares[static_cast<size_t>(i)].reset();
        const std::vector<std::string> lines = SeededLines(dir, kSeed, kRunMatches);
        ASSERT_EQ(lines.size(), plain.size());
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] != plain[i]) {
                ADD_FAILURE() << "match " << i + 1 << " differs:\n  " << lines[i] << "\nwas\n  " << plain[i];
                break;
            }
    }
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
        // Dogs a video unlocks are watched for from the collection as well, the first of them at the
        // first scene start, before any line: the saved profile tells how many.
        Game::User() = UserData{};
        Game::LoadUser();
        int byVideo = 0;
        for (int id : Game::User().m_skins) {
            const SkinSetting* skin = Game::Data().FindSkin(id);
            byVideo += skin && skin->m_unlockMode == UnlockMode::WatchAd;
        }
        EXPECT_EQ(watches > 0, fill != AdFill::NoFill) << "with no fill the present is never offered";
        if (fill != AdFill::Fill) {
            EXPECT_EQ(byVideo, 0);
        }
        if (fill == AdFill::Fill) {
            EXPECT_EQ(watches, 1 + opened + byVideo);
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

// The shipped catalogue and names, for runs that must see the game as players get it.
class ShippedSimulationTest : public SimulationTest {
protected:
    void SetUp() override {
        SimulationTest::SetUp();
        Game::SetData(LoadGameData(SNOUT_ASSET_DIR));
    }
    // Plays p_matches from the profile in memory (saved first) and returns the lines.
    std::vector<nlohmann::json> Run(int p_matches, int p_seed, std::optional<AdFill> p_fill = {}) {
        engine::Device::SetStorageDir(dir.string());
        EXPECT_TRUE(Game::SaveUser());
        std::ostringstream out;
        SimulationOptions options;
        options.matches = p_matches;
        options.seed = p_seed;
        options.dataDir = dir.string();
        options.adFill = p_fill;
        EXPECT_EQ(RunSimulation(options, out), 0);
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        EXPECT_EQ(static_cast<int>(lines.size()), p_matches);
        return lines;
    }
};

// Videos that never show leave a found present waiting for good, yet the loop goes on past it: the
// rating prompt still comes when it is due, and the present is announced once, not at every scene
// start that offers it again.
TEST_F(ShippedSimulationTest, WithFailingVideosTheLoopGoesOnPastAWaitingPresent) {
    const std::vector<nlohmann::json> lines = Run(40, 1, AdFill::Fail);
    int waitingFrom = 0, promptAt = 0;
    for (const auto& j : lines) {
        if (!waitingFrom && j["giftFound"].get<bool>()) waitingFrom = j["match"].get<int>();
        if (!promptAt && j["review"]["like"].get<bool>()) promptAt = j["match"].get<int>();
        for (const auto& g : j["grants"]) EXPECT_NE(g["from"], "found") << "no video, no present opened";
    }
    ASSERT_GT(waitingFrom, 0) << "a present was found";
    EXPECT_GT(promptAt, waitingFrom) << "the rating prompt came while the present waited";
    int announced = 0;
    std::ifstream analytics(dir / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        announced += event["kind"] == "design" && event["name"] == "Present Found";
    }
    EXPECT_EQ(announced, 1) << "one present, announced once";
}

// At the level cap only found presents give anything, and they must reach every gift dog: a
// profile at level 25 that owns every other dog (those a video or the calendar unlocks included)
// and every cosmetic, but not four gift dogs, ends a run owning them all.
TEST_F(ShippedSimulationTest, AtTheLevelCapFoundPresentsBringTheLastGiftDogs) {
    const GameData& data = Game::Data();
    const std::set<int> missing{7, 17, 21, 24};
    UserData user;
    user.m_gameCount = 200;
    user.m_level = GameData::LevelMax;
    user.m_like = user.m_review = true;
    user.m_skins.clear();
    for (const SkinSetting& s : data.m_skins) {
        ASSERT_TRUE(!missing.count(s.m_id) || s.m_unlockMode == UnlockMode::Gift) << s.m_id;
        if (!missing.count(s.m_id)) user.m_skins.push_back(s.m_id);
    }
    for (const CosmeticSetting& h : data.m_hats) user.m_hats.push_back(h.m_id);
    for (const CosmeticSetting& g : data.m_glasses) user.m_glasses.push_back(g.m_id);
    Game::User() = user;
    const std::vector<nlohmann::json> lines = Run(40, 1);
    std::set<int> found;
    for (const auto& j : lines)
        for (const auto& g : j["grants"]) {
            EXPECT_EQ(g["from"], "found") << g.dump();
            found.insert(g["id"].get<int>());
        }
    EXPECT_EQ(found, missing);
}

// The score board tells the dogs apart by name: no line of any seed has two dogs of one name.
void ExpectNamesDiffer(const std::vector<nlohmann::json>& p_lines) {
    for (const auto& j : p_lines) {
        std::set<std::string> names;
        for (const auto& dog : j["dogs"]) names.insert(dog["name"].get<std::string>());
        EXPECT_EQ(names.size(), j["dogs"].size())
            << "seed " << j["seed"] << " match " << j["match"] << ": " << j["dogs"].dump();
    }
}

// A long run as the game ships: 250 matches from a new profile with videos served end owning every
// dog a gift or a video can give (the level-up gifts stop at level 25; found presents bring the
// rest), and no match of it, nor of a few more seeds, has two dogs of one name.
TEST_F(ShippedSimulationTest, ALongRunEndsOwningEveryGiftAndVideoDog) {
    const std::vector<nlohmann::json> lines = Run(250, 1, AdFill::Fill);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["level"].get<int>(), GameData::LevelMax);
    ExpectNamesDiffer(lines);
    Game::User() = UserData{};
    Game::LoadUser();
    const UserData& saved = Game::User();
    for (const SkinSetting& s : Game::Data().m_skins) {
        if (s.m_unlockMode != UnlockMode::Gift && s.m_unlockMode != UnlockMode::WatchAd) continue;
        EXPECT_NE(std::find(saved.m_skins.begin(), saved.m_skins.end(), s.m_id), saved.m_skins.end())
            << "dog " << s.m_id << " still not owned";
    }
    for (int seed = 2; seed <= 4; ++seed) {
        std::filesystem::remove_all(dir);
        Game::User() = UserData{};
        ExpectNamesDiffer(Run(15, seed));
    }
}

// An ad network that plays its video at once and reports the reward (or not) before the close.
class InstantAds : public fakes::FakeAdsKit {
public:
    explicit InstantAds(bool p_reward) : _reward(p_reward) {}
    void ShowRewardedVideo() override {
        ++shows;
        if (!listener) return;
        if (_reward) listener->RewardedVideoAdRewardedEvent("rewarded");
        listener->RewardedVideoAdClosedEvent();
    }

private:
    bool _reward;
};

struct VideoRunCase {
    const char* name;
    bool ready, rewarded;
    int videoGrants;  // grants "from": "video" over the run
    bool watched;     // a video was shown at all
};

void PrintTo(const VideoRunCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const VideoRunCase kVideoRuns[] = {
    {"AnOfferedVideoUnlocksTheVideoDog", true, true, 1, true},
    {"AVideoWithoutItsRewardUnlocksNothing", true, false, 0, true},
    {"NoVideoNoVisit", false, false, 0, false},
};

class SimulationVideoTest : public SimulationTest, public ::testing::WithParamInterface<VideoRunCase> {};

// The pilot visits the collection from the home screen and watches a video for the dog it unlocks.
TEST_P(SimulationVideoTest, TheGrantsShowDogsUnlockedByVideo) {
    const VideoRunCase& c = GetParam();
    fakes::FakeKits kits;
    auto ads = std::make_unique<InstantAds>(c.rewarded);
    InstantAds& network = *ads;
    network.ready = c.ready;
    Kits::SetAds(std::move(ads));
    std::ostringstream out;
    SimulationOptions options;
    options.matches = 4;
    options.seed = 1;
    options.dataDir = dir.string();
    ASSERT_EQ(RunSimulation(options, out), 0);
    int videoGrants = 0;
    const GameData catalogue = BuiltInGameData();
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const nlohmann::json parsed = nlohmann::json::parse(line);
        for (const auto& grant : parsed["grants"]) {
            if (grant["from"] != "video") continue;
            ++videoGrants;
            EXPECT_EQ(grant["kind"], "skin");
            const SkinSetting* skin = catalogue.FindSkin(grant["id"].get<int>());
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->m_unlockMode, UnlockMode::WatchAd);
        }
    }
    EXPECT_EQ(videoGrants, c.videoGrants);
    EXPECT_EQ(network.shows > 0, c.watched);
    if (c.rewarded) {
        EXPECT_EQ(network.shows, 1) << "nothing left to unlock after the one video dog";
    }
}

INSTANTIATE_TEST_SUITE_P(Videos, SimulationVideoTest, ::testing::ValuesIn(kVideoRuns),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
}  // namespace Tarvo
