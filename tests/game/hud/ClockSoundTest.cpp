// The clock's last seconds sound as well as pulse: five ticks, then a ring on the last beat.
#include "engine/audio/Audio.h"
#include "game/presentation/AudioSystem.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class ClockSoundTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine::Audio::Reset();
    }
    void TearDown() override {
        MatchFixture::TearDown();
        engine::Audio::Reset();
    }
};

TEST_F(ClockSoundTest, TheLastSixBeatsTickAndTheLastOneRings) {
    Game::SetData(SoloData());
    AudioSystem::Create();  // the first scene's service, kept across the load
    LoadMatch(2, {.matchFlow = false});
    GameController::Instance()->StartGameCounter();
    Seconds(2.1f + 40 - 6.5f);
    std::vector<std::string> ticks;
    auto collect = [&] {
        ticks.clear();
        for (const engine::AudioEvent& e : engine::Audio::Recorder()->Events())
            if (e.kind == engine::AudioEvent::Kind::Play && e.tag.rfind("ClockTick", 0) == 0)
                ticks.push_back(e.tag);
    };
    collect();
    EXPECT_TRUE(ticks.empty()) << "quiet until the last seconds";
    Seconds(7);
    collect();
    EXPECT_EQ(ticks, (std::vector<std::string>{"ClockTick", "ClockTick", "ClockTick", "ClockTick",
                                               "ClockTick", "ClockTickLast"}));
}

}  // namespace
}  // namespace Tarvo
