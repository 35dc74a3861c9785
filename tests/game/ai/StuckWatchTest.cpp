/*
 * Holds an opponent in place and checks how the watch files the standstill: as an episode against
 * an obstacle, as another stay in the open, or not at all. The loop stands in for the brain,
 * setting stick and position before each step, and the counters are read at the end.
 */
#include "game/ai/PlayerAI.h"
#include "game/ai/StuckWatch.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class StuckWatchTest : public MatchFixture {};

TEST_F(StuckWatchTest, CountsStaysAgainstTheFenceOrADecorationOnce) {
    struct Case {
        const char* what;
        engine::Vec3 at;
        bool rock;   // a rock right beside the dog
        bool wants;  // the dog is told to move
        float seconds;
        int episodes;
        int otherStays;
    };
    // A stay counts when the dog is told to move and stands long enough: 1.8 seconds are too
    // short, 4 are enough and still give one count, not several. At z = 19 the dog's centre is 0.8
    // from the fence's inner face.
    const Case cases[] = {
        {"leaning on a rock", {0, 0, 0}, true, true, 4.0f, 1, 0},
        {"leaning on the fence", {0, 0, 19.0f}, false, true, 4.0f, 1, 0},
        {"held in the open", {0, 0, 0}, false, true, 4.0f, 0, 1},
        {"not for long", {0, 0, 0}, true, true, 1.8f, 0, 0},
        {"standing by choice", {0, 0, 0}, true, false, 4.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        LoadMatch(2, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        // An opponent with its brain off: the test holds its stick, and a zero speed holds it in place.
        Player* dog = (*GameController::Opponents())[0].Get();
        dog->GetComponent<PlayerAI>()->SetEnabled(false);
        dog->m_playerMove()->m_speed = 0;
        dog->transform().SetPosition(c.at);
        if (c.rock) world->Instantiate(*world->FindTemplate("Rock"), c.at + engine::Vec3{1.6f, 0, 0});
        // Added after the countdown, so the wait before the start is not counted.
        auto& watch = dog->gameObject().AddComponent<StuckWatch>();
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
            dog->m_playerInput()->SetDirection(c.wants ? engine::Vec2{1, 0} : engine::Vec2{});
            // Pinned again before each step, so that a push out of the rock or fence cannot add up
            // to movement.
            dog->transform().SetPosition(c.at);
            backend->Step(1);
        }
        EXPECT_EQ(watch.Episodes(), c.episodes);
        EXPECT_EQ(watch.OtherStays(), c.otherStays);
    }
}

}  // namespace
}  // namespace Tarvo
