// The developer panel: hidden unless asked for, and its four actions on the profile and the
// scenes, checked against the file on disk.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/menus/MenuViews.h"
#include "game/menus/ResetData.h"
#include "game/menus/UnlockScreen.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

// Runs the panel's buttons against a real launch: each test saves nothing itself but hands a
// profile to the fixture's launch, taps a button by its object name, and steps the backend or
// waits for a scene load before looking. Results are read from the grant list, the components
// alive in the world, the profile in memory and the one on disk. The grant list and the popup
// count are static state that outlives a single tap, so a test that taps twice has to account for
// what the first tap left there.
template <class T>
int Count(engine::World& p_world) {
    std::vector<T*> found;
    p_world.FindComponents<T>(found);
    return static_cast<int>(found.size());
}

class AdminPanelTest : public SceneStartFixture {
protected:
    void LaunchAdmin(const UserData& p_user) { Launch(p_user, {.presentation = false, .admin = true}); }
    static UserData Played() {
        UserData user;
        // A profile with games behind it opens on the home screen, where the panel is; with a
        // count of 0 the tutorial would start instead.
        user.m_gameCount = 4;
        user.m_level = 3;
        user.m_askLike = 9;  // no rating prompt over the panel
        return user;
    }
    engine::GameObject* Panel() { return world->Find("AdminPanel"); }
    // Everything the catalogue offers that p_user lacks.
    static size_t Missing(const UserData& p_user) {
        const GameData& data = Game::Data();
        size_t missing = 0;
        auto lacks = [](const std::vector<int>& p_owned, int p_id) {
            return std::find(p_owned.begin(), p_owned.end(), p_id) == p_owned.end();
        };
        // Each comparison adds 0 or 1. For example, hats 1, 2 and 3 in the catalogue with only 2
        // owned add 2.
        for (const SkinSetting& s : data.m_skins) missing += lacks(p_user.m_skins, s.m_id);
        for (const CosmeticSetting& h : data.m_hats) missing += lacks(p_user.m_hats, h.m_id);
        for (const CosmeticSetting& g : data.m_glasses) missing += lacks(p_user.m_glasses, g.m_id);
        return missing;
    }
};

// Runs the test body once for each bool; the suite names the two runs Player and Admin.
class AdminSwitchTest : public AdminPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AdminSwitchTest, ThePanelShowsOnlyWhenAskedFor) {
    const bool admin = GetParam();
    Launch(Played(), {.presentation = false, .admin = admin});
    ASSERT_NE(Panel(), nullptr) << "built either way";
    // The lookup finds hidden objects too, so being built and being visible are two separate
    // checks.
    EXPECT_EQ(Panel()->ActiveInHierarchy(), admin);
    EXPECT_TRUE(Menu().HomeReady());
}

INSTANTIATE_TEST_SUITE_P(Switch, AdminSwitchTest, ::testing::Bool(),
                         [](const auto& p_info) { return p_info.param ? "Admin" : "Player"; });

TEST_F(AdminPanelTest, UnlockAllGrantsWhatIsMissingWithOneScreenEachAndThenNothing) {
    UserData user = Played();
    // One hat is owned beforehand, so granting the whole hat list without looking at the profile
    // would give more grants than Missing counts.
    user.m_hats = {2};
    const size_t missing = Missing(user);
    ASSERT_GT(missing, 3u);
    LaunchAdmin(user);
    Tap("AdminUnlockAll");
    backend->Step(1);
    ASSERT_EQ(RewardSystem::Grants().size(), missing);
    EXPECT_EQ(Count<UnlockScreen>(*world), static_cast<int>(missing)) << "one unlock screen per grant";
    EXPECT_EQ(Popup::count, static_cast<int>(missing));
    // Skins first, in list order and of every unlock mode, then hats, then glasses.
    const GameData& data = Game::Data();
    EXPECT_EQ(RewardSystem::Grants().front().kind, RewardType::Skin);
    EXPECT_EQ(RewardSystem::Grants().back().kind, RewardType::CosmeticGlasses);
    EXPECT_EQ(RewardSystem::Grants().back().id, data.m_glasses.back().m_id);
    // Saved() is counted by the same rule as the starting profile, so 0 means no skin, hat or pair
    // of glasses was left out of the file.
    EXPECT_EQ(Missing(Saved()), 0u) << "everything owned, on disk";
    const auto& grants = RewardSystem::Grants();
    EXPECT_NE(std::find_if(grants.begin(), grants.end(),
                           [](const Grant& g) { return g.kind == RewardType::Skin && g.id == 4; }),
              grants.end())
        << "a skin unlocked by videos is granted too";

    // Close every screen, then ask again: nothing left to grant, no screen opens.
    for (int i = 0; i < static_cast<int>(missing); ++i) {
        // Looked up afresh on each turn, since the screen closed on the turn before is gone after
        // the step. Running out of screens early fails here.
        UnlockScreen* screen = world->FindComponent<UnlockScreen>();
        ASSERT_NE(screen, nullptr);
        screen->Close();
        backend->Step(1);
    }
    ASSERT_EQ(Count<UnlockScreen>(*world), 0);
    ASSERT_TRUE(Menu().HomeReady());
    // Drops the grants of the first tap, so the emptiness check below speaks of the second tap
    // alone.
    RewardSystem::ClearGrants();
    Tap("AdminUnlockAll");
    backend->Step(1);
    EXPECT_TRUE(RewardSystem::Grants().empty());
    EXPECT_EQ(Count<UnlockScreen>(*world), 0);
    EXPECT_EQ(Popup::count, 0);
    EXPECT_TRUE(Menu().HomeReady());
}

// Every grant of one UnlockAll opens its own screen over the others: each has a stage and a
// picture of its own (no dog drawn into another's preview), only the topmost one draws, and each
// card names what it shows.
TEST_F(AdminPanelTest, EachUnlockScreenOfUnlockAllShowsItsOwnItemAndNamesIt) {
    UserData user = Played();
    LaunchAdmin(user);
    Tap("AdminUnlockAll");
    backend->Step(2);
    std::vector<UnlockScreen*> screens;
    world->FindComponents<UnlockScreen>(screens);
    ASSERT_GT(screens.size(), 3u);
    // Sets drop duplicates, so a size equal to the number of screens proves every value distinct:
    // five screens with two sharing a texture would leave four entries. Stages are told apart by x
    // alone, so they must be spaced along that axis.
    std::set<std::string> pictures;
    std::set<float> stages;
    int drawing = 0;
    for (UnlockScreen* screen : screens) {
        engine::Camera* camera = screen->m_camera.Get();
        ASSERT_NE(camera, nullptr);
        pictures.insert(camera->m_targetTexture);
        stages.insert(screen->m_stage.Get()->transform().Position().x);
        drawing += camera->Enabled();
        auto* image = screen->gameObject()
                          .transform()
                          .FindDeep("Preview")
                          ->gameObject()
                          .GetComponent<engine::UIImage>();
        EXPECT_EQ(image->m_texture, camera->m_targetTexture) << "the card shows its own camera's picture";
    }
    EXPECT_EQ(pictures.size(), screens.size());
    EXPECT_EQ(stages.size(), screens.size());
    EXPECT_EQ(drawing, 1);

    struct Case {
        RewardType kind;
        const char* text;
    };
    // Refers into the grant list itself, so nothing may grant or clear until the loop below is
    // done.
    const Grant& hat = *std::find_if(RewardSystem::Grants().begin(), RewardSystem::Grants().end(),
                                     [](const Grant& g) { return g.kind == RewardType::CosmeticHat; });
    const Grant& glasses = RewardSystem::Grants().back();
    const Case cases[] = {{RewardType::CosmeticHat, "Hat no. "},
                          {RewardType::CosmeticGlasses, "Glasses no. "}};
    for (const Case& c : cases) {
        const Grant& g = c.kind == RewardType::CosmeticHat ? hat : glasses;
        // Hat 2 gives "Hat no. 2". The id and the text must match on the same screen, as an id
        // alone does not tell a hat from glasses.
        const std::string expected = c.text + std::to_string(g.id);
        const auto named = std::find_if(screens.begin(), screens.end(), [&](UnlockScreen* s) {
            return s->ShownId() == g.id && s->m_name.Get()->m_text == expected;
        });
        EXPECT_NE(named, screens.end()) << expected;
    }
    // Closing the top one hands the drawing to the next.
    UnlockScreen* top = nullptr;
    for (UnlockScreen* s : screens)
        if (s->m_camera.Get()->Enabled()) top = s;
    top->Close();
    backend->Step(2);
    // The old list still points at the closed screen, which must not be read again.
    screens.clear();
    world->FindComponents<UnlockScreen>(screens);
    drawing = 0;
    for (UnlockScreen* s : screens) drawing += s->m_camera.Get()->Enabled();
    EXPECT_EQ(drawing, 1);
}

TEST_F(AdminPanelTest, ResetLeavesAFileThatLoadsAsANewProfileAndStartsTheTutorial) {
    UserData user = Played();
    // The level, experience, currency and like flag all differ from the values expected after the
    // reset, so a field it skipped shows up.
    user.m_level = 7;
    user.m_xp = 3;
    user.m_currency = 900;
    user.m_skins = {1, 101, 3, 5};
    user.m_hats = {2};
    user.m_like = true;
    LaunchAdmin(user);
    // Taken before the tap, so the wait can tell the reset's scene load from those of the launch.
    const int loads = world->SceneLoadCount();
    Tap("AdminReset");
    AwaitReload(loads);
    const UserData disk = Saved();
    const UserData fresh;
    EXPECT_EQ(disk.m_skins, fresh.m_skins);
    EXPECT_EQ(disk.m_hats, fresh.m_hats);
    EXPECT_EQ(disk.m_level, 1);
    EXPECT_EQ(disk.m_xp, 0);
    EXPECT_EQ(disk.m_currency, 0);
    EXPECT_EQ(disk.m_gameCount, 0);
    EXPECT_FALSE(disk.m_like);
    EXPECT_EQ(disk.m_askLike, fresh.m_askLike);
    EXPECT_EQ(world->ActiveSceneName(), "SceneGame");
    EXPECT_NE(GameController::State(), GameState::Menu) << "a new profile starts with the tutorial";
}

TEST_F(AdminPanelTest, TwoAddCurrencyGiveAThousandMoreOnDiskAndOnScreen) {
    UserData user = Played();
    user.m_currency = 120;
    LaunchAdmin(user);
    Tap("AdminCurrency");
    Tap("AdminCurrency");
    // Both taps must count: 120 + 1000 = 1120. A second tap working from the old balance would
    // fall short.
    EXPECT_EQ(Game::User().m_currency, 1120);
    EXPECT_EQ(Saved().m_currency, 1120);
    CurrencyDisplay* label = world->FindComponent<CurrencyDisplay>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_text->m_text, "1120");
}

TEST_F(AdminPanelTest, MinigameLoadsItsScene) {
    LaunchAdmin(Played());
    const int loads = world->SceneLoadCount();
    Tap("AdminMinigame");
    AwaitReload(loads);
    // Read only after the awaited load, as until then the active scene is still the one the launch
    // opened.
    EXPECT_EQ(world->ActiveSceneName(), "SceneMinigame");
}

}  // namespace
}  // namespace Tarvo
