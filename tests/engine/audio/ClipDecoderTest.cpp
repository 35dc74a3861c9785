// Clips decoded behind the first frame: on the caller's thread a slice at a time or on a thread of
// the decoder's own, each clip's samples are the ones reading it at once gives, a clip wanted early
// leaves the queue, and a file that changed under the queue fails alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/audio/ClipDecoder.h"

namespace engine {
namespace {

WavData Tone(int channels, float seconds, float step) {
    WavData w;
    w.sampleRate = 8000;
    w.channels = channels;
    const auto frames = static_cast<size_t>(seconds * 8000.0f);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            w.samples.push_back(0.6f * std::sin(static_cast<float>(i) * step + static_cast<float>(c)));
    return w;
}

struct Folder {
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& name, const WavData& wav) const {
        std::string file = path + "/" + name + ".wav", error;
        EXPECT_TRUE(WriteWavFile(file, wav, error)) << error;
        return file;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("snout-decoder-" + std::to_string(::getpid()))).string();
};

// What reading the whole file at once gives, as the clip would hold it.
std::vector<int16_t> ReadAtOnce(const std::string& file) {
    WavData decoded;
    EXPECT_EQ(ReadWavFile(file, decoded), "");
    return MakeClip("read", decoded)->Samples();
}

// Runs the queue dry: slices on this thread, or waits for the decoder's own.
void Drain(ClipDecoder& decoder, bool threaded, size_t slice, std::vector<ClipDecoder::Done>& done) {
    std::vector<ClipDecoder::Done> taken;
    for (int i = 0; i < 200000 && decoder.Pending() > 0; ++i) {
        if (threaded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            EXPECT_GT(decoder.Step(slice), 0u);
    }
    decoder.TakeDone(taken);
    for (ClipDecoder::Done& d : taken) done.push_back(std::move(d));
}

struct Case {
    const char* what;
    bool threaded;
    size_t slice;  // samples a Step; unused on a thread
};

class ClipDecoderTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClipDecoderTest, EveryClipComesOutAsReadingItAtOnceGivesAndOneWantedEarlyLeavesTheQueue) {
    const Case& c = GetParam();
    if (c.threaded && !ClipDecoder::Threaded()) GTEST_SKIP() << "no threads in this build";
    Folder folder;
    const std::vector<std::pair<std::string, WavData>> tones = {{"mono", Tone(1, 0.3f, 0.3f)},
                                                                {"stereo", Tone(2, 0.2f, 0.11f)},
                                                                {"wanted", Tone(2, 0.25f, 0.7f)},
                                                                {"short", Tone(1, 0.01f, 0.05f)}};
    std::map<const AudioClip*, std::vector<int16_t>> expected;
    std::vector<std::shared_ptr<AudioClip>> clips;
    ClipDecoder decoder;
    for (const auto& [name, wav] : tones) {
        const std::string file = folder.Write(name, wav);
        clips.push_back(LoadClip(file));
        ASSERT_NE(clips.back(), nullptr);
        expected[clips.back().get()] = ReadAtOnce(file);
        decoder.Add(clips.back());
    }
    decoder.Add(MakeClip("made", tones[0].second));  // holds its samples: nothing to decode
    EXPECT_EQ(decoder.Pending(), tones.size());

    std::vector<ClipDecoder::Done> done;
    if (c.threaded) decoder.StartThread();
    if (!c.threaded) decoder.Step(std::min<size_t>(c.slice, 1000));  // into the first clip
    // The player wants a clip before its turn: it is read at once, and the decoder leaves it.
    const AudioClip& wanted = *clips[2];
    decoder.Forget(&wanted);
    EXPECT_EQ(wanted.Samples(), expected[&wanted]) << "a play before the decoder reaches it";
    Drain(decoder, c.threaded, c.slice, done);

    std::map<const AudioClip*, int> seen;
    for (const ClipDecoder::Done& d : done) {
        ++seen[d.clip.get()];
        EXPECT_EQ(d.samples, expected[d.clip.get()]) << d.clip->name;
        if (d.clip.get() != &wanted)
            EXPECT_FALSE(d.clip->HoldsSamples()) << "the decoder never fills the clip itself";
    }
    for (const auto& clip : clips)
        if (clip.get() != &wanted) EXPECT_EQ(seen[clip.get()], 1) << clip->name << " decoded once";
    // Forgotten before any slice reached it (one on the thread may have been under way).
    if (!c.threaded) EXPECT_EQ(seen.count(&wanted), 0u);
    EXPECT_EQ(decoder.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slices, ClipDecoderTest,
                         ::testing::Values(Case{"a sample a step", false, 1},
                                           Case{"odd slices split stereo frames", false, 777},
                                           Case{"whole clips a step", false, SIZE_MAX},
                                           Case{"on a thread of its own", true, 0}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(ClipDecoderFailures, AFileChangedUnderTheQueueFailsAloneAndAStopMidwayJoins) {
    Folder folder;
    auto gone = LoadClip(folder.Write("gone", Tone(1, 0.1f, 0.2f)));
    const std::string keptFile = folder.Write("kept", Tone(1, 0.1f, 0.4f));
    auto kept = LoadClip(keptFile);
    ASSERT_TRUE(gone && kept);
    folder.Write("gone", Tone(2, 0.1f, 0.2f));  // another layout now
    {
        ClipDecoder decoder;
        decoder.Add(gone);
        decoder.Add(kept);
        std::vector<ClipDecoder::Done> done;
        Drain(decoder, false, 100, done);
        ASSERT_EQ(done.size(), 2u);
        EXPECT_EQ(done[0].clip, gone);
        EXPECT_TRUE(done[0].samples.empty());
        EXPECT_EQ(done[1].samples, ReadAtOnce(keptFile));
    }
    if (!ClipDecoder::Threaded()) return;
    // Torn down with its thread busy and clips still queued: it stops and joins.
    auto big = LoadClip(folder.Write("big", Tone(2, 20.0f, 0.1f)));
    ClipDecoder decoder;
    for (int i = 0; i < 8; ++i) decoder.Add(big);
    decoder.StartThread();
}

}  // namespace
}  // namespace engine
