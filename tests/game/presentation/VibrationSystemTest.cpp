// Haptics: the length of each feedback type, the mute, and the radar of the user's dog pulsing at
// its curve's rate with longer pulses the stronger the scent.
#include "engine/device/Device.h"
#include "engine/device/VibrationRecorder.h"
#include "game/core/NotificationSystem.h"
#include "game/dog/PlayerMove.h"
#include "game/presentation/VibrationSystem.h"
#include "game/treasure/TreasureController.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

// Checks haptics through a recorder that collects the pulses the game asks for, so lengths and
// counts can be compared without hardware. The first test calls VibrationSystem directly and uses
// this subscriber to count mute notifications. The radar tests run a real match with one treasure,
// place it at a chosen distance and angle from the dog's nose, and let simulated time pass. There
// the detector produces the pulses, and the mute is checked separately from its rhythm.
struct VibrationEvents final {
    int count = 0;
    void HandleEvent(const VibrationMuteEvent&) { ++count; }
};

TEST(VibrationSystemTest, EachFeedbackTypeHasItsLengthAndTheMuteSilencesThemAll) {
    snout_test::ResetProcessState();
    engine::VibrationRecorder device;
    const std::pair<UIFeedbackType, int> cases[] = {
        {UIFeedbackType::Selection, 25},     {UIFeedbackType::ImpactLight, 25},
        {UIFeedbackType::ImpactMedium, 100}, {UIFeedbackType::ImpactHeavy, 200},
        {UIFeedbackType::Success, 25},       {UIFeedbackType::Warning, 25},
        {UIFeedbackType::Error, 25}};
    std::vector<int> want;
    for (auto [type, ms] : cases) {
        VibrationSystem::Vibrate(type);
        want.push_back(ms);
    }
    EXPECT_EQ(device.Lengths(), want);

    // The test keeps its own shared pointer so it can read the count after the event has been
    // published.
    auto events = std::make_shared<VibrationEvents>();
    NotificationSystem::Subscribe(events);
    VibrationSystem::MuteVibrate(true);
    EXPECT_TRUE(Game::User().m_vibrationMute);
    EXPECT_EQ(events->count, 1);
    // Drops the seven pulses recorded above, so the empty check below covers only the muted calls.
    device.Clear();
    for (auto [type, ms] : cases) VibrationSystem::Vibrate(type);
    EXPECT_TRUE(device.Pulses().empty());
    VibrationSystem::MuteVibrate(false);
    VibrationSystem::Vibrate(UIFeedbackType::ImpactHeavy);
    EXPECT_EQ(device.Lengths(), (std::vector<int>{200}));
    snout_test::ResetProcessState();
}

class RadarVibrationTest : public MatchFixture {
protected:
    // Leaves the match in the Started state with the dog at a known place and heading, which
    // PlaceTreasure relies on. The solo data is set before the match loads, and the treasure count
    // before the countdown is run out.
    void StartWithOneTreasure() {
        Game::SetData(SoloData());
        LoadMatch(2);
        GameController::Instance()->StartGameCounter();
        TreasureController::SetNumber(1);
        Seconds(2.1f);
        ASSERT_EQ(GameController::State(), GameState::Started);
        user = GameController::UserPlayer();
        user->transform().SetPosition({0, 0, -4});
        user->m_playerMove()->Facing().SetRotation(engine::Quat::Yaw(0));
    }
    // Turns the dog's facing by a and goes d along it from the detector, not from the dog's own
    // position. With d = 7 and a = 30 the treasure lies 7 units from the nose, 30 degrees off the
    // heading.
    void PlaceTreasure(float d, float a) {
        engine::Vec3 nose = user->m_playerDetector()->m_detector->transform().Position();
        engine::Vec3 forward = user->m_playerMove()->Facing().Forward();
        TreasureController::List()[0]->transform().SetPosition(nose + (engine::Quat::Yaw(a) * forward) * d);
    }
    Player* user = nullptr;
};

TEST_F(RadarVibrationTest, PulsesFollowTheCurvesRateAndLastLongerTheStrongerTheScent) {
    StartWithOneTreasure();
    struct Case {
        float d, a;
        int level, ms;
    } cases[] = {{10, 0, 1, 25}, {7, 30, 2, 100}, {4, 10, 3, 200}};
    constexpr float kSeconds = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PlaceTreasure(c.d, c.a);
        // One frame lets the detector see the moved treasure before its level is read.
        backend->Step(1);
        ASSERT_EQ(user->m_playerDetector()->NearType(), c.level);
        // Created only once the level is right, so pulses from the previous placement are not
        // counted.
        engine::VibrationRecorder device;
        Seconds(kSeconds);
        float period =
            TreasureController::DetectorFrequency().Evaluate(c.d / TreasureController::DetectorMaxDistance());
        ASSERT_GT(period, 0);
        // A period of 0.5 s would give 12 pulses in the 6 seconds. One more or less is accepted
        // because the window need not begin on a beat.
        const int expected = static_cast<int>(kSeconds / period);
        EXPECT_NEAR(static_cast<int>(device.Pulses().size()), expected, 1) << "period " << period << " s";
        for (int ms : device.Lengths()) EXPECT_EQ(ms, c.ms);
    }
}

TEST_F(RadarVibrationTest, AMutedRadarKeepsItsRhythmButStaysStill) {
    StartWithOneTreasure();
    PlaceTreasure(4, 10);
    int pulses = 0;
    // Counts the radar's beats at the detector itself, so the rhythm can be seen even when the
    // device gets nothing.
    user->m_playerDetector()->onPulse = [&](int) { ++pulses; };
    Game::User().m_vibrationMute = true;
    engine::VibrationRecorder device;
    Seconds(3);
    EXPECT_GT(pulses, 2);
    EXPECT_TRUE(device.Pulses().empty());
}

}  // namespace
}  // namespace Tarvo
