#include <gtest/gtest.h>

#include "game/privacy/AnalyticsSystem.h"
#include "tests/game/platform/FakeKits.h"

using namespace Tarvo;

namespace {

class AnalyticsGateTest : public ::testing::Test {
protected:
    void TearDown() override { AnalyticsSystem::SetConsentSource(nullptr); }
    const std::vector<AnalyticsRecord>& Records() const { return _kits.analytics->records; }

private:
    fakes::FakeKits _kits;
};

TEST_F(AnalyticsGateTest, NothingPassesWithoutConsentAndTheGateIsReadAtEveryCall) {
    bool allowed = false;
    AnalyticsSystem::SetConsentSource([&] { return allowed; });
    AnalyticsSystem::NewDesignEvent("A");
    AnalyticsSystem::NewDesignEvent("B", 2.0f);
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Start, "Level 0");
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Fail, "Level 1", 3);
    EXPECT_TRUE(Records().empty());
    allowed = true;
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Complete, "Level 1", 4);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].name, "Level 1");
    EXPECT_EQ(Records()[0].status, ProgressionStatus::Complete);
    EXPECT_EQ(Records()[0].score, 4);
}

TEST_F(AnalyticsGateTest, NoConsentSourceDropsEverything) {
    AnalyticsSystem::SetConsentSource(nullptr);
    AnalyticsSystem::NewDesignEvent("A");
    EXPECT_TRUE(Records().empty());
}

}  // namespace
