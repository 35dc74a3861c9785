// The find labels: what a dig turned up is written over its hole, then fades away.
#include "game/dog/PlayerMove.h"
#include "game/hud/FindLabels.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

// Checks the text for a find on its own, then digs up a treasure in a loaded match and follows its
// label from appearing to fading. Both tests go through Describe, so the match test compares the
// label with whatever the hole really held and needs no fixed kind of treasure.
TEST(FindLabelsText, EachKindOfFindReadsDifferently) {
    std::string bone, gold, gift;
    engine::Color c1, c2, c3;
    FindLabels::Describe(TreasureType::Bone, bone, c1);
    FindLabels::Describe(TreasureType::GoldBone, gold, c2);
    FindLabels::Describe(TreasureType::Gift, gift, c3);
    EXPECT_EQ(bone, "+1");
    EXPECT_EQ(gold, "+3");
    EXPECT_EQ(gift, "Gift!");
}

using FindLabelsTest = MatchFixture;

// The wait of 2.1 s carries the match into Started before the treasure is moved, so the dig
// happens in a running match.
TEST_F(FindLabelsTest, ADigShowsItsFindOverTheHoleForAMoment) {
    Game::SetData(SoloData());
    LoadMatch(2, {.matchFlow = false});
    GameController::Instance()->StartGameCounter();
    TreasureController::SetNumber(1);
    Seconds(2.1f);
    ASSERT_EQ(GameController::State(), GameState::Started);
    FindLabels* labels = world->FindComponent<FindLabels>();
    ASSERT_NE(labels, nullptr);
    // Looks at the labels afresh on each call. A label counts only if its object still exists and
    // is active together with all its parents.
    auto shown = [&] {
        std::vector<engine::UILabel*> out;
        for (auto& ref : labels->m_labels)
            if (ref && ref->gameObject().ActiveInHierarchy()) out.push_back(ref.Get());
        return out;
    };
    EXPECT_TRUE(shown().empty());

    Player* user = GameController::UserPlayer();
    // The treasure is placed from the detector's position, not the dog's, and ahead along the way
    // the dog faces. Two frames are then enough for exactly one dig.
    engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
    TreasureController::List()[0]->transform().SetPosition(nose + user->m_playerMove()->Facing().Forward());
    backend->Step(2);
    ASSERT_EQ(user->m_playerDetector()->DigCount(), 1);
    std::vector<HoleDisplay*> holes;
    world->FindComponents(holes);
    ASSERT_EQ(holes.size(), 1u);
    ASSERT_EQ(shown().size(), 1u);
    std::string text;
    engine::Color colour;
    FindLabels::Describe(holes[0]->GetTreasureType(), text, colour);
    EXPECT_EQ(shown()[0]->m_text, text);
    // The extra 0.1 s, six frames, keeps the check off the exact moment the label goes.
    Seconds(FindLabels::kSeconds + 0.1f);
    EXPECT_TRUE(shown().empty());
}

}  // namespace
}  // namespace Tarvo
