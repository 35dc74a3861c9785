// The ranking's XP fill at a level-up: the bar starts the new level from empty, whatever the last
// frame's step carried past the level's need, at any frame rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/menus/RankingScreen.h"
#include "game/presentation/SceneSystem.h"
#include "tests/game/menus/SceneStartFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

class RankFillTest : public SceneStartFixture {};

TEST_F(RankFillTest, ALevelUpStartsTheBarFromEmptyAndDropsTheOvershoot) {
    struct Case {
        float frame;      // seconds per frame while the bar fills
        float firstStep;  // XP the bar shows on the first frame of each new level
    };
    // 15 XP a second: a step of 0.25 meets every need exactly; 1.5 and 2.25 pass them.
    const Case cases[] = {{1.0f / 60, 0.25f}, {0.1f, 1.5f}, {0.15f, 2.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame of " + std::to_string(c.frame) + " s");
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
        // 20 points: 40 XP from level 1, whose needs are 5, 10, 10, 10.
        PlayerDetectorTestAccess::SetScore(*GameController::UserPlayer(), 20, 1);
        GameController::Instance()->GameOver();
        Seconds(2.1f);
        GameOverRanking* ranking = world->FindComponent<GameOverRanking>();
        ASSERT_NE(ranking, nullptr);
        engine::Ref<RankDisplay> display = ranking->m_rankDisplay;
        ASSERT_TRUE(display.Get());
        engine::GameObject* collect = world->Find("CollectButton");
        ASSERT_NE(collect, nullptr);

        backend =
            std::make_unique<engine::HeadlessBackend>(*world, engine::HeadlessOptions{.fixedDelta = c.frame});
        TapMiddleOf(*collect);
        int level = display->Level(), levelUps = 0;
        for (int frame = 0; frame < 2000 && display.Get() && !(levelUps > 0 && !display->Animating());
             ++frame) {
            backend->Step(1);
            RankDisplay* d = display.Get();
            if (!d || d->Level() == level) continue;
            level = d->Level();
            ++levelUps;
            // The fill goes on in the frame of the level-up while XP remain; the last one ends it
            // with the bar empty.
            const float shown = d->Remaining() > 0 ? c.firstStep : 0.0f;
            EXPECT_FLOAT_EQ(d->Xp(), shown) << "the first frame of level " << level;
            EXPECT_EQ(d->m_progress->m_text, std::to_string(static_cast<int>(shown)) + "/" +
                                                 std::to_string(GameData::GetXpForLevel(level + 1)));
        }
        EXPECT_GE(levelUps, 3);
    }
}

}  // namespace
}  // namespace Tarvo
