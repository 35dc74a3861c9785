// The ranking comes up once, two seconds after a match ends, however often the home screen's
// controller redraws its layers in between (a popup closed, the state announced again, a cosmetic
// changed): each redraw during the wait must not start another wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/MenuController.h"
#include "game/menus/RankingScreen.h"
#include "game/presentation/Popup.h"
#include "tests/game/menus/SceneStartFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

class GameOverScreenTest : public SceneStartFixture {};

TEST_F(GameOverScreenTest, TheRankingComesUpOnceHoweverOftenTheLayersAreRedrawnDuringTheWait) {
    struct Case {
        const char* name;
        std::function<void()> redraw;
    };
    const Case cases[] = {
        {"nothing in between", [] {}},
        {"the state announced again", [] { NotificationSystem::Publish(GameStateUpdateEvent{}); }},
        {"a popup closed", [] { NotificationSystem::Publish(PopupHideEvent{}); }},
        {"a cosmetic changed", [] { NotificationSystem::Publish(CustomizeEvent{1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UserData user;
        user.m_gameCount = 3;
        Game::User() = user;
        ASSERT_TRUE(Game::SaveUser());
        Game::m_forceStartGame = true;
        RegisterGameContent(*world, {.presentation = false});
        world->LoadSceneNow("SceneBoot");
        ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
        Seconds(4.5f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        GameController::Instance()->GameOver();
        for (int i = 0; i < 3; ++i) {
            Seconds(0.5f);
            c.redraw();
        }
        Seconds(0.6f);  // 2.1 s after the end
        std::vector<GameOverRanking*> rankings;
        world->FindComponents<GameOverRanking>(rankings);
        EXPECT_EQ(rankings.size(), 1u);
        EXPECT_EQ(Popup::count, 1);
        Seconds(2.0f);  // long past every wait a redraw could have started
        rankings.clear();
        world->FindComponents<GameOverRanking>(rankings);
        EXPECT_EQ(rankings.size(), 1u);
        EXPECT_EQ(Popup::count, 1);
    }
}

}  // namespace
}  // namespace Tarvo
