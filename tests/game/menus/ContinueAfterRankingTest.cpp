// What follows the ranking once its fill ends: the next match starts by itself unless something
// waits for the player on the home screen (a level-up gift, or a found present that a ready video
// can open). A found present with no video to open it waits for a later visit, and does not hold
// the next match back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/flow/MenuController.h"
#include "game/menus/GiftController.h"
#include "game/menus/RankingScreen.h"
#include "game/presentation/SceneSystem.h"
#include "tests/game/menus/SceneStartFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

struct Case {
    const char* name;
    bool giftFound;
    bool videoReady;  // when the ranking ends
    bool nextMatchStarts;
};

void PrintTo(const Case& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const Case kCases[] = {
    {"NothingWaiting", false, true, true},
    {"PresentWithAVideoIsOffered", true, true, false},
    {"PresentWithoutAVideoWaits", true, false, true},
};

class ContinueAfterRankingTest : public SceneStartFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ContinueAfterRankingTest, TheNextMatchStartsByItselfUnlessSomethingIsOffered) {
    const Case& c = GetParam();
    UserData user;
    user.m_gameCount = 3;
    user.m_giftFound = c.giftFound;
    Game::User() = user;
    ASSERT_TRUE(Game::SaveUser());
    Game::m_forceStartGame = true;
    kits.ads->ready = false;  // the present is not offered at this scene's start
    RegisterGameContent(*world, {.presentation = false});
    world->LoadSceneNow("SceneBoot");
    ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
    Seconds(4.5f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    GameController::Instance()->GameOver();  // no points: the fill ends at once
    Seconds(2.1f);
    ASSERT_NE(world->FindComponent<GameOverRanking>(), nullptr);
    engine::GameObject* collect = world->Find("CollectButton");
    ASSERT_NE(collect, nullptr);

    kits.ads->ready = c.videoReady;
    const int loads = world->SceneLoadCount();
    TapMiddleOf(*collect);
    ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 300));
    Seconds(0.5f);
    ASSERT_NE(MenuController::Instance(), nullptr);
    EXPECT_EQ(GameController::State() != GameState::Menu, c.nextMatchStarts);
    EXPECT_EQ(world->FindComponent<GiftController>() != nullptr, c.giftFound && c.videoReady);
    EXPECT_EQ(Game::User().m_giftFound, c.giftFound) << "a present opens only after its video";
}

INSTANTIATE_TEST_SUITE_P(Profiles, ContinueAfterRankingTest, ::testing::ValuesIn(kCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
}  // namespace Tarvo
