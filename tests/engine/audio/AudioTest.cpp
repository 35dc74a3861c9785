// The engine's sound: WAV in and out, the recorder standing in for a device, groups and sources,
// the clip store, and OpenAL Soft's null device (scripts/test runs with ALSOFT_DRIVERS=null).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Builds interleaved samples of a sine wave, cutting a partial frame off the end: 0.5 s at 8000 Hz
// is 4000 frames, so 8000 samples in stereo. Each channel starts one radian after the one before
// it, so swapped or merged channels do not compare equal.
WavData Tone(int channels, float seconds, float amplitude = 0.5f, int rate = 8000) {
    WavData w;
    w.sampleRate = rate;
    w.channels = channels;
    size_t frames = static_cast<size_t>(seconds * static_cast<float>(rate));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            w.samples.push_back(amplitude * std::sin(static_cast<float>(i) * 0.3f + static_cast<float>(c)));
    return w;
}

// Lets a test name just the voice settings it cares about. Designated initialisers must follow the
// order of these fields, so moving one breaks the calls below.
struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::string tag;
    bool loop = false;
    float pitch = 1, gain = 1;
    AudioGroup group = AudioGroup::Effects;
    // Implicit on purpose of use: Audio::Play takes the Voice directly. Position and the spatial
    // flag are not carried over, so a test that needs them converts first and sets them on the
    // VoiceDesc.
    operator VoiceDesc() const {
        VoiceDesc d;
        d.clip = clip;
        d.tag = tag;
        d.loop = loop;
        d.pitch = pitch;
        d.gain = gain;
        d.group = group;
        return d;
    }
};

std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
    return MakeClip(name, Tone(1, seconds));
}

// Sixteen-bit samples come back within 1/16000, about two steps of 1/32768, since encoding rounds
// them. The float file is built by hand because the encoder here writes 16-bit data only.
TEST(WavTest, SixteenBitRoundTripsAndFloatKeepsOvers) {
    for (int channels : {1, 2}) {
        WavData in = Tone(channels, 0.1f), out;
        ASSERT_EQ(DecodeWav(EncodeWav16(in), out), "");
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(out.sampleRate, 8000);
        ASSERT_EQ(out.samples.size(), in.samples.size());
        for (size_t i = 0; i < in.samples.size(); ++i)
            EXPECT_NEAR(out.samples[i], in.samples[i], 1.0f / 16000);
    }
    // What a float device writes: WAVE_FORMAT_EXTENSIBLE with the float sub-format, values past 1.
    std::string f = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x28\0\0\0", 4) +
                    std::string("\xFE\xFF\x01\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x20\x00", 16) +
                    std::string("\x16\x00\x20\x00\x04\x00\x00\x00\x03\x00", 10) + std::string(14, '\0') +
                    "data" + std::string("\x08\0\0\0", 4);
    // Two 4-byte floats fill the 8 bytes the data chunk announces. The first lies beyond full
    // scale, so clamping while decoding would show up as 1.0.
    float values[2] = {1.5f, -0.25f};
    // The floats go in as the host lays them out, which matches WAV's byte order on a
    // little-endian machine.
    f.append(reinterpret_cast<const char*>(values), 8);
    WavData out;
    ASSERT_EQ(DecodeWav(f, out), "");
    ASSERT_EQ(out.samples.size(), 2u);
    EXPECT_FLOAT_EQ(out.samples[0], 1.5f) << "an over must stay visible";
    EXPECT_FLOAT_EQ(out.samples[1], -0.25f);
}

// Each case damages one field of a good file and expects the exact message, from the plain decoder
// and the clip decoder alike.
TEST(WavTest, DamagedFilesAreRefusedWithAReason) {
    const std::string good = EncodeWav16(Tone(1, 0.01f));
    // Overwrites bytes in a fresh copy of the good file. The length stays the same, so later
    // fields keep their offsets: 8 is the WAVE mark, 12 the format chunk's name, 16 its size, 20
    // the sample format, 22 the channels, 24 the rate and 34 the bits per sample.
    auto with = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE file"},
        {"another RIFF", with(8, "AVI "), "not a RIFF WAVE file"},
        {"no data chunk", good.substr(0, 36), "no data chunk"},
        {"no format chunk", with(12, "junk"), "no format chunk"},
        {"three channels", with(22, std::string("\x03\x00", 2)), "only mono and stereo are read"},
        {"12-bit samples", with(34, std::string("\x0C\x00", 2)), "unsupported sample format"},
        {"a-law", with(20, std::string("\x06\x00", 2)), "unsupported sample format"},
        {"rate zero", with(24, std::string(4, '\0')), "sample rate out of range"},
        {"short format chunk", with(16, std::string("\x04\0\0\0", 4)), "format chunk too short"},
    };
    for (const Case& c : cases) {
        WavData out;
        EXPECT_EQ(DecodeWav(c.bytes, out), c.error) << c.what;
        AudioClip clip;
        EXPECT_EQ(DecodeClip(c.bytes, clip), c.error) << c.what;
    }
    // A file cut inside its data keeps the whole frames that are there.
    WavData out;
    // The tone is 80 mono samples, so 160 data bytes after a 44-byte header. Cutting 11 leaves 149
    // bytes, which hold 74 whole samples; the odd byte is dropped.
    ASSERT_EQ(DecodeWav(good.substr(0, good.size() - 11), out), "");
    EXPECT_EQ(out.samples.size(), (good.size() - 44 - 11) / 2);
}

// Audio is reached through static calls, so its state outlives a test. Resetting on both sides
// keeps groups, clips and outputs from leaking into the next one.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Audio::Reset(); }
    void TearDown() override { Audio::Reset(); }
    // A step is 0.01 s, so 0.6 s runs 60 steps. Rounding rather than truncating keeps a float
    // product just under a whole number from losing a step.
    void Seconds(float s) { backend.Step(static_cast<int>(std::lround(s * 100))); }
    // Usable only while a recorder is the output: with a real device open, Audio::Recorder() is
    // null.
    AudioRecorder& Rec() { return *Audio::Recorder(); }

    // Declared before the backend, which is built on it, and so destroyed after it.
    World world;
    HeadlessBackend backend{world, {.fixedDelta = 0.01f}};
};

// The clip lasts 1 s. At 0.6 s the voice at double pitch has ended, since it needs only 0.5 s, and
// at 1.2 s the plain one has too, while the looping one goes on.
TEST_F(AudioTest, RecordedVoicesRunTheirCourseAtTheirPitchAndHoldWhilePaused) {
    auto clip = Clip("beep", 1.0f);
    VoiceId plain = Audio::Play(Voice{.clip = clip, .tag = "plain"});
    VoiceId fast = Audio::Play(Voice{.clip = clip, .tag = "fast", .pitch = 2.0f});
    VoiceId loop = Audio::Play(Voice{.clip = clip, .tag = "loop", .loop = true});
    VoiceId held = Audio::Play(Voice{.clip = clip, .tag = "held"});
    Audio::SetPaused(held, true);
    Seconds(0.6f);
    EXPECT_TRUE(Audio::IsAlive(plain));
    EXPECT_FALSE(Audio::IsAlive(fast)) << "twice the pitch, half the length";
    Seconds(0.6f);
    EXPECT_FALSE(Audio::IsAlive(plain));
    EXPECT_TRUE(Audio::IsAlive(loop));
    EXPECT_TRUE(Audio::IsAlive(held));
    // The paused voice has used none of its second yet: after 0.9 s more it still plays, and after
    // 1.1 s it is done.
    Audio::SetPaused(held, false);
    Seconds(0.9f);
    EXPECT_TRUE(Audio::IsAlive(held)) << "resumes where it paused";
    Seconds(0.2f);
    EXPECT_FALSE(Audio::IsAlive(held));
    Audio::Stop(loop);
    EXPECT_FALSE(Audio::IsAlive(loop));
    // The list follows the order of starting and still names voices that have ended.
    EXPECT_EQ(Rec().PlayedTags(), (std::vector<std::string>{"plain", "fast", "loop", "held"}));
}

// What is heard is the voice's own gain times its group's, so 0.5 * 0.5 gives 0.25. Muting leaves
// the voice's own gain stored, which is why the effect returns to 0.8 afterwards.
TEST_F(AudioTest, AGroupsGainAndMuteReachItsLiveVoicesOnly) {
    auto clip = Clip("beep", 5.0f);
    VoiceId music = Audio::Play(Voice{.clip = clip, .tag = "", .gain = 0.5f, .group = AudioGroup::Music});
    VoiceId effect = Audio::Play(Voice{.clip = clip, .tag = "", .gain = 0.8f, .group = AudioGroup::Effects});
    Audio::SetGroupGain(AudioGroup::Music, 0.5f);
    EXPECT_FLOAT_EQ(Rec().Gain(music), 0.25f);
    EXPECT_FLOAT_EQ(Rec().Gain(effect), 0.8f);
    Audio::SetGroupMuted(AudioGroup::Effects, true);
    EXPECT_FLOAT_EQ(Rec().Gain(effect), 0.0f);
    EXPECT_FLOAT_EQ(Rec().Gain(music), 0.25f);
    VoiceId later = Audio::Play(Voice{.clip = clip, .tag = "", .gain = 1, .group = AudioGroup::Effects});
    EXPECT_FLOAT_EQ(Rec().Gain(later), 0.0f) << "a voice started into a muted group is silent too";
    Audio::SetGroupMuted(AudioGroup::Effects, false);
    EXPECT_FLOAT_EQ(Rec().Gain(effect), 0.8f);
    Audio::SetGain(effect, 0.4f);
    EXPECT_FLOAT_EQ(Rec().Gain(effect), 0.4f);
}

// No time passes until the last step, so the voice counts change through the calls alone and not
// because a clip ran out.
TEST_F(AudioTest, ASourceLayersOneShotsOverItsMainVoice) {
    GameObject& go = GameObject::Create("speaker");
    auto& source = go.AddComponent<AudioSource>();
    source.m_clip = Clip("hum", 3.0f);
    source.m_loop = true;
    source.Play();
    source.PlayOneShot(Clip("bark", 2.0f), "bark");
    source.PlayOneShot(Clip("bark", 2.0f), "bark again");
    EXPECT_EQ(Rec().LiveVoices(), 3u);

    // Pitch and mute must reach the one-shots as well as the main voice, so the loop checks the
    // voice behind each recorded event.
    source.SetPitch(1.5f);
    source.SetMute(true);
    for (const AudioEvent& e : Rec().Events()) {
        EXPECT_FLOAT_EQ(Rec().Pitch(e.voice), 1.5f) << e.tag;
        EXPECT_FLOAT_EQ(Rec().Gain(e.voice), 0.0f) << e.tag;
    }
    source.SetMute(false);
    source.Stop();
    // IsPlaying speaks for the main voice alone: it is false here although two one-shots still
    // sound.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Rec().LiveVoices(), 2u) << "one-shots ring out past Stop";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.StopAll();
    EXPECT_EQ(Rec().LiveVoices(), 0u);

    source.Play();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    // The source was playing again, so silence after this frame comes from destroying its object.
    Destroy(go);
    backend.Step(1);
    EXPECT_EQ(Rec().LiveVoices(), 0u) << "a destroyed source falls silent";
}

// The recorded event is checked without running a frame, so the position must be taken from the
// object at the moment of playing, not filled in by a later update.
TEST_F(AudioTest, ASpatialSourceStartsWhereItsObjectIs) {
    GameObject& go = GameObject::Create("dog");
    go.transform().SetPosition({4, 0, -2});
    auto& source = go.AddComponent<AudioSource>();
    source.m_spatial = true;
    source.PlayOneShot(Clip("bark", 1.0f));
    ASSERT_EQ(Rec().Events().size(), 1u);
    EXPECT_TRUE(Rec().Events()[0].spatial);
    EXPECT_FLOAT_EQ(Rec().Events()[0].position.x, 4.0f);
    EXPECT_FLOAT_EQ(Rec().Events()[0].position.z, -2.0f);
    Audio::SetListener({1, 0, 1});
    EXPECT_FLOAT_EQ(Rec().ListenerPosition().x, 1.0f);
}

// The recorder, also noting where each voice was last placed.
class PlacingRecorder : public AudioRecorder {
public:
    // Replaces the recorder's own handling, so each voice keeps just its latest position here.
    void SetPosition(VoiceId voice, Vec3 position) override { placed[voice] = position; }
    std::map<VoiceId, Vec3> placed;
};

TEST_F(AudioTest, ASpatialSourceFollowsItsObjectOnlyWhileItHasAVoice) {
    auto owned = std::make_unique<PlacingRecorder>();
    // Taken before the move below: Audio then owns the recorder, and this reference holds only as
    // long as it stays the output.
    PlacingRecorder& out = *owned;
    Audio::SetBackend(std::move(owned));
    GameObject& go = GameObject::Create("dog");
    auto& source = go.AddComponent<AudioSource>();
    source.m_spatial = true;
    source.m_clip = Clip("pant", 0.5f);
    backend.Step(3);  // silent frames first: the source must still wake when it starts
    struct Case {
        const char* what;
        void (*start)(AudioSource&);
    };
    // Both ways of starting a voice are tried, since each has to wake a source that has been idle.
    const Case cases[] = {
        {"main voice", [](AudioSource& s) { s.Play(); }},
        {"one-shot", [](AudioSource& s) { s.PlayOneShot(s.m_clip); }},
    };
    float x = 1;
    for (const Case& c : cases) {
        out.placed.clear();
        c.start(source);
        // Moved after the start, so the position given at the start is out of date and only an
        // update within this frame can report the new one.
        go.transform().SetPosition({x, 0, 2});
        backend.Step(1);
        ASSERT_EQ(out.placed.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(out.placed.begin()->second.x, x) << c.what << ": placed in the same frame";
        source.StopAll();
        out.placed.clear();
        // The object moves on with no voice left. A source still following it would leave an entry
        // in the cleared map.
        go.transform().SetPosition({x + 10, 0, 2});
        backend.Step(2);
        EXPECT_TRUE(out.placed.empty()) << c.what << ": nothing to place once stopped";
        // A new position for the second case, 2 after 1, so a leftover from the first cannot pass
        // for it.
        x += 1;
    }
}

TEST_F(AudioTest, ClipsComeFromTheFirstFolderHoldingThemAndAMissingOneIsReportedOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on side by side out of each other's files.
    fs::path root = fs::temp_directory_path() / ("snout-clips-" + std::to_string(::getpid()));
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    std::string error;
    // The copies differ in channels, mono in b and stereo in a, so the channel count tells which
    // folder was used.
    ASSERT_TRUE(WriteWavFile((root / "b" / "ding.wav").string(), Tone(1, 0.5f), error)) << error;
    ASSERT_TRUE(WriteWavFile((root / "a" / "ding.wav").string(), Tone(2, 0.25f), error)) << error;
    std::ofstream(root / "a" / "broken.wav") << "not a wav";
    Audio::SetClipFolders({(root / "a").string(), (root / "b").string()});

    auto ding = Audio::FindClip("ding");
    ASSERT_NE(ding, nullptr);
    EXPECT_EQ(ding->channels, 2) << "the first folder wins";
    EXPECT_EQ(Audio::FindClip("ding"), ding) << "loaded once";
    log::Capture capture;
    EXPECT_EQ(Audio::FindClip("nothing"), nullptr);
    // Asked twice on purpose: the miss is remembered, so the log below holds one line for it and
    // not two.
    EXPECT_EQ(Audio::FindClip("nothing"), nullptr);
    EXPECT_EQ(Audio::FindClip("broken"), nullptr);
    EXPECT_EQ(capture.Count("no clip \"nothing\""), 1);
    EXPECT_TRUE(capture.Contains("cannot read")) << "a damaged file says why";
    fs::remove_all(root);
}

// A folder of its own for the clips a test writes, removed afterwards.
struct ClipFolder {
    // The path is initialised before this body runs, although it is declared further down. It is
    // the same for each ClipFolder in the process, so two must not live at once: the first to go
    // would delete the other's files.
    ClipFolder() { std::filesystem::create_directories(path); }
    ~ClipFolder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const WavData& wav) const {
        std::string file = path + "/" + name + ".wav", error;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(WriteWavFile(file, wav, error)) << error;
        return file;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("snout-pcm-" + std::to_string(::getpid()))).string();
};

// Follows a clip through its states: header only, samples read on demand, let go, read again, and
// at last a file that no longer fits.
TEST_F(AudioTest, AClipFromAFileReadsItsSamplesWhenAskedAndAgainAfterLettingThemGo) {
    ClipFolder folder;
    const WavData tone = Tone(2, 0.5f);
    const std::string file = folder.Write("tone", tone);
    WavData decoded;
    ASSERT_EQ(ReadWavFile(file, decoded), "");
    // Made from the file as read back, so the comparison includes the rounding to 16 bits that
    // writing caused.
    const std::vector<int16_t> expected = MakeClip("tone", decoded)->Samples();

    std::shared_ptr<AudioClip> clip = LoadClip(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HoldsSamples()) << "the header tells the layout and length";
    EXPECT_EQ(clip->Frames(), 4000u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->Samples(), expected);
    EXPECT_TRUE(clip->ReleaseSamples());
    EXPECT_FALSE(clip->HoldsSamples());
    EXPECT_EQ(clip->Samples(), expected) << "read again";

    // Made in memory, there is nowhere to read them again from.
    auto made = MakeClip("made", tone);
    EXPECT_FALSE(made->ReleaseSamples());
    EXPECT_EQ(made->Samples(), expected);

    // A file that changed under a clip that let its samples go: silent, said once.
    ASSERT_TRUE(clip->ReleaseSamples());
    // Rewritten as mono and half as long, so it no longer matches the layout the clip took from
    // the header.
    folder.Write("tone", Tone(1, 0.25f));
    log::Capture capture;
    EXPECT_TRUE(clip->Samples().empty());
    // The second request also gives nothing but must not log again; the count below stays at one.
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->Frames(), 0u);
    EXPECT_EQ(capture.Count("no longer holds the clip"), 1);
}

// An output that keeps its own copy of every clip (as OpenAL's buffers do) and says what it holds.
class CopyingOutput : public AudioRecorder {
public:
    // The map belongs to the test, so it can be inspected after this output has been handed to
    // Audio, and it must outlive it.
    explicit CopyingOutput(std::map<std::string, std::vector<int16_t>>& copies) : _copies(copies) {}
    // The copy comes first, since letting go would empty the clip. A clip made in memory refuses
    // to let go and keeps its samples.
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override {
        _copies[clip->name] = clip->Samples();
        clip->ReleaseSamples();
    }
    // Gives 0, meaning no voice, for a clip that was not prepared, so a non-zero id in the test
    // proves Prepare ran before Play.
    VoiceId Play(const VoiceDesc& voice, float gain) override {
        return _copies.count(voice.clip->name) ? AudioRecorder::Play(voice, gain) : 0;
    }

private:
    std::map<std::string, std::vector<int16_t>>& _copies;
};

// Both tones come to 1600 samples: 0.2 s of mono at 8000 Hz, and 0.1 s of stereo.
TEST_F(AudioTest, AnOutputWithItsOwnCopyTakesEachClipWhenItLoadsOrWhenTheOutputStarts) {
    ClipFolder folder;
    folder.Write("ding", Tone(1, 0.2f));
    folder.Write("dong", Tone(2, 0.1f));
    Audio::SetClipFolders({folder.path});
    std::map<std::string, std::vector<int16_t>> copies;
    Audio::SetBackend(std::make_unique<CopyingOutput>(copies));

    auto ding = Audio::FindClip("ding");
    ASSERT_NE(ding, nullptr);
    ASSERT_EQ(copies.count("ding"), 1u) << "taken as it loads";
    EXPECT_EQ(copies["ding"].size(), 1600u);
    EXPECT_FALSE(ding->HoldsSamples());
    EXPECT_NE(Audio::Play(Voice{.clip = ding, .tag = "ding"}), 0u);
    auto dong = Audio::FindClip("dong");
    auto made = Clip("made", 0.1f);
    Audio::AddClip(made);
    EXPECT_EQ(copies.count("made"), 1u);
    EXPECT_TRUE(made->HoldsSamples()) << "nowhere to read them again from";

    // A new output takes every clip loaded so far, read again from the files.
    copies.clear();
    // The map was emptied first, so the three entries counted next, ding, dong and made, can only
    // come from this new output being prepared.
    Audio::SetBackend(std::make_unique<CopyingOutput>(copies));
    EXPECT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies["dong"].size(), 1600u);
    EXPECT_EQ(copies["dong"], MakeClip("dong", Tone(2, 0.1f))->Samples()) << "the same samples";
    EXPECT_NE(Audio::Play(Voice{.clip = dong, .tag = "dong"}), 0u);
}

// The real output, on OpenAL Soft's null device: it opens, plays in real time and stops.
TEST_F(AudioTest, OpenALSoftsNullDevicePlaysAndStopsVoices) {
    // Needs the null driver because time is real here: another driver would depend on the
    // machine's sound hardware.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    log::Capture capture;
    ASSERT_TRUE(Audio::OpenDevice());
    EXPECT_TRUE(Audio::Audible());
    EXPECT_EQ(Audio::Recorder(), nullptr);
    // Looped below, so it cannot run out in real time while the test works. The short voice may,
    // which is why only its id is checked.
    auto clip = MakeClip("long", Tone(2, 2.0f, 0.5f, 22050));
    VoiceId loop = Audio::Play(Voice{.clip = clip, .tag = "", .loop = true, .group = AudioGroup::Music});
    // Converted to a VoiceDesc first because Voice has no spatial fields to set.
    VoiceDesc spatial = Voice{.clip = Clip("short", 0.05f), .tag = "short"};
    spatial.spatial = true;
    spatial.position = {3, 0, 3};
    VoiceId shot = Audio::Play(spatial);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(shot, 0u);
    EXPECT_TRUE(Audio::IsAlive(loop));
    Audio::SetPitch(loop, 1.2f);
    Audio::SetGroupMuted(AudioGroup::Music, true);
    Audio::SetPaused(loop, true);
    EXPECT_TRUE(Audio::IsAlive(loop)) << "paused is not finished";
    Audio::SetPaused(loop, false);
    // Pausing the whole output, like pausing one voice, must not be taken for the voice having
    // finished.
    Audio::PauseOutput(true);  // the app in the background
    EXPECT_TRUE(Audio::IsAlive(loop));
    Audio::PauseOutput(false);
    Audio::Stop(loop);
    EXPECT_FALSE(Audio::IsAlive(loop));

    // A clip from a file lets its samples go once OpenAL has its buffer, and still plays, on this
    // device and on the next one.
    ClipFolder folder;
    folder.Write("tone", Tone(1, 1.0f, 0.5f, 22050));
    Audio::SetClipFolders({folder.path});
    auto tone = Audio::FindClip("tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_FALSE(tone->HoldsSamples());
    VoiceId first = Audio::Play(Voice{.clip = tone, .tag = "tone"});
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(Audio::IsAlive(first));
    // Going back to the recorder drops the device. The clip has let its samples go by now, so the
    // next device needs the file, which stays until the folder is destroyed at the end.
    Audio::UseRecorder();
    ASSERT_TRUE(Audio::OpenDevice());
    EXPECT_FALSE(tone->HoldsSamples());
    VoiceId again = Audio::Play(Voice{.clip = tone, .tag = "tone"});
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(Audio::IsAlive(again));
    EXPECT_TRUE(capture.Lines().empty());
    Audio::UseRecorder();
    EXPECT_FALSE(Audio::Audible());
}

// On the real output, clips found before the first frame wait for it: one played first is read at
// once and plays; after the first frame the rest are decoded (on a thread, or a slice a frame) and
// then play without their files.
TEST_F(AudioTest, OpenALDecodesClipsBehindTheFirstFrameAndAClipPlayedFirstPlaysAtOnce) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    ClipFolder folder;
    const char* names[] = {"early", "music", "bark", "dig"};
    for (int i = 0; i < 4; ++i)
        folder.Write(names[i], Tone(1 + i % 2, 0.5f + static_cast<float>(i), 0.5f, 22050));
    Audio::SetClipFolders({folder.path});
    ASSERT_TRUE(Audio::OpenDevice());
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const char* name : names) clips.push_back(Audio::FindClip(name));
    EXPECT_FALSE(Audio::ClipsReady()) << "nothing decoded before the first frame";
    Audio::Update();
    EXPECT_FALSE(Audio::ClipsReady()) << "a frame's update is not a frame on the screen";

    log::Capture capture;
    VoiceId early = Audio::Play(Voice{.clip = clips[0], .tag = "early"});
    EXPECT_NE(early, 0u) << "played before the decoder reached it";
    EXPECT_TRUE(Audio::IsAlive(early));
    EXPECT_FALSE(clips[0]->HoldsSamples()) << "OpenAL's buffer holds them";

    // Each round stands for one frame shown and one update. The bound makes a decoder that never
    // finishes fail the assertion below instead of hanging the test.
    for (int i = 0; i < 100000 && !Audio::ClipsReady(); ++i) {
        Audio::FramePresented();
        Audio::Update();
    }
    ASSERT_TRUE(Audio::ClipsReady());
    // With the files gone, a clip can only play from what the device already holds, and an attempt
    // to read one again would show in the captured log.
    std::filesystem::remove_all(folder.path);
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_NE(Audio::Play(Voice{.clip = clips[i], .tag = names[i]}), 0u) << names[i] << " is ready";
        EXPECT_FALSE(clips[i]->HoldsSamples());
    }
    EXPECT_TRUE(capture.Lines().empty()) << "no file was read again";
    Audio::UseRecorder();
}

// The device opened on a thread while the window is made: clips found meanwhile reach it as it takes
// over, and a play before it is open waits for it rather than going to the recorder.
TEST_F(AudioTest, ADeviceOpenedSoonTakesTheClipsFoundMeanwhileAndTheFirstPlayWaitsForIt) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    ClipFolder folder;
    folder.Write("found", Tone(1, 0.5f, 0.5f, 22050));
    folder.Write("later", Tone(2, 0.5f, 0.5f, 22050));
    Audio::SetClipFolders({folder.path});
    Audio::OpenDeviceSoon();
    auto found = Audio::FindClip("found");
    ASSERT_NE(found, nullptr);
    // Played straight away, with no wait in between: Play itself has to hold until the device is
    // there, which the checks after it confirm.
    VoiceId first = Audio::Play(Voice{.clip = found, .tag = "found"});
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(Audio::Audible());
    EXPECT_TRUE(Audio::IsAlive(first)) << "played on the device, not on the recorder it replaced";
    EXPECT_EQ(Audio::Recorder(), nullptr);
    auto later = Audio::FindClip("later");
    // Lets the second clip be decoded before its file is deleted; it was found after the device
    // took over and has not been played yet.
    for (int i = 0; i < 100000 && !Audio::ClipsReady(); ++i) {
        Audio::FramePresented();
        Audio::Update();
    }
    std::filesystem::remove_all(folder.path);
    EXPECT_NE(Audio::Play(Voice{.clip = later, .tag = "later"}), 0u);
    EXPECT_NE(Audio::Play(Voice{.clip = found, .tag = "found"}), 0u);
    Audio::UseRecorder();
}

}  // namespace
}  // namespace engine
