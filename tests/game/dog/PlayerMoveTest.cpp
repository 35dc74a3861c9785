/*
 * Checks how dogs move in a running match: the wait before the start, full speed, the fence, the
 * slower turning of opponents and the scaling of the collider. Most tests call Start, let two
 * seconds or so pass until the dogs may move, then hold keys and compare positions or directions.
 * The last one lets the match flow start the tutorial instead.
 */
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerInput.h"
#include "game/dog/PlayerMove.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class PlayerMoveTest : public MatchFixture {
protected:
    // Begins the start phase but doesn't wait for it to end. Treasures are set to zero because a
    // dig would hold the dog still and spoil the measured distances.
    void Start() {
        LoadMatch(2, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(0);
        user = GameController::UserPlayer();
    }
    // Null until Start has run.
    Player* user = nullptr;
};

TEST_F(PlayerMoveTest, StandsStillUntilStartedThenRunsAtFullSpeed) {
    Start();
    engine::Input::SetKey(engine::Key::D, true);
    engine::Vec3 p0 = user->transform().Position();
    Seconds(1.9f);
    EXPECT_LT(engine::Vec3::Distance(p0, user->transform().Position()), 1e-4) << "Starting: no motion";
    Seconds(1.2f);  // Started, smoothing settles
    engine::Vec3 p1 = user->transform().Position();
    Seconds(1.0f);
    // The dog runs along +x for exactly one second, so the distance covered is its speed.
    float speed = user->transform().Position().x - p1.x;
    EXPECT_NEAR(speed, user->m_playerMove()->m_speed, 0.1f);
    EXPECT_NEAR(user->m_playerMove()->Facing().Forward().x, 1.0f, 1e-3) << "faces +x";
}

TEST_F(PlayerMoveTest, TheFenceHoldsADogThatKeepsRunning) {
    Start();
    Seconds(2.1f);
    for (engine::Key k : {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D}) {
        // Releases the previous key; two held together would make a diagonal run instead of
        // pressing on one side of the fence.
        engine::Input::Reset();
        engine::Input::SetKey(k, true);
        Seconds(8.0f);
        engine::Vec3 p = user->transform().Position();
        float a = GameController::AreaSize();
        EXPECT_LT(std::abs(p.x), a);
        EXPECT_LT(std::abs(p.z), a);
    }
}

TEST_F(PlayerMoveTest, OpponentsTurnHalfAsFastAsTheUsersDog) {
    Start();
    Seconds(2.1f);
    Player* rival = GameController::Opponents()->at(0).Get();
    rival->m_playerInput()->SetDirection({1, 0});
    engine::Input::SetKey(engine::Key::D, true);
    backend->Step(2);  // input reaches the user's dog one frame later
    // Both dogs are still turning towards +x after two frames, so the x share reached so far shows
    // how fast each turns. A factor of 1.7 instead of 2 leaves room for the user's late input.
    float userShare = user->m_playerMove()->Direction().x;
    float rivalShare = rival->m_playerMove()->Direction().x;
    EXPECT_GT(userShare, rivalShare * 1.7f);
}

TEST_F(PlayerMoveTest, ColliderScaledOnceBySkinSizeWhenTheMatchStarts) {
    Start();
    auto* box = user->m_playerMove()->m_collider.Get();
    ASSERT_NE(box, nullptr);
    // Read before the dogs are started, while the size is still unscaled. A second scaling would
    // show up later as k times k.
    engine::Vec3 before = box->Size();
    Seconds(2.1f);
    float k = user->GetSkinSetting()->Scale();
    EXPECT_NEAR(box->Size().x, before.x * k, 1e-5);
    Seconds(5.0f);
    EXPECT_NEAR(box->Size().x, before.x * k, 1e-5) << "scaled once per match";
}

}  // namespace
}  // namespace Tarvo

namespace Tarvo {
namespace {

TEST_F(PlayerMoveTest, TutorialStartedFromTheFirstFrameStillScalesTheColliderAndBuildsTheModel) {
    LoadMatch(0);  // the match flow starts the tutorial inside the scene's first frame
    ASSERT_EQ(GameController::State(), GameState::Started);
    // Hides the fixture's member of the same name, which stays null because Start isn't called
    // here.
    Player* user = GameController::UserPlayer();
    auto* box = user->m_playerMove()->m_collider.Get();
    float k = user->GetSkinSetting()->Scale();
    // 1.2 is the unscaled width. It's written out because the match has already started and there
    // is no earlier size to read.
    EXPECT_NEAR(box->Size().x, 1.2f * k, 1e-5);
    EXPECT_NE(user->gameObject().GetComponent<PlayerDisplay>()->Model(), nullptr);
}

}  // namespace
}  // namespace Tarvo
