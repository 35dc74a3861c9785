// The pieces a match shows beside the dogs and the HUD rows: the points over a hole and its sound
// from the hole, each dog's footprint trail, and the four limit markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/Ball.h"
#include "game/dog/PlayerDisplay.h"
#include "game/dog/PlayerMove.h"
#include "game/hud/HoleLabels.h"
#include "game/hud/HudArt.h"
#include "game/hud/MatchHud.h"
#include "game/hud/UIPlayer.h"
#include "game/presentation/AudioSystem.h"
#include "game/treasure/HoleDisplay.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class MatchPiecesTest : public MatchFixture {
protected:
    // A regular match with the HUD, started, one treasure, the user's dog facing +z.
    void Start(GameData p_data = SoloData()) {
        Game::SetData(std::move(p_data));
        engine::Audio::UseRecorder();
        AudioSystem::Create();
        LoadMatch(2, {.matchFlow = false});
        RegisterHudArt();
        BuildMatchHud(*world);
        // The menus show the match layers in a match; without them, the test does.
        for (const char* layer : {"HudPlayers", "HudGame"})
            if (engine::GameObject* go = world->Find(layer)) go->SetActive(true);
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(1);
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        ASSERT_EQ(TreasureController::List().size(), 1u);
        user = GameController::UserPlayer();
        user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    }
    // Digs the treasure right in front of the user's dog; returns the new hole.
    HoleDisplay* Dig() {
        std::vector<HoleDisplay*> before;
        world->FindComponents<HoleDisplay>(before);
        engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
        TreasureController::List()[0]->transform().SetPosition(nose + engine::Vec3{0, 0, 1});
        backend->Step(1);
        std::vector<HoleDisplay*> after;
        world->FindComponents<HoleDisplay>(after);
        for (HoleDisplay* h : after)
            if (std::find(before.begin(), before.end(), h) == before.end()) return h;
        return nullptr;
    }
    // Where the last sound of this key played since Clear, if it was played from a place.
    static std::optional<engine::Vec3> PlayedAt(const std::string& p_key) {
        std::optional<engine::Vec3> at;
        for (const engine::AudioEvent& e : engine::Audio::Recorder()->Events())
            if (e.kind == engine::AudioEvent::Kind::Play && e.tag == p_key && e.spatial) at = e.position;
        return at;
    }
    static void ClearSounds() { engine::Audio::Recorder()->Clear(); }

    Player* user = nullptr;
};

TEST_F(MatchPiecesTest, AHoleShowsItsPointsAndSoundsFromItself) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClearSounds();
    HoleDisplay* hole = Dig();
    ASSERT_NE(hole, nullptr);
    HoleLabels* labels = world->FindComponent<HoleLabels>();
    ASSERT_NE(labels, nullptr);
    backend->Step(8);  // the labels look for new holes a few times a second
    ASSERT_FALSE(labels->Labels().empty());
    engine::UILabel* label = labels->Labels()[0].Get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(hole->gameObject().ActiveInHierarchy());
    EXPECT_EQ(label->m_text, "+1");
    EXPECT_FLOAT_EQ(label->m_fontSize, 12 * HoleLabels::kPixelsPerSize);

    EXPECT_FALSE(PlayedAt("Currency")) << "the sound waits 2 s";
    Seconds(2.0f);
    const std::optional<engine::Vec3> currency = PlayedAt("Currency");
    ASSERT_TRUE(currency) << "on the hole's own emitter, so from where the hole is";
    EXPECT_NEAR(engine::Vec3::Distance(*currency, hole->transform().Position()), 0, 1e-3f);
    Seconds(static_cast<float>(HoleLabels::kShowSeconds));
    EXPECT_FALSE(label->gameObject().ActiveInHierarchy()) << "the label goes";

    hole->SetTreasureType(TreasureType::GoldBone);
    EXPECT_EQ(hole->Label(), "+3");
    EXPECT_EQ(hole->LabelSize(), 20);
}

// The trail is sized by the skin, its new prints point the way the dog faces, and it prints only
// while the dog runs.
TEST_F(MatchPiecesTest, FootprintsFollowTheSkinSizeAndTheDogsFacing) {
    struct Case {
        int skin;
        float scale;
    } cases[] = {{2, 0.6f}, {1, 0.8f}, {3, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        TearDown();
        SetUp();
        Game::User().m_skinSelected = c.skin;
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_FLOAT_EQ(Game::Data().FindSkin(c.skin)->Scale(), c.scale);
        PlayerDisplay* display = user->gameObject().GetComponent<PlayerDisplay>();
        engine::ParticleSystem* prints = display->m_footprintParticles.Get();
        ASSERT_NE(prints, nullptr);
        EXPECT_NEAR(prints->transform().LocalScale().x, c.scale, 1e-6);
        EXPECT_NEAR(prints->m_startSize.max, 0.36f * c.scale, 1e-5);

        backend->Step(2);
        EXPECT_EQ(prints->m_rateOverTime, 0) << "standing still: no prints";
        engine::Input::SetKey(engine::Key::D, true);  // run towards +x: facing 90 degrees
        Seconds(1.0f);
        engine::Input::SetKey(engine::Key::D, false);
        EXPECT_GT(prints->m_rateOverTime, 0);
        EXPECT_NEAR(prints->m_startRotation, 90 * 0.017453292f, 0.02f);
        EXPECT_FALSE(prints->Particles().empty());
    }
}

TEST_F(MatchPiecesTest, LimitMarkersStandAtTheMiddleOfEachSide) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto& limits = GameController::Instance()->m_limit;
    ASSERT_EQ(limits.size(), 4u);
    const float a = GameController::AreaSize();
    const engine::Vec3 expected[4] = {{-a, 0, 0}, {a, 0, 0}, {0, 0, a}, {0, 0, -a}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(limits[i].Get(), nullptr);
        const engine::Vec3 at = limits[i]->transform().Position();
        EXPECT_NEAR(at.x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(at.z, expected[i].z, 1e-5) << i;
    }
}

// The arena's ball: a dog running into it kicks it away, with the kick sound on the ball's emitter.
TEST_F(MatchPiecesTest, ADogRunningIntoTheBallKicksIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Ball* ball = world->FindComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    ClearSounds();
    const engine::Vec3 dog = user->transform().Position();
    ball->transform().SetPosition(dog + engine::Vec3{0, 0, 2.5f});
    const engine::Vec3 before = ball->transform().Position();
    engine::Input::SetKey(engine::Key::W, true);
    Seconds(1.0f);
    engine::Input::SetKey(engine::Key::W, false);
    const std::optional<engine::Vec3> kick = PlayedAt("Kick");
    ASSERT_TRUE(kick) << "the kick sounds from the ball";
    EXPECT_LT(engine::Vec3::Distance(*kick, before), 5.0f);
    EXPECT_GT(ball->transform().Position().z - before.z, 0.5f) << "pushed away along the run";
}

// Every dog's name colour reads on its tag: the plate the tag picks gives a contrast of at least
// 4.5:1 for every skin in the catalogue, and the HUD's tags use that plate.
TEST_F(MatchPiecesTest, EveryNameColourReadsOnItsTagPlate) {
    auto contrast = [](engine::Color p_a, engine::Color p_b) {
        float la = UIPlayer::Luminance(p_a), lb = UIPlayer::Luminance(p_b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    EXPECT_NEAR(UIPlayer::Luminance(engine::Color::White()), 1.0f, 1e-4);
    EXPECT_NEAR(UIPlayer::Luminance({0, 0, 0, 1}), 0.0f, 1e-6);
    for (const SkinSetting& skin : BuiltInGameData().m_skins) {
        const engine::Color name = skin.m_color.WithAlpha(1);
        const engine::Color plate =
            UIPlayer::Luminance(name) < 0.3f ? UIPlayer::kLightPlate : UIPlayer::kDarkPlate;
        EXPECT_GE(contrast(name, plate.WithAlpha(1)), 4.5f) << skin.m_defaultName;
    }
    ASSERT_NO_FATAL_FAILURE(Start(BuiltInGameData()));
    backend->Step(2);
    int tags = 0;
    for (int i = 0; i < kNameTags; ++i) {
        engine::GameObject* tag = world->Find("NameTag" + std::to_string(i));
        if (!tag || !tag->GetComponent<UIPlayer>() || !tag->GetComponent<UIPlayer>()->FollowedPlayer())
            continue;
        const UIPlayer& player = *tag->GetComponent<UIPlayer>();
        ++tags;
        EXPECT_GE(contrast(player.m_name->m_color, player.m_plate->m_color.WithAlpha(1)), 4.5f) << i;
    }
    EXPECT_GT(tags, 1);
}

}  // namespace
}  // namespace Tarvo
