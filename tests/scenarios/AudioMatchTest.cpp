// A whole tutorial match as the player hears and feels it, through the recorder: which sounds play
// and in what order, and that the mutes silence them and still hold after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/device/VibrationRecorder.h"
#include "engine/input/Input.h"
#include "game/config/GameDataDefaults.h"
#include "game/flow/Scenes.h"
#include "game/hud/TutorialHints.h"
#include "game/match/GameController.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/Mute.h"
#include "game/presentation/MutePopup.h"
#include "game/progression/Game.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

class AudioMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        dir = std::filesystem::temp_directory_path() / ("snout-audio-match-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Device::SetStorageDir(dir.string());
        Game::SetData(BuiltInGameData());
        engine::log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::Audio::Reset();
        engine::log::SetEchoToStderr(true);
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }

    // One launch of the game: the first scene, then the profile's next match, played by the pilot
    // until two seconds after it ends. `before` runs once the services exist.
    void Launch(const std::function<void()>& before = {}) {
        engine::Audio::Reset();
        engine::Random::InitState(3);
        engine::clock::UseSimulatedTime(1.8e9);
        engine::Input::Reset();
        engine::World world;
        SceneOptions scene;
        scene.autoStart = true;
        scene.scriptedPilot = true;
        scene.presentation = false;
        RegisterGameContent(world, scene);
        engine::HeadlessBackend backend(world);
        world.LoadSceneNow("SceneBoot");
        backend.Step(2);
        if (before) before();
        ended = backend.RunUntil([] { return GameController::IsGameOver(); }, 60 * 50);
        backend.Step(60 * 2);
        events = engine::Audio::Recorder()->Events();
    }
    // Tags of the voices started in a group in the frames after game time p_from.
    std::vector<std::string> Played(engine::AudioGroup group, double p_from = -1) const {
        std::vector<std::string> tags;
        for (const engine::AudioEvent& e : events)
            if (e.kind == engine::AudioEvent::Kind::Play && e.group == group && e.time > p_from)
                tags.push_back(e.tag);
        return tags;
    }
    double FirstTime(const std::string& tag) const {
        for (const engine::AudioEvent& e : events)
            if (e.kind == engine::AudioEvent::Kind::Play && e.tag == tag) return e.time;
        return -1;
    }

    std::filesystem::path dir;
    std::vector<engine::AudioEvent> events;
    bool ended = false;
};

TEST_F(AudioMatchTest, TheTutorialSoundsInTheOrderItPlays) {
    Launch();
    ASSERT_TRUE(ended);
    EXPECT_EQ(Played(engine::AudioGroup::Music), (std::vector<std::string>{"Music"}));
    // The user's dog sniffs, digs, barks a moment later; the find rings at once, the score two
    // seconds later. The match ends a second after the find, or, when the find came before the
    // tutorial's dig hint, a second after the hints have had their say.
    const std::string bark = Game::Data().FindSkin(1)->BarkingSound();
    const std::vector<std::string> order = {"DogSmelling1", "Dig", "FindBone", bark, "Currency"};
    std::vector<double> at;
    for (const std::string& tag : order) {
        at.push_back(FirstTime(tag));
        EXPECT_GE(at.back(), 0) << tag << " never played";
    }
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_LE(at[i - 1], at[i]) << order[i - 1] << " before " << order[i];
    EXPECT_NEAR(at[3] - at[1], 0.1, 0.02) << "the bark follows the dig by a tenth of a second";
    EXPECT_NEAR(at[4] - at[2], 2.0, 0.02) << "the score sounds two seconds after the find";
    const double end = FirstTime("GameOver");
    EXPECT_GE(end - at[1], 1.0 - 0.05) << "the tutorial ends a second after its find at the earliest";
    EXPECT_LE(end - at[1], 3 * TutorialHints::kReadSeconds + TutorialHints::kDigSeconds + 1.05)
        << "...and no later than the hints' walk after it";

    // The sniff loops on the dog's own source and stops when the scent is gone; the music stops
    // at the end of the match.
    bool sniffLooped = false, musicStopped = false;
    for (const engine::AudioEvent& e : events) {
        if (e.tag == "DogSmelling1" && e.kind == engine::AudioEvent::Kind::Play)
            sniffLooped = e.loop && e.spatial;
        if (e.tag == "Music" && e.kind == engine::AudioEvent::Kind::Stop) musicStopped = e.time >= end - 1e-6;
    }
    EXPECT_TRUE(sniffLooped);
    EXPECT_TRUE(musicStopped);
}

TEST_F(AudioMatchTest, MutesSilenceTheMatchAndHoldAfterARestart) {
    // First launch: the player switches everything off in the popup, then plays. The tutorial is
    // under way by then (a treasure may already be sniffed at); from the next frame on it is silent.
    double switchedAt = -1;
    Launch([&] {
        MutePopup& popup = MutePopup::Open();
        for (const char* name : {"Switch_Music", "Switch_SFX", "Switch_Vibration"})
            popup.transform().FindDeep(name)->gameObject().GetComponent<Mute>()->SwitchMute();
        popup.Close();
        switchedAt = engine::Time::Now();
    });
    ASSERT_TRUE(ended);
    ASSERT_GE(switchedAt, 0);
    EXPECT_TRUE(Played(engine::AudioGroup::Effects, switchedAt).empty());

    // Second launch from the saved profile (a timed match now): still silent and still.
    Game::User() = UserData{};
    engine::VibrationRecorder haptics;
    Launch();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(Game::User().m_musicMute && Game::User().m_sfxMute && Game::User().m_vibrationMute);
    EXPECT_TRUE(Played(engine::AudioGroup::Effects).empty());
    for (const engine::AudioEvent& e : events) {
        if (e.group == engine::AudioGroup::Music && e.kind == engine::AudioEvent::Kind::Play) {
            EXPECT_EQ(e.gain, 0.0f) << "the music runs muted";
        }
    }
    EXPECT_TRUE(haptics.Pulses().empty());
}

}  // namespace
}  // namespace Tarvo
