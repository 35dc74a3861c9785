// The sound set the build synthesises and the databases that ship: every key the game plays has
// clips (several for the frequent ones), levels leave headroom for effects that pile up, small dogs sound
// higher than big ones, and the match music is long and joins cleanly at its loop point.
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "tests/game/presentation/AudioFixture.h"

namespace Tarvo {
namespace {

const AudioEntry* Entry(const std::string& p_key) {
    for (const AudioDB& db : AudioDB::Databases())
        for (const AudioEntry& e : db.m_entries)
            if (e.m_key == p_key) return &e;
    return nullptr;
}

double Rms(const engine::AudioClip& c, size_t p_from = 0, size_t p_to = SIZE_MAX) {
    const std::vector<int16_t>& pcm = c.Samples();
    p_to = std::min(p_to, pcm.size());
    double sum = 0;
    for (size_t i = p_from; i < p_to; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, p_to - p_from))) / 32768.0;
}
double Peak(const engine::AudioClip& c) {
    int peak = 0;
    for (int16_t s : c.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}
// Sign changes per second: higher for a brighter, higher voice.
double Crossings(const engine::AudioClip& c) {
    const std::vector<int16_t>& pcm = c.Samples();
    int n = 0;
    for (size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
    return n / c.Length();
}

using SoundSetTest = AudioFixture;

TEST_F(SoundSetTest, EveryKeyTheGamePlaysHasClipsAndTheFrequentOnesVary) {
    engine::log::Capture capture;
    struct Case {
        const char* key;
        size_t variants;  // at least
    } cases[] = {{"Music", 1},         {"GameOver", 2},      {"DogSmelling1", 2},  {"Dig", 3},
                 {"BarkingSmall", 3},  {"BarkingNormal", 3}, {"BarkingBig", 3},    {"FindBone", 2},
                 {"FindGoldBone", 2},  {"FindGift", 2},      {"Currency", 2},      {"ClockTick", 2},
                 {"ClockTickLast", 1}, {"UIOk", 2},          {"UIBack", 2},        {"UIScrollStep", 2},
                 {"Progress", 2},      {"Reward", 2},        {"RewardPressed", 2}, {"RewardPop", 2},
                 {"LevelUp", 2},       {"Kick", 2}};
    for (const Case& c : cases) {
        const AudioEntry* e = Entry(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_GE(e->m_clipList.size(), c.variants) << c.key;
        std::set<std::string> names;
        for (const auto& clip : e->m_clipList) names.insert(clip->name);
        EXPECT_EQ(names.size(), e->m_clipList.size()) << c.key << ": variants are different clips";
    }
    EXPECT_TRUE(capture.Lines().empty()) << "every clip a database names exists: " << capture.Lines().front();
}

TEST_F(SoundSetTest, EffectsLeaveHeadroomAndTheMusicSitsUnderThem) {
    std::vector<double> effectRms, effectPeaks;
    for (const AudioDB& db : AudioDB::Databases())
        for (const AudioEntry& e : db.m_entries)
            for (const auto& clip : e.m_clipList) {
                if (e.m_key == "Music") continue;
                EXPECT_LE(Peak(*clip), 0.201) << clip->name << " peaks above -14 dBFS";
                EXPECT_GT(Peak(*clip), 0.03) << clip->name << " is nearly silent";
                EXPECT_EQ(clip->channels, 1) << clip->name << ": effects are placed in the world, so mono";
                effectRms.push_back(Rms(*clip));
                effectPeaks.push_back(Peak(*clip));
            }
    std::sort(effectRms.begin(), effectRms.end());
    std::sort(effectPeaks.rbegin(), effectPeaks.rend());
    const engine::AudioClip& music = *Entry("Music")->m_clipList[0];
    EXPECT_LT(20 * std::log10(Rms(music)), 20 * std::log10(effectRms[effectRms.size() / 2]) - 6)
        << "the music's level is at least 6 dB under a typical effect's";
    // Nothing limits the mix in the browser, so the levels themselves keep it clear of full scale:
    // the four loudest effects starting together at the dog (a dig, its bark, the find and its coin)
    // over the music at its group's level still leave 1 dB.
    ASSERT_GE(effectPeaks.size(), 4u);
    const double worst = effectPeaks[0] + effectPeaks[1] + effectPeaks[2] + effectPeaks[3] +
                         Peak(music) * static_cast<double>(AudioSystem().m_musicVolume);
    EXPECT_LE(20 * std::log10(worst), -1.0);
}

TEST_F(SoundSetTest, SmallDogsYapHighAndBigDogsWoofLow) {
    auto brightness = [](const char* p_key) {
        double sum = 0;
        for (const auto& clip : Entry(p_key)->m_clipList) sum += Crossings(*clip);
        return sum / static_cast<double>(Entry(p_key)->m_clipList.size());
    };
    double small = brightness("BarkingSmall"), normal = brightness("BarkingNormal"),
           big = brightness("BarkingBig");
    EXPECT_GT(small, normal * 1.2);
    EXPECT_GT(normal, big * 1.2);
}

TEST_F(SoundSetTest, TheMatchMusicLastsFortySecondsAndJoinsCleanlyAtItsLoopPoint) {
    const engine::AudioClip& music = *Entry("Music")->m_clipList[0];
    EXPECT_GE(music.Length(), 40.0f);
    ASSERT_EQ(music.channels, 2);
    const size_t frames = music.Frames();
    const std::vector<int16_t>& pcm = music.Samples();
    ASSERT_EQ(pcm.size(), frames * 2);
    for (int ch = 0; ch < 2; ++ch) {
        // The step from the last sample to the first is no bigger than the music's own steps.
        std::vector<int> steps;
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(pcm[i * 2 + ch] - pcm[(i - 1) * 2 + ch]));
        std::sort(steps.begin(), steps.end());
        int typicalBig = steps[steps.size() * 999 / 1000];
        int join = std::abs(pcm[ch] - pcm[(frames - 1) * 2 + ch]);
        EXPECT_LE(join, typicalBig) << "channel " << ch;
    }
    // And no gap: it still sounds just before the loop point and just after it (no fade either way).
    // Near its own level, that is: a fade would drop far under it.
    const size_t tail = 44100 / 10 * 2;
    const double level = 20 * std::log10(Rms(music));
    EXPECT_GT(20 * std::log10(Rms(music, pcm.size() - tail)), level - 15);
    EXPECT_GT(20 * std::log10(Rms(music, 0, tail)), level - 15);
}

}  // namespace
}  // namespace Tarvo
