// The carousels of the collection and of the dress-up screen answer a move with one tick and one
// sound in the frame the centred page changes, however many pages went by in it (a fling, or both
// cosmetic carousels at once), and nothing in a frame where no page changed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/device/VibrationRecorder.h"
#include "game/collection/Collection.h"
#include "game/collection/CustomizeController.h"
#include "game/flow/MenuController.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {
namespace {

enum class View { Dogs, Hats, Glasses };

struct Move {
    View view;
    int page;
};

struct Case {
    const char* name;
    bool dressUp;                           // the dress-up screen, else the collection
    std::vector<std::vector<Move>> frames;  // the moves made before each frame
    int feedback;                           // ticks and sounds expected, one each
};

void PrintTo(const Case& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

const Case kCases[] = {
    {"FlungPastFourDogsInOneFrame", false, {{{View::Dogs, 4}}}, 1},
    {"OneDogAFrameForThreeFrames", false, {{{View::Dogs, 1}}, {{View::Dogs, 2}}, {{View::Dogs, 3}}}, 3},
    {"DogsStillForThreeFrames", false, {{}, {}, {}}, 0},
    {"BackToTheSameDogInOneFrame", false, {{{View::Dogs, 2}, {View::Dogs, 0}}}, 0},
    {"HatsAndGlassesInOneFrame", true, {{{View::Hats, 2}, {View::Glasses, 1}}}, 1},
    {"HatsThenGlasses", true, {{{View::Hats, 1}}, {{View::Glasses, 2}}, {}}, 2},
    {"CosmeticsStill", true, {{}, {}}, 0},
};

class CarouselFeedbackTest : public MatchFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        kits.Install();  // the fixture's reset put the local kits back
        fakes::AnsweredConsentStore(true).Save();
    }
    void Tap(const char* p_name) {
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        ASSERT_TRUE(go->ActiveInHierarchy()) << p_name;
        TapMiddleOf(*go);
    }
    static int Sounds() {
        int n = 0;
        for (const engine::AudioEvent& e : engine::Audio::Recorder()->Events())
            if (e.kind == engine::AudioEvent::Kind::Play && e.tag == "UIScrollStep") ++n;
        return n;
    }
    fakes::FakeKits kits;
};

TEST_P(CarouselFeedbackTest, OneTickAndOneSoundPerFrameThatChangesThePage) {
    const Case& c = GetParam();
    UserData user;
    user.m_gameCount = 3;
    Game::User() = user;
    ASSERT_TRUE(Game::SaveUser());
    AudioSystem::Create();  // the first scene's service, kept across the load
    RegisterGameContent(*world, {.presentation = false});
    world->LoadSceneNow("SceneBoot");
    ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
    backend->Step(2);
    ASSERT_TRUE(backend->RunUntil([] { return !SceneSystem::Instance()->Fading(); }, 120));
    ASSERT_TRUE(MenuController::Instance()->HomeReady());

    engine::UIPageView *dogs = nullptr, *hats = nullptr, *glasses = nullptr;
    if (c.dressUp) {
        Tap("CustomizeButton");
        backend->Step(2);
        CustomizeController* screen = world->FindComponent<CustomizeController>();
        ASSERT_TRUE(screen && screen->Placed());
        hats = screen->m_pageViewHats.Get();
        glasses = screen->m_pageViewGlasses.Get();
        ASSERT_TRUE(hats && glasses);
    } else {
        Tap("CollectionButton");
        backend->Step(2);
        Collection* screen = world->FindComponent<Collection>();
        ASSERT_TRUE(screen && screen->Built());
        dogs = screen->m_pageView.Get();
        ASSERT_NE(dogs, nullptr);
    }
    backend->Step(2);

    engine::VibrationRecorder ticks;
    const int soundsBefore = Sounds();
    for (const std::vector<Move>& frame : c.frames) {
        for (const Move& m : frame) {
            engine::UIPageView* view = m.view == View::Dogs ? dogs : m.view == View::Hats ? hats : glasses;
            ASSERT_NE(view, nullptr);
            view->GoToPage(m.page);
        }
        backend->Step(1);
    }
    EXPECT_EQ(static_cast<int>(ticks.Pulses().size()), c.feedback);
    EXPECT_EQ(Sounds() - soundsBefore, c.feedback);
}

INSTANTIATE_TEST_SUITE_P(Carousels, CarouselFeedbackTest, ::testing::ValuesIn(kCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

}  // namespace
}  // namespace Tarvo
