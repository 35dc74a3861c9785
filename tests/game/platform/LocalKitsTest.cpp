#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/platform/Kits.h"

using namespace Tarvo;
namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> Lines(const fs::path& p_file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(p_file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(LocalAnalyticsKitTest, AppendsOneJsonObjectPerEventInTheStorageFolder) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("snout_kits_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Device::SetStorageDir((dir / "nested").string());
    Kits::Reset();
    AnalyticsKit& kit = Kits::Analytics();
    kit.Initialize();
    kit.DesignEvent("Player Level:2");
    kit.DesignEvent("Reward:Dog:4", 1.5f);
    kit.ProgressionEvent(ProgressionStatus::Fail, "Level 3", 2);

    std::vector<nlohmann::json> lines = Lines(dir / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"kind", "design"}, {"name", "Player Level:2"}}));
    EXPECT_EQ(lines[1]["value"], 1.5);
    EXPECT_EQ(lines[2], (nlohmann::json{
                            {"kind", "progression"}, {"name", "Level 3"}, {"status", "Fail"}, {"score", 2}}));
    Kits::Reset();
    engine::Device::SetStorageDir("");
    fs::remove_all(dir);
}

TEST(LocalSocialKitTest, ActivationsAreReportedOnlyAfterInit) {
    Kits::Reset();
    SocialKit& kit = Kits::Social();
    engine::log::Capture log;
    kit.ActivateApp();
    EXPECT_EQ(log.Count("Social: app activated"), 0);
    int called = 0;
    kit.Init([&] { ++called; });
    kit.Init(nullptr);
    kit.ActivateApp();
    EXPECT_TRUE(kit.IsInitialized());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.Count("Social: initialised"), 1);
    EXPECT_EQ(log.Count("Social: app activated"), 1);
    Kits::Reset();
    EXPECT_FALSE(Kits::Social().IsInitialized()) << "Reset brings a fresh local backend";
}

}  // namespace
