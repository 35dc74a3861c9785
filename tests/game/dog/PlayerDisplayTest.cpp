/*
 * Checks that a dog's model, worn items and animator flags follow the stored profile and the state
 * of the match. The choices go into the shared Game user first, then the fixture loads a match and
 * the start count is set going by hand, since the match flow is switched off. From there the tests
 * advance frames and read the PlayerDisplay on the user's dog. One test skips the match and
 * inspects the registered dog templates directly.
 */
#include "engine/anim/Animator.h"
#include "game/config/AssetNames.h"
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerMove.h"
#include "game/dog/PlayerSound.h"
#include "game/presentation/AudioSystem.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class PlayerDisplayTest : public MatchFixture {
protected:
    // The profile has to be filled before LoadMatch, because the model is built while the match is
    // set up. The coat is reached by cycling from the current one, so stripping must be a value
    // the skin's cycle contains; with another the loop would not end.
    PlayerDisplay& StartWith(int hat, int glasses, int stripping) {
        Game::SetData(SoloData());
        const SkinSetting* skin = Game::Data().FindSkin(1);
        UserData& u = Game::User();
        u.m_skinSelected = 1;
        u.SelectHat(*skin, hat);
        u.SelectGlasses(*skin, glasses);
        while (u.StrippingSelected(*skin) != stripping) u.CycleStripping(*skin);
        LoadMatch(2, {.matchFlow = false});
        GameController::Instance()->StartGameCounter();
        return *GameController::UserPlayer()->gameObject().GetComponent<PlayerDisplay>();
    }
};

TEST_F(PlayerDisplayTest, ModelCoatAndCosmeticsFollowTheDogsChoices) {
    struct Case {
        int hat, glasses, stripping;
        bool earShown;
    };
    // The ear is expected to follow the hat alone: hats 3 and 1 hide it, hat 0 leaves it showing.
    const Case cases[] = {{3, 2, 0, false}, {0, 0, 2, true}, {1, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hat " + std::to_string(c.hat) + " glasses " + std::to_string(c.glasses));
        // GoogleTest runs SetUp once per test, so each later case rebuilds the fixture itself to
        // get a new match and model.
        TearDown();
        SetUp();
        PlayerDisplay& display = StartWith(c.hat, c.glasses, c.stripping);
        ASSERT_NE(display.Model(), nullptr) << "built when the match is set up";
        const SkinSetting* skin = Game::Data().FindSkin(1);
        // A non-zero stripping replaces the skin's own texture: 2 gives coat 2, while 0 falls back
        // on m_textureId.
        int coat = c.stripping != 0 ? c.stripping : skin->m_textureId;
        EXPECT_EQ(display.CoatTexture(), AssetNames::CoatTextureName(coat));
        ASSERT_NE(display.HatAnchor(), nullptr);
        ASSERT_NE(display.GlassesAnchor(), nullptr);
        ASSERT_NE(display.Ear(), nullptr);
        // An id of 0 means nothing is worn, so the anchor exists but stays empty.
        EXPECT_EQ(display.HatAnchor()->transform().Children().size(), c.hat > 0 ? 1u : 0u);
        EXPECT_EQ(display.GlassesAnchor()->transform().Children().size(), c.glasses > 0 ? 1u : 0u);
        if (c.hat > 0) {
            EXPECT_EQ(display.HatAnchor()->transform().Children()[0]->gameObject().Name(),
                      AssetNames::HatModelName(c.hat));
        }
        EXPECT_EQ(display.Ear()->ActiveSelf(), c.earShown);
        EXPECT_NEAR(display.Model()->transform().LocalScale().x, skin->Scale(), 1e-6);
    }
}

TEST_F(PlayerDisplayTest, BuiltOnceEvenWhenTheSetUpIsAnnouncedAgain) {
    PlayerDisplay& display = StartWith(0, 0, 0);
    engine::GameObject* model = display.Model();
    // A repeat of the event that accompanies set-up, followed by one frame for the display to
    // react.
    NotificationSystem::Publish(GameStateUpdateEvent{});
    backend->Step(1);
    EXPECT_EQ(display.Model(), model);
    size_t models = 0;
    // Counts the siblings whose name begins with "Dog_". The pointer check above would miss a
    // second model built beside the first if the display went on returning the old one.
    for (auto* c : model->transform().Parent()->Children())
        models += c->gameObject().Name().rfind("Dog_", 0) == 0;
    EXPECT_EQ(models, 1u);
}

TEST_F(PlayerDisplayTest, EveryDogModelCarriesItsAnchors) {
    RegisterGameContent(*world);
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE(id);
        const engine::Template* t = world->FindTemplate(AssetNames::DogModelName(id));
        ASSERT_NE(t, nullptr);
        engine::GameObject& model = world->Instantiate(*t);
        // Looked up by exact name at any depth, so a model with a renamed node fails here under
        // its own id.
        for (const char* anchor : {"ROOT_HAT", "ROOT_GLASSES", "dog_ear"})
            EXPECT_NE(model.transform().FindDeep(anchor), nullptr) << anchor;
        EXPECT_NE(model.GetComponentInChildren<engine::Animator>(), nullptr);
    }
}

TEST_F(PlayerDisplayTest, AnimationFlagsFollowTheDog) {
    PlayerDisplay& display = StartWith(0, 0, 0);
    // Runs past the start phase, in which the dog doesn't move even with a key held.
    Seconds(2.1f);
    engine::Animator* animator = display.ModelAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->GetBool("isMoving"));
    engine::Input::SetKey(engine::Key::W, true);
    // More than one frame, because a key reaches the dog's movement a frame late.
    backend->Step(3);
    EXPECT_TRUE(animator->GetBool("isMoving"));
    EXPECT_FALSE(animator->GetBool("isDigging"));
}

// "isDigging" shows only the first half second of the 1.5-second dig (Dig above 1); the dog stays
// still for the rest.
TEST_F(PlayerDisplayTest, TheDiggingLookLastsWhileMoreThanOneSecondOfTheDigIsLeft) {
    PlayerDisplay& display = StartWith(0, 0, 0);
    TreasureController::SetNumber(1);
    Seconds(2.1f);
    engine::Animator* animator = display.ModelAnimator();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(TreasureController::List().size(), 1u);
    Player* user = GameController::UserPlayer();
    PlayerDetector* nose = user->m_playerDetector();
    const engine::Vec3 at = nose->m_detector->transform().Position();
    // Puts the only treasure just ahead of the nose along the dog's facing, so the next frame
    // finds it and the dig begins.
    TreasureController::List()[0]->transform().SetPosition(at + user->m_playerMove()->Facing().Forward());
    backend->Step(1);
    ASSERT_EQ(nose->Score(), 1);
    int digging = 0, busy = 0;
    float leftWhenTheLookEnded = -1;
    // The limit of 200 frames stops the test from hanging if the dig never ends; a normal dig
    // takes about 90.
    while (nose->Dig() > 0 && busy < 200) {
        backend->Step(1);
        ++busy;
        // Counts the frames with the look on and notes the time left when it first goes off. The
        // -1 marks "not ended yet", so later frames can't overwrite the value. At 60 frames a
        // second, going from 1.5 down to 1 takes about 30 frames and the other 60 run without the
        // look.
        if (animator->GetBool("isDigging"))
            ++digging;
        else if (leftWhenTheLookEnded < 0)
            leftWhenTheLookEnded = nose->Dig();
    }
    EXPECT_NEAR(digging, 30, 1) << "half a second of the look";
    EXPECT_NEAR(busy, 90, 1) << "of a 1.5-second dig";
    EXPECT_NEAR(leftWhenTheLookEnded, 1.0f, 2 / 60.0f);
}

}  // namespace
}  // namespace Tarvo
