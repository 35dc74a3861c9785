// A launch whose profile cannot be read plays on a new one and says so in the window, naming the
// copy it kept of the old file; a launch that reads its profile says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/menus/KeptCopyCard.h"
#include "game/progression/ProfileFile.h"
#include "tests/game/menus/SceneStartFixture.h"

namespace Tarvo {
namespace {

class KeptCopyCardTest : public SceneStartFixture {
protected:
    // Starts the app over whatever user.dat holds now.
    void Boot() {
        RegisterGameContent(*world, {.presentation = false});
        world->LoadSceneNow("SceneBoot");
        ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
        Settle();
    }
};

TEST_F(KeptCopyCardTest, ADamagedProfileIsToldOnceWithTheKeptCopysName) {
    {
        std::filesystem::create_directories(std::filesystem::path(Game::UserPath()).parent_path());
        std::ofstream(Game::UserPath(), std::ios::binary | std::ios::trunc) << "this is not a profile";
        engine::log::Capture quiet;
        Boot();
        const std::string kept = Game::KeptCopy();
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Game::UserPath()).parent_path() / kept));
        EXPECT_TRUE(quiet.Contains(kept)) << "the log names the same copy";
        KeptCopyCard* card = world->FindComponent<KeptCopyCard>();
        ASSERT_NE(card, nullptr);
        const std::string text = world->Find("KeptCopyBody")->GetComponent<engine::UILabel>()->m_text;
        EXPECT_EQ(text, LanguageManager::GetStringForKey(keys::kProfileDamaged, kept));
        EXPECT_NE(text.find(kept), std::string::npos);
        Tap("KeptCopyOk");
        backend->Step(2);
        EXPECT_EQ(world->FindComponent<KeptCopyCard>(), nullptr);
        // The next scene of the run says nothing more.
        const int loads = world->SceneLoadCount();
        SceneSystem::Load("SceneGame");
        ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > loads; }, 600));
        backend->Step(2);
        EXPECT_EQ(world->FindComponent<KeptCopyCard>(), nullptr);
    }
}

TEST_F(KeptCopyCardTest, AProfileThatReadsShowsNoCard) {
    UserData user;
    user.m_gameCount = 3;
    user.m_askLike = 9;
    Launch(user);
    EXPECT_EQ(Game::KeptCopy(), "");
    EXPECT_EQ(world->FindComponent<KeptCopyCard>(), nullptr);
}

}  // namespace
}  // namespace Tarvo
