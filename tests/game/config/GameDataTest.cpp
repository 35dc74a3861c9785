/*
 * Checks the game's configuration data: XP per level, the opponent name list, cosmetic and skin
 * lookup, and the validator run over the built-in defaults. Most tests hold a table of cases and
 * loop over it, printing the case's label or input when one fails. Name lists are tested twice,
 * first from text in memory and then through real files in a temporary folder, which adds read
 * failures and the byte order mark. The last two tests belong together: the defaults must pass the
 * validator, then copies of them are broken in one place at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/config/GameData.h"
#include "game/config/GameDataDefaults.h"
#include "game/config/GameDataLoader.h"

using namespace Tarvo;

namespace {

using Names = std::vector<std::pair<int, std::string>>;

// Turns the list into plain pairs of group number and name, in list order, so that one EXPECT_EQ
// compares the whole result and prints it on failure.
Names Flatten(const OpponentData& p_data) {
    Names out;
    for (const auto& o : p_data.m_opponents) out.emplace_back(o.m_countryId, o.m_name);
    return out;
}

TEST(GameDataTest, XpForLevel) {
    struct Case {
        int level, xp;
    } cases[] = {{-3, 5}, {0, 5},   {1, 5},   {2, 5},   {3, 10},  {4, 10},  {5, 10},  {6, 20},
                 {9, 20}, {10, 30}, {14, 30}, {15, 40}, {19, 40}, {20, 50}, {25, 50}, {40, 50}};
    // The levels sit on both sides of each step: 2 still gives 5 and 3 gives 10, 19 gives 40 and
    // 20 gives 50. Levels below 1 get the lowest value, and from 20 up it stays at 50.
    for (const Case& c : cases) EXPECT_EQ(GameData::GetXpForLevel(c.level), c.xp) << "level " << c.level;
}

// A name's group number is the count of '#' lines above it, so the text after '#' plays no part:
// "#a\n#b\n#c\nBo" puts Bo in group 3.
TEST(GameDataTest, NamesTextGroups) {
    struct Case {
        const char* label;
        std::string text;
        Names expected;
    } cases[] = {
        {"headers open groups", "#a\nRex\nMax\n#b\nBo", {{1, "Rex"}, {1, "Max"}, {2, "Bo"}}},
        {"names before the first header", "Ace\n#a\nRex\n", {{0, "Ace"}, {1, "Rex"}}},
        {"empty line is an empty name", "#a\nRex\n\nMax\n", {{1, "Rex"}, {1, ""}, {1, "Max"}}},
        {"CRLF line endings", "#a\r\nRex\r\n#b\r\nBo\r\n", {{1, "Rex"}, {2, "Bo"}}},
        {"a line is taken whole", "#a\n Sir Wags \n", {{1, " Sir Wags "}}},
        {"empty groups still count", "#a\n#b\n#c\nBo", {{3, "Bo"}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        OpponentData data;
        // Parsing must replace the list, not add to it. The stale entry would show up in every
        // comparison otherwise, even for the empty text.
        data.m_opponents = {{9, "stale"}};
        data.UpdateListFromText(c.text);
        EXPECT_EQ(Flatten(data), c.expected) << c.label;
    }
}

class NamesFileTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests of this fixture don't share a folder. The
    // initialiser runs while the fixture is built, when the current test is already known.
    std::filesystem::path _dir =
        std::filesystem::temp_directory_path() /
        ("snout_names_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(_dir); }
    void TearDown() override { std::filesystem::remove_all(_dir); }
};

TEST_F(NamesFileTest, UnreadableFileLeavesTheListUntouched) {
    OpponentData data;
    data.m_opponents = {{2, "Keep"}};
    // Two ways to fail: a path that does not exist, and a folder, which exists but holds no text
    // to read.
    for (const auto& path : {_dir / "missing.txt", _dir}) {
        EXPECT_FALSE(data.UpdateList(path.string())) << path;
        EXPECT_EQ(Flatten(data), (Names{{2, "Keep"}})) << path;
    }
}

TEST_F(NamesFileTest, ReadsTheFileAsWritten) {
    const auto path = _dir / "names.txt";
    // Binary mode keeps the bytes as given; text mode on Windows would turn each "\n" into "\r\n".
    // The two escaped bytes are one UTF-8 letter and must come through unchanged.
    std::ofstream(path, std::ios::binary) << "#a\r\nR\xC3\xA9x\r\n#b\r\nBo";
    OpponentData data;
    ASSERT_TRUE(data.UpdateList(path.string()));
    EXPECT_EQ(Flatten(data), (Names{{1, "R\xC3\xA9x"}, {2, "Bo"}}));
}

// A mark left in place would do more than spoil a name: the line would no longer start with '#',
// so "#a" would be read as a name and Rex would land in group 0.
TEST_F(NamesFileTest, AByteOrderMarkIsNotPartOfTheFirstName) {
    struct Case {
        const char* what;
        std::string text;
        Names expected;
    } cases[] = {
        {"before a name", "\xEF\xBB\xBFRex\nBo", {{0, "Rex"}, {0, "Bo"}}},
        {"before a group line", "\xEF\xBB\xBF#a\r\nRex", {{1, "Rex"}}},
        {"only at the start",
         "Rex\n\xEF\xBB\xBF"
         "Bo",
         {{0, "Rex"},
          {0,
           "\xEF\xBB\xBF"
           "Bo"}}},
        {"a file of just the mark", "\xEF\xBB\xBF", {}},
    };
    // Some literals are split after \xBF because a hex escape takes in every hex digit that
    // follows, and the B of "Bo" is one.
    for (const Case& c : cases) {
        const auto path = _dir / "names.txt";
        std::ofstream(path, std::ios::binary) << c.text;
        OpponentData data;
        ASSERT_TRUE(data.UpdateList(path.string())) << c.what;
        EXPECT_EQ(Flatten(data), c.expected) << c.what;
    }
}

// Ids count from 1, so id 2 is m_hats[1], and the flag picks hats when true and glasses when
// false. Comparing addresses shows that the result points into the list itself.
TEST(GameDataTest, CosmeticAtIsByPosition) {
    GameData d;
    d.m_hats = {{1, "Hat_01"}, {2, "Hat_02"}};
    d.m_glasses = {{1, "Glasses_01"}};
    EXPECT_EQ(d.CosmeticAt(true, 2), &d.m_hats[1]);
    EXPECT_EQ(d.CosmeticAt(false, 1), &d.m_glasses[0]);
    for (int id : {0, -1, 3}) EXPECT_EQ(d.CosmeticAt(true, id), nullptr) << id;
    EXPECT_EQ(d.CosmeticAt(false, 2), nullptr);
}

TEST(GameDataTest, FindSkinGivesTheFirstMatch) {
    GameData d;
    d.m_skins.resize(3);
    d.m_skins[0].m_id = 4;
    d.m_skins[1].m_id = 9;
    d.m_skins[2].m_id = 9;
    EXPECT_EQ(d.FindSkin(9), &d.m_skins[1]);
    EXPECT_EQ(d.FindSkin(5), nullptr);
}

// The next test depends on this: a fault already present in the defaults could be reported ahead
// of the one it plants.
TEST(GameDataTest, BuiltInDefaultsHoldEveryInvariant) {
    EXPECT_EQ(FirstConfigProblem(BuiltInGameData()), "");
}

// Each broken invariant is found and named by its field.
TEST(GameDataTest, ConfigProblemsAreNamedByField) {
    struct Case {
        std::function<void(GameData&)> breakIt;
        const char* problem;
    } cases[] = {
        {[](GameData& d) { d.m_levels.clear(); }, "m_levels: expected at least one level"},
        {[](GameData& d) { d.m_levels[1].m_areaSize = 0; },
         "m_levels[1].m_areaSize: expected 1 to 1000, got 0"},
        {[](GameData& d) { d.m_levels[0].m_areaSize = kMaxAreaSize + 1; },
         "m_levels[0].m_areaSize: expected 1"},
        {[](GameData& d) { d.m_environments.clear(); }, "m_environments: expected at least one environment"},
        {[](GameData& d) { d.m_environments[0].m_objects.clear(); }, "m_environments[0].m_objects: expected"},
        {[](GameData& d) { d.m_environments[1].m_areaObject.clear(); },
         "m_environments[1].m_areaObject: must"},
        {[](GameData& d) { d.m_skins[0].m_id = 77; }, "m_skins: no skin with m_id 1"},
        {[](GameData& d) { d.m_skins.back().m_id = 77; }, "m_skins: no skin with m_id 101"},
        {[](GameData& d) { d.m_skins[2].m_id = 1; }, "m_skins[2].m_id: id 1 already used by m_skins[0]"},
        {[](GameData& d) { d.m_skins[1].m_id = 0; }, "m_skins[1].m_id: expected a positive id"},
        {[](GameData& d) { d.m_levels[0].m_opponentNumber = 5.5f; },
         "m_skins: 6 skins, but the levels need 7"},
        {[](GameData& d) { std::swap(d.m_hats[0], d.m_hats[1]); }, "m_hats[0].m_id: expected 1"},
        {[](GameData& d) { d.m_glasses.clear(); }, "m_glasses: expected at least one entry"},
        {[](GameData& d) { d.m_opponents.m_opponents.clear(); }, "m_opponents: expected at least one name"},
        {[](GameData& d) { d.m_goldBonePercentUser = engine::Curve::Constant(1.5f); },
         "m_goldBonePercentUser[0].value: a chance must lie in 0..1"},
        {[](GameData& d) { d.m_gift.clear(); }, "m_gift: must not be empty"},
    };
    // Every case starts from a fresh copy, so faults don't pile up. rfind with position 0 can
    // match just at the start, which makes it a "begins with" check; a case may therefore give
    // only the first part of the message.
    for (const Case& c : cases) {
        GameData d = BuiltInGameData();
        c.breakIt(d);
        EXPECT_EQ(FirstConfigProblem(d).rfind(c.problem, 0), 0u) << FirstConfigProblem(d);
    }
}

}  // namespace
