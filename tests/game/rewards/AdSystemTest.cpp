// The rewarded video as requesters see it: what the network reports, in which order and when,
// against whether a VideoAdCompleteEvent says complete, for whom, and how many come out. Also the
// kit's set-up once the privacy questions are answered, and the pause state passed on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "game/config/GameDataDefaults.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {
namespace {

// Subscribed to the bus in SetUp. Completions are kept whole and in order, so a test can compare
// both the result and the sender of each.
struct VideoLog final {
    int displays = 0;
    std::vector<VideoAdCompleteEvent> completions;
    void HandleEvent(const VideoAdDisplayEvent&) { ++displays; }
    void HandleEvent(const VideoAdCompleteEvent& p_event) { completions.push_back(p_event); }
};

// One thing that happens, in order: a request by requester 0 or 1, a report of the network, some
// seconds passing, a scene change, or a check of how many completions came out so far.
struct Step {
    enum Kind { Request, Ended, Rewarded, Closed, Failed, FailNextShow, Wait, ChangeScene, Expect } kind;
    float value = 0;  // Request: the requester; Wait: seconds; Expect: completions so far
};

// One expected completion. The requester is an index into the two requesters of the test, whose
// addresses are what the events carry.
struct Outcome {
    bool complete;
    int requester;
};

// A script of steps with its expected result. The steps run in order against one AdSystem, and
// time passes only in Wait and ChangeScene steps, so reports listed side by side arrive in the
// same frame.
struct VideoCase {
    const char* name;
    // Whether the fake kit has a video to show. Without one a request shows nothing and yields no
    // completion at all, not even a failed one.
    bool ready;
    std::vector<Step> steps;
    // Attempts to show a video, failed ones included: the case that fails inside the request and
    // then succeeds counts 2.
    int shows;
    std::vector<Outcome> outcomes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const VideoCase& p_case, std::ostream* p_os) {
    *p_os << p_case.name;
}

// Taken from AdSystem so that the waits below follow the real limit. A wait of kGrace - 0.5 stays
// inside it, and one more second ends half a second past it.
constexpr float kGrace = AdSystem::kRewardGrace;

// A completion is true only when a reward arrives for a request whose scene is still there. Close
// and reward may come in either order: reward first settles at the close, close first settles at
// the reward or when the grace runs out. Once a request is settled, later reports add nothing,
// which the trailing Rewarded and Closed steps check.
const VideoCase kVideoCases[] = {
    {"WatchedToTheRewardThenClosed",
     true,
     {{Step::Request, 0}, {Step::Ended}, {Step::Rewarded}, {Step::Expect, 0}, {Step::Closed}},
     1,
     {{true, 0}}},
    {"RewardReportedAfterTheCloseWithinTheGrace",
     true,
     {{Step::Request, 1},
      {Step::Ended},
      {Step::Closed},
      {Step::Wait, kGrace - 0.5f},
      {Step::Expect, 0},
      {Step::Rewarded}},
     1,
     {{true, 1}}},
    {"ClosedWithoutARewardIsNotCompleteOnceTheGraceRunsOut",
     true,
     {{Step::Request, 0},
      {Step::Ended},
      {Step::Closed},
      {Step::Wait, kGrace - 0.5f},
      {Step::Expect, 0},
      {Step::Wait, 1},
      {Step::Expect, 1},
      {Step::Rewarded},
      {Step::Closed}},
     1,
     {{false, 0}}},
    {"ClosedEarly", true, {{Step::Request, 0}, {Step::Closed}, {Step::Wait, kGrace + 0.5f}}, 1, {{false, 0}}},
    {"FailedToShow",
     true,
     {{Step::Request, 1}, {Step::Failed}, {Step::Rewarded}, {Step::Closed}},
     1,
     {{false, 1}}},
    // The network may fail inside the request itself: that failure is settled too, and the next
    // request is served.
    {"FailedInsideTheRequestThenTheNextOneIsServed",
     true,
     {{Step::FailNextShow},
      {Step::Request, 0},
      {Step::Expect, 1},
      {Step::Request, 1},
      {Step::Rewarded},
      {Step::Closed}},
     2,
     {{false, 0}, {true, 1}}},
    {"NoFill",
     false,
     {{Step::Request, 0}, {Step::Rewarded}, {Step::Closed}, {Step::Wait, kGrace + 1}},
     0,
     {}},
    {"ASecondRequestWhileWatchingIsIgnored",
     true,
     {{Step::Request, 0},
      {Step::Request, 1},
      {Step::Rewarded},
      {Step::Request, 1},
      {Step::Closed},
      {Step::Closed}},
     1,
     {{true, 0}}},
    {"ReportsWithoutARequestAreIgnored",
     true,
     {{Step::Rewarded}, {Step::Closed}, {Step::Failed}, {Step::Wait, kGrace + 1}},
     0,
     {}},
    // The requester went with the scene; another object may now sit at its address.
    {"ASceneChangeWhileWatchingIsNotComplete",
     true,
     {{Step::Request, 0}, {Step::ChangeScene}, {Step::Rewarded}, {Step::Closed}},
     1,
     {{false, 0}}},
    // Nobody is left to wait for a late reward: the close settles at once, and a reward after it
    // changes nothing.
    {"ClosedAfterASceneChangeSettlesAtOnce",
     true,
     {{Step::Request, 0},
      {Step::ChangeScene},
      {Step::Closed},
      {Step::Expect, 1},
      {Step::Rewarded},
      {Step::Wait, kGrace + 1}},
     1,
     {{false, 0}}},
};

class AdSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        kits.Install();
        Game::SetData(BuiltInGameData());
        world = std::make_unique<engine::World>();
        backend = std::make_unique<engine::HeadlessBackend>(*world);
        world->RegisterScene("Other", [] { engine::GameObject::Create("Scenery"); });
        engine::GameObject& root = engine::GameObject::Create("Game");
        // The AdSystem must outlive the ChangeScene steps; otherwise those cases would lose the
        // component that has to settle the request.
        engine::DontDestroyOnLoad(root);
        ads = &root.AddComponent<AdSystem>();
        log = std::make_shared<VideoLog>();
        NotificationSystem::Subscribe(log);
    }
    void TearDown() override {
        // The backend was built on a reference to the world, so it goes first.
        backend.reset();
        world.reset();
        snout_test::ResetProcessState();
    }
    // Step counts frames, taken here as 60 a second. Adding 0.5 rounds to the nearest frame, so a
    // product that falls just under a whole number does not lose one: 1 second gives 60 frames.
    void Seconds(float p_seconds) { backend->Step(static_cast<int>(p_seconds * 60.0f + 0.5f)); }

    fakes::FakeKits kits;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessBackend> backend;
    AdSystem* ads = nullptr;
    std::shared_ptr<VideoLog> log;
};

class VideoOutcomeTest : public AdSystemTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoOutcomeTest, CompleteOnlyWithTheRewardAndOnceForItsRequester) {
    const VideoCase& c = GetParam();
    // The values are never read. The two elements serve as distinct addresses, since a requester
    // is known by its pointer.
    const int requesters[2] = {0, 0};
    kits.ads->ready = c.ready;
    AdSystem::InitSystem();
    ASSERT_EQ(kits.ads->listener, ads);
    int step = 0;
    for (const Step& s : c.steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        // The reports go through the listener the kit holds, so the cases also depend on AdSystem
        // having registered itself.
        RewardedVideoListener& network = *kits.ads->listener;
        switch (s.kind) {
            case Step::Request:
                AdSystem::DisplayAdVideo(&requesters[static_cast<int>(s.value)]);
                break;
            case Step::Ended:
                network.RewardedVideoAdEndedEvent();
                break;
            case Step::Rewarded:
                network.RewardedVideoAdRewardedEvent("DefaultRewardedVideo");
                break;
            case Step::Closed:
                network.RewardedVideoAdClosedEvent();
                break;
            case Step::Failed:
                network.RewardedVideoAdShowFailedEvent("no connection");
                break;
            case Step::FailNextShow:
                // This arms the failure before the request is made, so that it strikes inside
                // DisplayAdVideo itself and not as a later report.
                kits.ads->failOnShow = "no connection";
                break;
            case Step::Wait:
                Seconds(s.value);
                break;
            case Step::ChangeScene:
                world->LoadScene("Other");
                // Gives the scene change two frames to take effect before the next report arrives.
                backend->Step(2);
                break;
            case Step::Expect:
                EXPECT_EQ(log->completions.size(), static_cast<size_t>(s.value));
                // Besides checking the count, this step drops any failure text still set, so a
                // request after it can succeed.
                kits.ads->failOnShow.clear();
                break;
        }
    }
    // Outlasts a grace period still running, so that an unsettled request has to come out and a
    // surplus completion would show up in the counts below.
    Seconds(kGrace + 1);
    EXPECT_EQ(kits.ads->shows, c.shows);
    EXPECT_EQ(log->displays, c.shows) << "one VideoAdDisplayEvent per video shown";
    // Stops the test on a wrong count, because the loop indexes both lists.
    ASSERT_EQ(log->completions.size(), c.outcomes.size());
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
        EXPECT_EQ(log->completions[i].m_complete, c.outcomes[i].complete) << "completion " << i;
        EXPECT_EQ(log->completions[i].m_sender, &requesters[c.outcomes[i].requester]) << "completion " << i;
    }
    // Whichever way a case ends, no request may stay open, since an open one causes new requests
    // to be ignored.
    EXPECT_FALSE(AdSystem::Watching());
    int watchEvents = 0;
    for (const std::string& call : kits.attribution->calls)
        watchEvents += call == "event:Watch rewarded video";
    EXPECT_EQ(watchEvents, c.shows) << "each video asked for goes to attribution";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, VideoOutcomeTest, ::testing::ValuesIn(kVideoCases),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST_F(AdSystemTest, NothingIsShownBeforeThePrivacyAnswersAndTheKitIsSetUpOnce) {
    // A video is ready from the start, so the missing initialisation is the one reason left for
    // showing nothing.
    kits.ads->ready = true;
    int requester = 0;
    AdSystem::DisplayAdVideo(&requester);
    EXPECT_EQ(kits.ads->shows, 0) << "the kit is not initialised yet";
    EXPECT_EQ(kits.ads->listener, nullptr);
    AdSystem::InitSystem();
    // The repeated call must not hand the kit its key again: the list of keys below has exactly
    // one entry.
    AdSystem::InitSystem();
    EXPECT_EQ(kits.ads->appKeys, std::vector<std::string>{BuiltInGameData().m_adsAppKey});
    EXPECT_EQ(kits.ads->listener, ads);
    AdSystem::DisplayAdVideo(&requester);
    EXPECT_EQ(kits.ads->shows, 1);
}

// The pause and resume before InitSystem are dropped and not replayed afterwards, so the kit sees
// just the later pair.
TEST_F(AdSystemTest, APauseOfTheAppReachesTheKitOnceInitialised) {
    world->SetPaused(true);
    world->SetPaused(false);
    EXPECT_TRUE(kits.ads->paused.empty());
    AdSystem::InitSystem();
    world->SetPaused(true);
    world->SetPaused(false);
    EXPECT_EQ(kits.ads->paused, (std::vector<bool>{true, false}));
}

TEST_F(AdSystemTest, OnlyTheFirstInstanceRegistersAndItsEndStopsTheReports) {
    engine::GameObject& second = engine::GameObject::Create("Second");
    second.AddComponent<AdSystem>();
    EXPECT_EQ(AdSystem::Instance(), ads);
    AdSystem::InitSystem();
    // The second component is still alive here but does not take over: Instance() becomes null,
    // and the kit loses its listener with the first one.
    engine::Destroy(ads->gameObject());
    backend->Step(1);
    EXPECT_EQ(AdSystem::Instance(), nullptr);
    EXPECT_EQ(kits.ads->listener, nullptr) << "the kit no longer reports to a destroyed component";
}

}  // namespace
}  // namespace Tarvo
