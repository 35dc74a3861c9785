// The tutorial's panel teaches in order: steering, the rings, the nose's bearing, facing the spot;
// each hint once its thing has happened to the user's dog, none skipped, each up for a moment; and
// the tutorial ends on a find only once the dig hint has been shown.
#include <string>
#include <vector>

#include "game/dog/PlayerMove.h"
#include "game/hud/TutorialHints.h"
#include "game/localisation/LanguageManager.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

using Step = TutorialHints::Step;

class TutorialHintsTest : public MatchFixture {
protected:
    // The tutorial under way with the user's dog facing +z and one treasure under the test's control,
    // the others buried far out of reach.
    void StartTutorial() {
        Game::SetData(SoloData());
        LoadMatch(0);  // the match flow starts the tutorial by itself
        backend->Step(1);
        ASSERT_EQ(GameController::State(), GameState::Started);
        hints = world->FindComponent<TutorialHints>();
        ASSERT_NE(hints, nullptr);
        user = GameController::UserPlayer();
        user->transform().SetPosition({0, 0, -4});
        user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
        Place(30, 0);
    }
    // Treasure 0 p_d units from the nose, p_a degrees off the facing; the rest underground.
    void Place(float p_d, float p_a) {
        const auto& list = TreasureController::List();
        ASSERT_FALSE(list.empty());
        for (size_t i = 1; i < list.size(); ++i) list[i]->transform().SetPosition({0, -100, 0});
        engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
        engine::Vec3 forward = user->m_playerMove()->Facing().Forward();
        list[0]->transform().SetPosition(nose + (engine::Quat::Yaw(p_a) * forward) * p_d);
    }
    [[nodiscard]] std::string Text() const { return hints->m_label->m_text; }

    TutorialHints* hints = nullptr;
    Player* user = nullptr;
};

TEST_F(TutorialHintsTest, HintsFollowWhatTheNoseSensesInOrderAndTheFindAfterTheDigHintEnds) {
    struct Case {
        const char* name;
        float closeD, closeA;  // where the treasure lies when the dog is "close"
    };
    // Tuning: ranges 14 / 9 / 5, dig 1.6; cone 60 / 35 / 20 degrees.
    const Case cases[] = {{"strongest scent", 4, 10}, {"on it, facing away", 1.2f, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(StartTutorial());
        EXPECT_EQ(hints->Current(), Step::Move);
        EXPECT_EQ(Text(), LanguageManager::GetStringForKey("tuto.move"));

        Seconds(3);
        EXPECT_EQ(hints->Current(), Step::Move) << "no scent yet, nothing new to say";
        Place(12, 40);  // weak: the rings show
        Seconds(0.1f);
        EXPECT_EQ(hints->Current(), Step::Sniff);
        EXPECT_EQ(Text(), LanguageManager::GetStringForKey("tuto.sniff"));
        Seconds(3);
        EXPECT_EQ(hints->Current(), Step::Sniff) << "a weak scent does not say where";
        Place(7, 20);  // medium: the nose points its way
        Seconds(0.1f);
        EXPECT_EQ(hints->Current(), Step::Nose);
        EXPECT_EQ(Text(), LanguageManager::GetStringForKey("tuto.nose"));
        Place(c.closeD, c.closeA);
        Seconds(TutorialHints::kReadSeconds - 0.3f);
        EXPECT_EQ(hints->Current(), Step::Nose) << "each hint is up for a moment";
        Seconds(0.4f);
        EXPECT_EQ(hints->Current(), Step::Dig);
        EXPECT_EQ(Text(), LanguageManager::GetStringForKey("tuto.dig"));
        EXPECT_EQ(user->m_playerDetector()->Score(), 0);

        Seconds(TutorialHints::kDigSeconds + 0.1f);
        Place(1.0f, 0);  // dug at once
        backend->Step(1);
        EXPECT_EQ(user->m_playerDetector()->Score(), 1);
        Seconds(0.9f);
        EXPECT_EQ(GameController::State(), GameState::Started);
        Seconds(0.15f);
        EXPECT_EQ(GameController::State(), GameState::GameOver) << "a second after the find";
        EXPECT_EQ(hints->Shown(), (std::vector<Step>{Step::Move, Step::Sniff, Step::Nose, Step::Dig}));
    }
}

// A lucky dig before the lesson: the match goes on while the hints walk through every step in
// order, and ends once the dig hint has had its moment.
TEST_F(TutorialHintsTest, AFindBeforeTheDigHintWaitsForTheHints) {
    ASSERT_NO_FATAL_FAILURE(StartTutorial());
    Place(1.0f, 0);
    backend->Step(1);
    ASSERT_EQ(user->m_playerDetector()->Score(), 1);
    Place(30, 0);
    std::vector<Step> seen = {hints->Current()};
    float steps = 0;
    while (GameController::State() == GameState::Started && steps < 20) {
        Seconds(0.05f);
        steps += 0.05f;
        if (hints->Current() != seen.back()) seen.push_back(hints->Current());
    }
    EXPECT_EQ(seen, (std::vector<Step>{Step::Move, Step::Sniff, Step::Nose, Step::Dig}));
    EXPECT_EQ(hints->Shown(), seen) << "none shown twice, none skipped";
    // Three more hints, each read, the dig hint's moment, then the second after it.
    const float walk = 3 * TutorialHints::kReadSeconds + TutorialHints::kDigSeconds + 1.0f;
    EXPECT_NEAR(steps, walk, 0.15f);
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    EXPECT_EQ(Game::User().m_gameCount, 1);
}

}  // namespace
}  // namespace Tarvo
