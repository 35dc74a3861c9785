// The reward draw and the grants: which kind a gift gives at each step of the pattern for what is
// still unowned, that only unowned gift skins and cosmetics come out, that a draw finding nothing
// changes nothing, and what a grant does to the profile, its file and the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/config/GameDataDefaults.h"
#include "game/core/Events.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// The built-in catalogue: gift skins 1, 2, 3, 5, 101 (4 is unlocked by a video), hats and glasses 1..3.
const std::vector<int> kGiftSkins{1, 2, 3, 5, 101};
const std::vector<int> kAllCosmetics{1, 2, 3};

// One position in the gift pattern together with what the player owns. The kinds are compared as
// an exact set over many seeds; when nothing is set they are not looked at.
struct DrawCase {
    const char* name;
    int counter;
    std::vector<int> skins, hats, glasses;  // owned
    std::set<RewardType> kinds;             // what the draw may give
    bool nothing = false;                   // -1 and the counter unchanged
};

// Lets GoogleTest print the case's name in place of its raw bytes.
void PrintTo(const DrawCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// The counter picks the step, wrapping after 24, so 24 lands on step 0 again. A step states a
// preference: when its kind is used up the draw turns to the other, as step 2 does with the gift
// skins gone. The two empty cases use counters 0 and 1, a skin step and a cosmetic step, so both
// ways round are seen to find nothing.
const DrawCase kDrawCases[] = {
    {"FirstStepIsASkin", 0, {1, 101}, {}, {}, {RewardType::Skin}},
    {"SecondStepIsACosmetic", 1, {1, 101}, {}, {}, {RewardType::CosmeticHat, RewardType::CosmeticGlasses}},
    {"Counter24WrapsToASkinStep", 24, {1, 101}, {}, {}, {RewardType::Skin}},
    {"SkinStep19", 19, {1, 101}, {}, {}, {RewardType::Skin}},
    {"CosmeticStep23", 23, {1, 101}, {}, {}, {RewardType::CosmeticHat, RewardType::CosmeticGlasses}},
    {"SkinStepWithEveryGiftSkinOwnedGivesACosmetic",
     2,
     kGiftSkins,
     {},
     {},
     {RewardType::CosmeticHat, RewardType::CosmeticGlasses}},
    {"CosmeticStepWithEveryCosmeticOwnedGivesASkin",
     1,
     {1, 101},
     kAllCosmetics,
     kAllCosmetics,
     {RewardType::Skin}},
    {"HatsGoneGivesGlasses", 3, {1, 101}, kAllCosmetics, {}, {RewardType::CosmeticGlasses}},
    {"GlassesGoneGivesHats", 3, {1, 101}, {}, kAllCosmetics, {RewardType::CosmeticHat}},
    {"EverythingOwned", 0, kGiftSkins, kAllCosmetics, kAllCosmetics, {RewardType::Skin}, true},
    {"EverythingButTheVideoSkinOwned", 1, kGiftSkins, kAllCosmetics, kAllCosmetics, {RewardType::Skin}, true},
};

class RewardDrawTest : public ::testing::TestWithParam<DrawCase> {
protected:
    // The draw needs just the game data and the profile, so there is no world, storage or app root
    // here, unlike in the grant tests.
    void SetUp() override { Game::SetData(BuiltInGameData()); }
};

TEST_P(RewardDrawTest, GivesTheStepsKindAmongWhatIsNotOwned) {
    const DrawCase& c = GetParam();
    std::set<RewardType> seenKinds;
    // One draw shows one kind. Forty fixed seeds let both cosmetic kinds come up where both are
    // allowed, and a failure repeats with the same seed.
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        UserData& user = Game::User();
        // Claim advances the counter, so each seed starts again from the same profile.
        user = UserData{};
        user.m_rewardCounter = c.counter;
        user.m_skins = c.skins;
        user.m_hats = c.hats;
        user.m_glasses = c.glasses;
        // A value no catalogue entry has, so the -1 expected below must have been written by
        // Claim.
        int id = 12345;
        RewardType kind = RewardSystem::Claim(id);
        if (c.nothing) {
            // Skin is also the kind returned when nothing is left, so callers have to look at the
            // id to tell an empty draw from a won skin.
            EXPECT_EQ(kind, RewardType::Skin);
            EXPECT_EQ(id, -1);
            EXPECT_EQ(user.m_rewardCounter, c.counter) << "a draw that gives nothing does not advance";
            continue;
        }
        seenKinds.insert(kind);
        EXPECT_TRUE(c.kinds.count(kind)) << "seed " << seed << " gave kind " << static_cast<int>(kind);
        // The counter simply grows by one and is not stored wrapped: a draw at 24 leaves 25.
        EXPECT_EQ(user.m_rewardCounter, c.counter + 1);
        // Hats and glasses share the ids 1 to 3, so the id has to be looked up in the list of the
        // kind drawn. Owning hat 2 says nothing about glasses 2.
        const std::vector<int>& owned = kind == RewardType::Skin          ? c.skins
                                        : kind == RewardType::CosmeticHat ? c.hats
                                                                          : c.glasses;
        EXPECT_EQ(std::count(owned.begin(), owned.end(), id), 0) << "id " << id << " is owned already";
        if (kind == RewardType::Skin) {
            EXPECT_TRUE(std::count(kGiftSkins.begin(), kGiftSkins.end(), id))
                << "skin " << id << " is not a gift skin";
        } else {
            EXPECT_TRUE(id >= 1 && id <= 3) << id;
        }
    }
    // The empty cases never add to seenKinds, so comparing the sets would fail for them.
    if (!c.nothing) {
        EXPECT_EQ(seenKinds, c.kinds) << "every kind the step allows comes up over 40 seeds";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, RewardDrawTest, ::testing::ValuesIn(kDrawCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

// An entry of 1 marks a step that prefers a skin. The draw cases above rely on these positions: 0,
// 2 and 19 are skin steps, while 1, 3 and 23 are not, so a change to the table must be carried
// over to them.
TEST(RewardPattern, SevenOfTheTwentyFourStepsPreferASkin) {
    std::vector<int> skinSteps;
    for (size_t i = 0; i < RewardSystem::Rewards.size(); ++i)
        if (RewardSystem::Rewards[i] == 1) skinSteps.push_back(static_cast<int>(i));
    EXPECT_EQ(skinSteps, (std::vector<int>{0, 2, 6, 9, 13, 15, 19}));
}

// Keeps the ids in order of arrival, so the grant tests notice a missing announcement as well as a
// repeated one.
struct Announced final {
    std::vector<int> skins, cosmetics;
    int selections = 0;
    void HandleEvent(const NewSkinEvent& p_e) { skins.push_back(p_e.m_id); }
    void HandleEvent(const NewCosmeticEvent& p_e) { cosmetics.push_back(p_e.m_id); }
    void HandleEvent(const SkinSelectionEvent&) { ++selections; }
};

class GrantTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        kits.Install();
        dir = std::filesystem::temp_directory_path() / ("snout-grant-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Device::SetStorageDir(dir.string());
        Game::SetData(BuiltInGameData());
        world = std::make_unique<engine::World>();
        // Grants need the Game component to exist. Without it they do nothing, as the last test
        // here shows.
        engine::GameObject::Create("Game").AddComponent<Game>();
        // A known starting selection, so that the tests can tell a changed selection from the one
        // that was there before.
        Game::User().m_skinSelected = 1;
        announced = std::make_shared<Announced>();
        NotificationSystem::Subscribe(announced);
    }
    void TearDown() override {
        world.reset();
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }
    // Blanks the live profile before loading, so that values in memory cannot pass for saved ones,
    // and then puts it back.
    static UserData Saved() {
        UserData keep = Game::User();
        Game::User() = UserData{};
        Game::LoadUser();
        UserData saved = Game::User();
        Game::User() = keep;
        return saved;
    }
    fakes::FakeKits kits;
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<Announced> announced;
};

TEST_F(GrantTest, ASkinIsOwnedSavedSelectedAndAnnounced) {
    // The second argument tells where the skin came from and is kept in the list of grants,
    // checked below.
    RewardSystem::AddSkin(3, "level");
    const UserData& user = Game::User();
    EXPECT_TRUE(RewardSystem::HasSkin(3));
    EXPECT_EQ(user.m_skinSelected, 3);
    EXPECT_EQ(announced->skins, std::vector<int>{3});
    EXPECT_EQ(announced->selections, 1);
    // Stops the test if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(RewardSystem::Grants().size(), 1u);
    EXPECT_EQ(RewardSystem::Grants()[0].from, "level");
    // The file has the skin but still the earlier selection: it reaches the file with the next save.
    UserData saved = Saved();
    EXPECT_TRUE(std::count(saved.m_skins.begin(), saved.m_skins.end(), 3));
    EXPECT_EQ(saved.m_skinSelected, 1);
}

TEST_F(GrantTest, ACosmeticIsOwnedRaisesTheBadgeAndKeepsWhatIsWorn) {
    // The flag chooses between the two kinds of cosmetic, whose ids overlap. Granting 2 with false
    // must leave 2 with true unowned.
    RewardSystem::AddCosmetic(2, false, "found");
    const UserData& user = Game::User();
    EXPECT_TRUE(RewardSystem::HasCosmetic(2, false));
    EXPECT_FALSE(RewardSystem::HasCosmetic(2, true));
    EXPECT_TRUE(user.m_newCosmetic);
    EXPECT_TRUE(user.m_customs.empty()) << "granting dresses nobody";
    EXPECT_EQ(announced->cosmetics, std::vector<int>{2});
    // Unlike the new selection after a skin grant, the badge is already in the file when the grant
    // returns.
    EXPECT_TRUE(Saved().m_newCosmetic);
}

TEST_F(GrantTest, OwnedUnknownOrWithoutTheAppRootNothingHappens) {
    RewardSystem::AddSkin(1);    // owned from the start
    RewardSystem::AddSkin(-1);   // nothing left to give
    RewardSystem::AddSkin(999);  // not in the catalogue
    // The cosmetic ids start at 1 and end at 3, so 0 and 42 fall outside on either side.
    RewardSystem::AddCosmetic(0, true);
    RewardSystem::AddCosmetic(42, false);
    EXPECT_TRUE(announced->skins.empty());
    EXPECT_TRUE(announced->cosmetics.empty());
    EXPECT_TRUE(RewardSystem::Grants().empty());
    EXPECT_FALSE(std::filesystem::exists(Game::UserPath())) << "no save for a grant that did not happen";
    world.reset();  // the app root goes
    // Skin 3 is in the catalogue and not yet owned, and the first grant test wins it, so the
    // missing app root is what stops it here.
    RewardSystem::AddSkin(3);
    EXPECT_FALSE(RewardSystem::HasSkin(3));
}

}  // namespace
}  // namespace Tarvo
