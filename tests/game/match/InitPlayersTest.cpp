// Dressing the dogs at the start of a match.
#include <set>
#include <string>
#include <vector>

#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class InitPlayersTest : public MatchFixture {
protected:
    // The match flow is off, so the counter is what starts the match, for count 0 too. Profile,
    // game data and random seed have to be set before this call to affect the dressing.
    void StartMatch(int matchCount) {
        LoadMatch(matchCount, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
    }
    // Needs a loaded match: without a controller GameController::Opponents() is null and the loop
    // would dereference it.
    std::vector<Player*> Opponents() {
        std::vector<Player*> out;
        for (auto& o : *GameController::Opponents()) out.push_back(o.Get());
        return out;
    }
};

TEST_F(InitPlayersTest, UserDogWearsTheProfileAndOpponentsTakeDistinctOtherSkins) {
    Game::User().m_skinSelected = 2;
    // The pointer leads into the current game data, so the data must not be replaced while it is
    // in use.
    const SkinSetting* two = Game::Data().FindSkin(2);
    ASSERT_NE(two, nullptr);
    Game::User().SelectHat(*two, 1);
    StartMatch(3);
    Player* user = GameController::UserPlayer();
    EXPECT_EQ(user->Index(), 0);
    EXPECT_EQ(user->GetSkinSetting()->m_id, 2);
    EXPECT_EQ(user->Hat(), 1);
    EXPECT_EQ(user->Name(), two->m_defaultName);
    std::set<int> skins;
    int index = 1;
    for (Player* o : Opponents()) {
        EXPECT_EQ(o->Index(), index++);
        ASSERT_NE(o->GetSkinSetting(), nullptr);
        EXPECT_NE(o->GetSkinSetting()->m_id, 2);
        skins.insert(o->GetSkinSetting()->m_id);
        EXPECT_FALSE(o->Name().empty());
    }
    // A set drops duplicates, so equal sizes mean that no two opponents share a skin.
    EXPECT_EQ(skins.size(), Opponents().size());
}

TEST_F(InitPlayersTest, NoCosmeticsForOpponentsInTheFirstTwoMatches) {
    // Hat and glasses id 0 means nothing is worn.
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        StartMatch(count);
        for (Player* o : Opponents()) {
            EXPECT_EQ(o->Hat(), 0);
            EXPECT_EQ(o->Glasses(), 0);
        }
    }
}

// With two skins and one of them the user's, four opponents can't all differ, so distinct skins
// aren't asked for here, just that nobody goes without one.
TEST_F(InitPlayersTest, SmallCataloguesAndEmptyListsStillDressEveryDog) {
    GameData data = BuiltInGameData();
    data.m_skins.resize(2);  // the user's skin and one more, for four opponents
    data.m_hats.clear();
    data.m_glasses.clear();
    data.m_opponents.m_opponents.clear();
    // A single level serves match count 5 as well, since the last level is kept for higher counts;
    // it fixes the number of opponents at 4.
    data.m_levels = {{"", 20, 4}};
    Game::SetData(data);
    StartMatch(5);
    ASSERT_EQ(Opponents().size(), 4u);
    for (Player* o : Opponents()) {
        ASSERT_NE(o->GetSkinSetting(), nullptr);
        EXPECT_EQ(o->Hat(), 0);
        EXPECT_EQ(o->Glasses(), 0);
        EXPECT_EQ(o->Name(), o->GetSkinSetting()->m_defaultName) << "no names: the skin's own name";
    }
}

TEST_F(InitPlayersTest, SameSeedDressesTheSameWay) {
    auto dress = [&] {
        TearDown();
        // SetUp seeds the generator with 7, so both runs draw from the same starting point. Count
        // 4 is late enough for hats and glasses to be drawn too.
        SetUp();
        StartMatch(4);
        std::vector<std::string> out;
        for (Player* o : Opponents())
            out.push_back(o->Name() + "/" + std::to_string(o->GetSkinSetting()->m_id) + "/" +
                          std::to_string(o->Hat()) + "/" + std::to_string(o->Glasses()));
        return out;
    };
    // The lists are compared in order, so the same outfits handed to different dogs would fail.
    EXPECT_EQ(dress(), dress());
}

// From the third match on each opponent tosses a coin for a hat and one for glasses. Over many
// seeds both outcomes of both coins turn up, and what is worn is a catalogue entry's id.
TEST_F(InitPlayersTest, OpponentsWearCosmeticsFromTheThirdMatchOn) {
    GameData data = BuiltInGameData();
    data.m_levels = {{"", 20, 4}};
    std::set<int> hats, glasses;
    for (int seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        Game::SetData(data);
        // The seed has to follow SetUp, which sets its own, and precede StartMatch, which draws
        // the outfits. 12 seeds with 4 opponents give 48 tosses per coin, and fixed seeds make the
        // outcome repeatable.
        engine::Random::InitState(seed);
        StartMatch(2);
        for (Player* o : Opponents()) {
            hats.insert(o->Hat());
            glasses.insert(o->Glasses());
        }
    }
    // With 0 in the set, a size above 1 proves at least one real hat.
    EXPECT_TRUE(hats.count(0) && hats.size() > 1) << "some bare heads and some hats";
    EXPECT_TRUE(glasses.count(0) && glasses.size() > 1);
    // The data of the last round is still installed here, and it is the same for all seeds, so ids
    // gathered in earlier rounds can be looked up in it.
    for (int id : hats) EXPECT_TRUE(id == 0 || Game::Data().CosmeticAt(true, id)) << id;
    for (int id : glasses) EXPECT_TRUE(id == 0 || Game::Data().CosmeticAt(false, id)) << id;
}

// The score board and the name tags tell the dogs apart by name, so no two dogs of a match share
// one, the user's dog included (a dog may be renamed to a name in the pool). Small pools make a
// clash likely on every seed; a pool with too few names still dresses every dog.
TEST_F(InitPlayersTest, NoTwoDogsOfAMatchShareAName) {
    struct Case {
        const char* what;
        std::vector<std::string> pool;
        std::string userName;  // empty: the skin's own
        bool distinct;
    } cases[] = {
        {"exactly as many names as opponents", {"Ada", "Bo", "Cy", "Di"}, "", true},
        {"the user's dog wears a pool name", {"Ada", "Bo", "Cy", "Di", "Ed"}, "Cy", true},
        {"a name listed twice", {"Ada", "Ada", "Bo", "Cy", "Di"}, "", true},
        {"too few names: repeats rather than none", {"Ada", "Bo"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            TearDown();
            SetUp();
            GameData data = BuiltInGameData();
            data.m_levels = {{"", 20, 4}};
            data.m_opponents.m_opponents.clear();
            for (const std::string& name : c.pool) data.m_opponents.m_opponents.push_back({0, name});
            Game::SetData(data);
            if (!c.userName.empty()) Game::User().SetName(*Game::User().SkinSelected(), c.userName);
            engine::Random::InitState(seed);
            StartMatch(3);
            ASSERT_EQ(Opponents().size(), 4u);
            std::set<std::string> names{GameController::UserPlayer()->Name()};
            if (!c.userName.empty()) {
                EXPECT_EQ(GameController::UserPlayer()->Name(), c.userName);
            }
            for (Player* o : Opponents()) {
                EXPECT_FALSE(o->Name().empty());
                names.insert(o->Name());
            }
            if (c.distinct) {
                EXPECT_EQ(names.size(), 5u) << "five dogs, five names";
            }
        }
    }
}

}  // namespace
}  // namespace Tarvo
