/*
 * Drives AnalyticsSystem against a fake analytics kit and checks that an event arrives only while
 * a consent store exists whose hasAccepted and analyticsOn are both true. Store() builds a world
 * with a store in it, the tests set the choices on that store, and Records() shows what reached
 * the kit. Both fields are read again at each event, so the tests change them between calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/privacy/PersistentData.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/support/ProcessState.h"

using namespace Tarvo;

namespace {

class AnalyticsGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        snout_test::ResetProcessState();
        _kits.Install();
        // The process id keeps parallel test processes apart; tests within one process share the
        // path, so it is emptied first.
        _dir = std::filesystem::path(::testing::TempDir()) / ("snout_gate_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        engine::Device::SetStorageDir(_dir.string());
    }
    void TearDown() override {
        // The world goes first, so the store is gone before the process state is reset and its
        // folder deleted.
        _world.reset();
        snout_test::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }
    PersistentData& Store() {
        // The assignment builds the new world before it destroys an old one, so a caller that may
        // still have a world resets it first, as the case loop does.
        _world = std::make_unique<engine::World>();
        return engine::GameObject::Create("Game").AddComponent<PersistentData>();
    }
    static void SendOneOfEach() {
        AnalyticsSystem::NewDesignEvent("A");
        AnalyticsSystem::NewDesignEvent("B", 2.0f);
        AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Start, "Level 0");
        AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Fail, "Level 1", 3);
    }
    const std::vector<AnalyticsRecord>& Records() const { return _kits.analytics->records; }

    std::filesystem::path _dir;
    fakes::FakeKits _kits;
    std::unique_ptr<engine::World> _world;
};

TEST_F(AnalyticsGateTest, EventsPassOnlyWithAnAnsweredYes) {
    struct Case {
        bool store, accepted, analytics, passes;
    } cases[] = {
        {false, false, false, false},  // no store
        {true, false, true, false},    // the default before the screens are answered
        {true, true, false, false},    // refused
        {true, false, false, false},  {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.store << c.accepted << c.analytics);
        _world.reset();
        _kits.analytics->records.clear();
        if (c.store) {
            PersistentData& store = Store();
            // Set after creation, so these values override whatever the store loaded from a file
            // an earlier case left.
            store.hasAccepted = c.accepted;
            store.analyticsOn = c.analytics;
        }
        SendOneOfEach();
        // Four calls give four records or none; stopping here on a mismatch also protects the
        // indexing below.
        ASSERT_EQ(Records().size(), c.passes ? 4u : 0u);
        if (!c.passes) continue;
        EXPECT_EQ(Records()[1].value, 2.0f);
        EXPECT_EQ(Records()[3].status, ProgressionStatus::Fail);
        EXPECT_EQ(Records()[3].score, 3);
    }
}

TEST_F(AnalyticsGateTest, TheGateIsReadAtEveryCall) {
    PersistentData& store = Store();
    store.SaveHasAccepted();
    store.SaveAnalyticsOff();
    // A refused event is not held back for later: turning analytics on afterwards delivers only
    // "sent".
    AnalyticsSystem::NewDesignEvent("dropped");
    store.SaveAnalyticsOn();
    AnalyticsSystem::NewDesignEvent("sent");
    store.analyticsOn = false;  // a switch's direct write counts before it is saved
    AnalyticsSystem::NewDesignEvent("dropped too");
    EXPECT_EQ(_kits.analytics->Names("design"), (std::vector<std::string>{"sent"}));
}

}  // namespace
