// A scratch asset folder for the language manager: a table list naming the given sources and the
// files each source has. The manager points at it while the test runs; the process reset on either
// side points it back at the game's assets and clears the device language override.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "game/localisation/LanguageManager.h"
#include "tests/support/ProcessState.h"

namespace Tarvo {

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snout-lang-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Settings");
        snout_test::ResetProcessState();
        LanguageManager::SetAssetDir(dir.string());
        Sources({"Tables/A"});
    }
    void TearDown() override {
        snout_test::ResetProcessState();
        std::filesystem::remove_all(dir);
    }

    // Writes the table list; sources are read once per process, so this resets the manager.
    void Sources(const std::vector<std::string>& p_names) {
        std::string json = R"({"m_languageSettings": [)";
        for (size_t i = 0; i < p_names.size(); ++i)
            json += (i ? ", " : "") + std::string(R"({"m_name": ")") + p_names[i] + "\"}";
        json += "]}";
        Write("Settings/languages.json", json);
        LanguageManager::SetAssetDir(dir.string());
    }
    // A file under the asset folder, e.g. Table("Tables/A", "French", "<L>...</L>").
    void Table(const std::string& p_source, const std::string& p_language, const std::string& p_text) {
        Write(p_source + "/" + p_language + ".xml", p_text);
    }
    void Write(const std::string& p_relative, const std::string& p_text) {
        std::filesystem::path path = dir / p_relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << p_text;
    }

    std::filesystem::path dir;
};

}  // namespace Tarvo
