// The game's sound service: its guards and mutes, music that does not restart itself, the sound
// databases' lookup order, emitters, clicks and the mute switches.
#include <algorithm>
#include <map>
#include <optional>

#include "engine/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/VibrationRecorder.h"
#include "engine/ui/UI.h"
#include "game/core/NotificationSystem.h"
#include "game/presentation/AudioClick.h"
#include "game/presentation/AudioEmitter.h"
#include "game/presentation/Mute.h"
#include "game/presentation/PauseControl.h"
#include "tests/game/presentation/AudioFixture.h"

namespace Tarvo {
namespace {

// The tests call the static sound service and read back what the recorder received: the tags
// played, the group, the gain and the live voices. A service exists only once a test calls
// Services(), so a test can set the profile or the databases first. The profile, the sound
// databases and the recorder are shared by the whole process, and the fixture's SetUp and TearDown
// reset state around each test. Mute changes travel as events, which a small counter and the
// emitters listen to. The emitter, click, switch and pause components are driven directly, mostly
// without stepping a frame, to show that their effect is immediate.
struct MuteEvents final {
    int count = 0;
    void HandleEvent(const AudioMuteEvent&) { ++count; }
};

class AudioSystemTest : public AudioFixture {
protected:
    // The base set-up comes first because it resets the process state, and the test's own database
    // goes in after that. Clips are sampled at 8000 Hz, so the 10 second songs hold 80000 samples
    // and outlast the one second that the music test steps through.
    void SetUp() override {
        AudioFixture::SetUp();
        AudioDB::SetDatabases({Db("Sounds", {{"Music", {Clip("song", 10)}},
                                             {"Other", {Clip("other song", 10)}},
                                             {"Bark", {Clip("bark", 0.3f)}},
                                             {"Sniff", {Clip("sniff", 1)}},
                                             {"UIOk", {Clip("ok", 0.1f)}},
                                             {"UIBack", {Clip("back", 0.1f)}}})});
    }
    engine::AudioSource& Source(const char* p_name = "source") {
        return engine::GameObject::Create(p_name).AddComponent<engine::AudioSource>();
    }
};

// The first row is the only one that should sound. Each of the others changes one condition from
// it, so a failure names the guard that let a sound through.
TEST_F(AudioSystemTest, EffectsPlayOnlyWithALiveServiceUnmutedAndWithASourceAndAKey) {
    struct Case {
        const char* what;
        bool service, sfxMute, muteAll, source;
        std::string key;
        bool plays;
    } cases[] = {
        {"all set", true, false, false, true, "Bark", true},
        {"effects muted", true, true, false, true, "Bark", false},
        {"everything muted", true, false, true, true, "Bark", false},
        {"no service", false, false, false, true, "Bark", false},
        {"no source", true, false, false, false, "Bark", false},
        {"no key", true, false, false, true, "", false},
        {"unknown key", true, false, false, true, "Meow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh world, recorder and profile by running the fixture's pair by hand.
        // Without it, plays and mutes from one row would count in the next, and a service once
        // made would spoil the row that needs none.
        TearDown();
        SetUp();
        if (c.service) Services();
        Game::User().m_sfxMute = c.sfxMute;
        AudioSystem::MuteAll(c.muteAll);
        engine::AudioSource* source = c.source ? &Source() : nullptr;
        AudioSystem::PlaySFX(c.key, source, false);
        AudioSystem::PlaySFXLoop(c.key, source);
        // The row without a source must skip this call: it brings the shared source with it, so it
        // would play and break the expected zero.
        if (c.source) AudioSystem::PlaySFX(c.key);  // the shared effects source
        // Three plays: once on the given source, once as a loop on it and once on the shared
        // source.
        size_t want = c.plays ? 3u : 0u;
        EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Effects).size(), want);
    }
}

TEST_F(AudioSystemTest, MusicStartsOnceAndAgainFromTheTopAfterAStop) {
    Services();
    AudioSystem::PlayMusic("Music");
    // Asking for the key that is already playing must not record a second start.
    AudioSystem::PlayMusic("Music");
    EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Music), (std::vector<std::string>{"Music"}));
    Seconds(1);
    AudioSystem::StopMusic();
    AudioSystem::PlayMusic("Music");
    EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Music).size(), 2u);
    // A key without a clip leaves the music as it was; another key changes it.
    AudioSystem::PlayMusic("Nothing");
    EXPECT_EQ(AudioSystem::CurrentMusic(), "Music");
    EXPECT_TRUE(AudioSystem::Instance()->m_music->IsPlaying());
    AudioSystem::PlayMusic("Other");
    EXPECT_EQ(AudioSystem::CurrentMusic(), "Other");
    EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Music).back(), "Other");
    EXPECT_EQ(Rec().LiveVoices(), 1u) << "one music at a time";
    // Straight to the output, past the music group (its level and mute), from the next start.
    AudioSystem::EnableMixer(false);
    AudioSystem::StopMusic();
    AudioSystem::PlayMusic("Music");
    EXPECT_EQ(Rec().Events().back().group, engine::AudioGroup::Direct);
    AudioSystem::EnableMixer(true);
    // The stop is needed here: "Music" is already playing, so PlayMusic would leave it alone and
    // the last event would still be the Direct one.
    AudioSystem::StopMusic();
    AudioSystem::PlayMusic("Music");
    EXPECT_EQ(Rec().Events().back().group, engine::AudioGroup::Music);
}

TEST_F(AudioSystemTest, WithoutAServiceMusicAndPositionDoNothingButTheEffectsMuteIsKept) {
    // No Services() call in this test. The capture opens before the first call, so a log line from
    // any of them would fail the last check.
    engine::log::Capture capture;
    AudioSystem::PlayMusic("Music");
    AudioSystem::StopMusic();
    AudioSystem::SetPosition({3, 0, 3});
    AudioSystem::MuteMusic(true);
    AudioSystem::MuteSFX(true);
    EXPECT_TRUE(Rec().Events().empty());
    EXPECT_FALSE(Game::User().m_musicMute) << "the music switch needs the service";
    EXPECT_TRUE(Game::User().m_sfxMute);
    EXPECT_EQ(engine::Audio::ListenerPosition(), engine::Vec3{});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AudioSystemTest, MutingMusicMutesItAtOnceAndAllMuteKeepsTheProfilesChoice) {
    Services();
    // Subscribers are held weakly, so this local pointer is what keeps the counter alive until the
    // end of the test.
    auto events = std::make_shared<MuteEvents>();
    NotificationSystem::Subscribe(events);
    AudioSystem::PlayMusic("Music");
    engine::VoiceId voice = AudioSystem::Instance()->m_music->MainVoice();
    const float level = Rec().Gain(voice);
    // A level above zero gives the later checks for silence, and for the restored level, something
    // to prove.
    ASSERT_GT(level, 0);
    AudioSystem::MuteMusic(true);
    EXPECT_TRUE(Game::User().m_musicMute);
    EXPECT_EQ(Rec().Gain(voice), 0.0f);
    EXPECT_EQ(events->count, 1);
    AudioSystem::MuteAll(true);
    AudioSystem::MuteAll(false);
    EXPECT_EQ(Rec().Gain(voice), 0.0f) << "the profile still says muted";
    AudioSystem::MuteMusic(false);
    EXPECT_FLOAT_EQ(Rec().Gain(voice), level);
    AudioSystem::MuteSFX(true);
    // Three events: music muted, music unmuted, effects muted. The two MuteAll calls in between
    // add none, as the count would otherwise be 5.
    EXPECT_EQ(events->count, 3);
}

TEST_F(AudioSystemTest, AProfileThatMutedTheMusicStartsMuted) {
    // Set before the service exists and without MuteMusic, so the silence can only come from the
    // stored flag.
    Game::User().m_musicMute = true;
    Services();
    AudioSystem::PlayMusic("Music");
    EXPECT_EQ(Rec().Gain(AudioSystem::Instance()->m_music->MainVoice()), 0.0f);
}

TEST_F(AudioSystemTest, TheFirstDatabaseByNameWinsAndAKeyWithoutClipsIsReportedOnce) {
    // The names are compared without regard to case. In plain byte order "Beta" would come before
    // "alpha", as capitals sort first, and Bark would come from beta.
    AudioDB::SetDatabases({Db("Beta", {{"Bark", {Clip("from beta", 1)}}, {"Sniff", {Clip("beta sniff", 1)}}}),
                           Db("alpha", {{"Bark", {Clip("from alpha", 1)}}, {"Sniff", {}}}),
                           Db("alpha2", {{"Bark", {Clip("from alpha2", 1)}}})});
    // Repeated because a key can have several variants picked at random; the choice of database
    // must not vary in the same way.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(AudioDB::Get("Bark")->name, "from alpha");
    engine::log::Capture capture;
    EXPECT_EQ(AudioDB::Get("Sniff"), nullptr) << "an empty first entry hides later ones";
    // The second lookup of each missing key checks that the report is not repeated, so a sound
    // asked for often cannot flood the log.
    EXPECT_EQ(AudioDB::Get("Sniff"), nullptr);
    EXPECT_EQ(AudioDB::Get("Meow"), nullptr);
    EXPECT_EQ(AudioDB::Get("Meow"), nullptr);
    EXPECT_EQ(capture.Count("\"Sniff\""), 1);
    EXPECT_EQ(capture.Count("\"Meow\""), 1);
}

TEST_F(AudioSystemTest, VariantsAllComeUpAndNeverTouchTheMatchRandomSource) {
    AudioDB::SetDatabases({Db("Sounds", {{"Dig", {Clip("dig 1", 1), Clip("dig 2", 1), Clip("dig 3", 1)}}})});
    engine::Random::InitState(5);
    std::map<std::string, int> seen;
    // With three equally likely, independent picks, the chance that 60 draws miss one of them is
    // about 3 * (2/3)^60, or one in twelve billion.
    for (int i = 0; i < 60; ++i) ++seen[AudioDB::Get("Dig")->name];
    EXPECT_EQ(seen.size(), 3u);
    // Sounds must draw from elsewhere: one draw from the match's source would shift each random
    // result after it.
    EXPECT_EQ(engine::Random::DrawCount(), 0u);
}

TEST_F(AudioSystemTest, ALoopingEmitterPausesWhileEffectsAreMutedAndResumesWhereItWas) {
    Services();
    engine::AudioSource& own = Source("emitter");
    auto& emitter = own.gameObject().AddComponent<AudioEmitter>();
    emitter.m_audioSource = &own;
    emitter.m_key = "Sniff";
    emitter.m_playOnLoop = true;
    emitter.m_randomPitch = true;
    emitter.m_minPitch = 0.8f;
    emitter.m_maxPitch = 0.9f;
    engine::AudioSource& plain = Source("plain");
    backend->Step(1);  // the emitter subscribes before its first frame
    emitter.Trigger();
    AudioSystem::PlaySFXLoop("Sniff", &plain);
    EXPECT_GE(own.Pitch(), 0.8f);
    EXPECT_LE(own.Pitch(), 0.9f);

    AudioSystem::MuteSFX(true);
    EXPECT_TRUE(own.IsPaused());
    EXPECT_TRUE(plain.IsPlaying()) << "a loop on a source of no emitter goes on";
    AudioSystem::PlaySFX("Bark");
    // The two plays are the emitter's loop and the plain loop. Bark was asked for while effects
    // were muted and adds none.
    EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Effects).size(), 2u);
    AudioSystem::MuteSFX(false);
    EXPECT_TRUE(own.IsPlaying());
    EXPECT_EQ(Rec().PlayedTags(engine::AudioGroup::Effects).size(), 2u) << "resumed, not restarted";
}

TEST_F(AudioSystemTest, EmittersTriggerWhenEnabledAndOnTheSharedSourceWithoutTheirOwn) {
    Services();
    engine::GameObject& go = engine::GameObject::Create("emitter");
    // The object stays inactive while the emitter is set up. Added to an active object, the
    // emitter would be enabled before it had its key and its flag.
    go.SetActive(false);
    auto& emitter = go.AddComponent<AudioEmitter>();
    emitter.m_key = "Bark";
    emitter.m_playWhenEnabled = true;
    go.SetActive(true);
    emitter.TriggerSFX("UIOk");
    ASSERT_EQ(Rec().PlayedTags(), (std::vector<std::string>{"Bark", "UIOk"}));
    EXPECT_FALSE(Rec().Events()[0].spatial) << "the shared source plays at the listener";
}

TEST_F(AudioSystemTest, AClickSoundsByItsKindAndTicks) {
    Services();
    // Must exist before the first press, as it records the ticks from then on.
    engine::VibrationRecorder haptics;
    engine::GameObject& go = engine::GameObject::Create("button");
    auto& ok = go.AddComponent<AudioClick>();
    ok.OnPointerDown();
    ok.m_negative = true;
    ok.OnPointerDown();
    EXPECT_EQ(Rec().PlayedTags(), (std::vector<std::string>{"UIOk", "UIBack"}));
    // Both kinds of click give the same tick; only the sound tells them apart.
    EXPECT_EQ(haptics.Lengths(), (std::vector<int>{25, 25}));
}

TEST_F(AudioSystemTest, AMusicSwitchShowsOffAfterOnePressAndMutesTheMusicAtOnce) {
    Services();
    AudioSystem::PlayMusic("Music");
    engine::GameObject& go = engine::GameObject::Create("switch");
    auto& image = go.AddComponent<engine::UIImage>();
    auto& label = go.AddComponent<engine::UILabel>();
    auto& sw = go.AddComponent<Mute>();
    sw.m_type = MuteType::Music;
    sw.m_image = &image;
    sw.m_label = &label;
    // The first frame lets the switch show the profile's current state before it is pressed. After
    // the press no step follows, so the label, colour and gain must change within the call itself.
    backend->Step(1);
    EXPECT_EQ(label.m_text, sw.m_on.text);
    sw.SwitchMute();
    EXPECT_EQ(label.m_text, sw.m_off.text);
    EXPECT_EQ(image.m_color, sw.m_off.color);
    EXPECT_TRUE(Game::User().m_musicMute);
    EXPECT_EQ(Rec().Gain(AudioSystem::Instance()->m_music->MainVoice()), 0.0f);
}

TEST_F(AudioSystemTest, EachSwitchReadsAndFlipsItsOwnFlag) {
    Services();
    struct Case {
        MuteType type;
        bool UserData::*flag;
    } cases[] = {{MuteType::SFX, &UserData::m_sfxMute},
                 {MuteType::Music, &UserData::m_musicMute},
                 {MuteType::Vibration, &UserData::m_vibrationMute}};
    for (const Case& c : cases) {
        // Clears the flag of the row before, so that only the flag under test is set.
        Game::User() = UserData{};
        Game::User().*c.flag = true;
        auto& sw = engine::GameObject::Create("switch").AddComponent<Mute>();
        sw.m_type = c.type;
        backend->Step(1);
        EXPECT_TRUE(sw.Muted()) << static_cast<int>(c.type);
        sw.SwitchMute();
        EXPECT_FALSE(Game::User().*c.flag);
        // All three are checked, since a switch that flipped a neighbour's flag would have turned
        // it on here.
        EXPECT_FALSE(Game::User().m_sfxMute || Game::User().m_musicMute || Game::User().m_vibrationMute);
    }
}

TEST_F(AudioSystemTest, APausedMatchHoldsTheMusicAndHushesEffectsAndABackgroundedAppHoldsAll) {
    Services();
    auto& pause = engine::GameObject::Create("camera").AddComponent<PauseControl>();
    AudioSystem::PlayMusic("Music");
    engine::AudioSource& dog = Source("dog");
    AudioSystem::PlaySFXLoop("Sniff", &dog);
    pause.SetPaused(true);
    EXPECT_TRUE(AudioSystem::Instance()->m_music->IsPaused());
    // The effect is silenced through its gain, whereas the music is really paused and so keeps its
    // place.
    EXPECT_EQ(Rec().Gain(dog.MainVoice()), 0.0f);
    pause.SetPaused(false);
    EXPECT_TRUE(AudioSystem::Instance()->m_music->IsPlaying());
    EXPECT_GT(Rec().Gain(dog.MainVoice()), 0.0f);

    world->SetPaused(true);
    EXPECT_TRUE(Rec().OutputPaused());
    world->SetPaused(false);
    EXPECT_FALSE(Rec().OutputPaused());
    // The time scale is static and does not go away with this test's world, so it is put back to
    // normal speed.
    engine::Time::SetTimeScale(1);
}

// The shipped sound set loads behind the first frame on the screen: with a backend that draws, not
// before a frame has been drawn and handed over, however many steps come first; without one, from
// the second step.
TEST_F(AudioSystemTest, TheSoundSetLoadsOnceTheFirstFrameIsOnTheScreen) {
    struct Case {
        const char* what;
        bool drawing;
        int stepsBefore;  // steps that load nothing
    } cases[] = {{"a window that draws", true, 5}, {"headless", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // SetUp installed the small test database; this goes back to the shipped one, whose
        // loading is under test.
        AudioDB::Reload();
        // The frame exists before the services do, so they see a drawing backend from their first
        // step. It ends with the row, which leaves the headless row without one.
        std::optional<engine::Frame> frame;
        if (c.drawing) frame.emplace();
        Services();
        // Services() has already taken one step, so the count starts at 1: the drawing row takes 4
        // more to make 5, the headless row none.
        for (int i = 1; i < c.stepsBefore; ++i) backend->Step(1);
        EXPECT_TRUE(engine::Audio::ClipFolders().empty()) << "nothing loaded yet";
        if (frame) frame->Render(*world, 1, 1);
        backend->Step(1);
        EXPECT_FALSE(engine::Audio::ClipFolders().empty()) << "the sound set came with its folders";
    }
}

}  // namespace
}  // namespace Tarvo
