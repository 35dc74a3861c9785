/*
 * Raises the stored game count from 0 to 120, publishes a state change at each value and compares
 * the recorded attribution calls with the milestone list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/NotificationSystem.h"
#include "game/flow/AttributionMilestones.h"
#include "game/progression/Game.h"
#include "tests/game/platform/FakeKits.h"

namespace Tarvo {
namespace {

TEST(AttributionMilestonesTest, EveryStateChangeAtAMilestoneCountSendsPassLevel) {
    fakes::FakeKits kits;
    engine::World world;
    engine::GameObject::Create("Game").AddComponent<AttributionMilestones>();
    for (int count = 0; count <= 120; ++count) {
        Game::User().m_gameCount = count;
        NotificationSystem::Publish(GameStateUpdateEvent{});
    }
    // Going back to 1 must send that milestone a second time: it depends on the count alone, with
    // no memory of what was sent.
    Game::User().m_gameCount = 1;
    NotificationSystem::Publish(GameStateUpdateEvent{});  // the state is not looked at: again
    // The user is shared by the whole process, so the changed count is removed before other tests
    // run.
    Game::User() = UserData{};
    EXPECT_EQ(kits.attribution->calls,
              (std::vector<std::string>{"event:Pass Level 1", "event:Pass Level 3", "event:Pass Level 5",
                                        "event:Pass Level 10", "event:Pass Level 20", "event:Pass Level 50",
                                        "event:Pass Level 100", "event:Pass Level 1"}));
}

}  // namespace
}  // namespace Tarvo
