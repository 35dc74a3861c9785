#include "game/privacy/AnalyticsSystem.h"

#include <gtest/gtest.h>

using namespace Tarvo;

namespace {

class AnalyticsGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsKit::SetLogPath("");
        AnalyticsKit::ClearRecords();
    }
    void TearDown() override { AnalyticsSystem::SetConsentSource(nullptr); }
};

TEST_F(AnalyticsGateTest, NothingPassesWithoutConsentAndTheGateIsReadAtEveryCall) {
    bool allowed = false;
    AnalyticsSystem::SetConsentSource([&] { return allowed; });
    AnalyticsSystem::NewDesignEvent("A");
    AnalyticsSystem::NewDesignEvent("B", 2.0f);
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Start, "Level 0");
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Fail, "Level 1", 3);
    EXPECT_TRUE(AnalyticsKit::Records().empty());
    allowed = true;
    AnalyticsSystem::NewProgressionEvent(ProgressionStatus::Complete, "Level 1", 4);
    ASSERT_EQ(AnalyticsKit::Records().size(), 1u);
    EXPECT_EQ(AnalyticsKit::Records()[0].name, "Level 1");
    EXPECT_EQ(AnalyticsKit::Records()[0].status, ProgressionStatus::Complete);
    EXPECT_EQ(AnalyticsKit::Records()[0].score, 4);
}

TEST_F(AnalyticsGateTest, NoConsentSourceDropsEverything) {
    AnalyticsSystem::SetConsentSource(nullptr);
    AnalyticsSystem::NewDesignEvent("A");
    EXPECT_TRUE(AnalyticsKit::Records().empty());
}

}  // namespace
