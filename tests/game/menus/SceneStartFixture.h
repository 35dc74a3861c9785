// Whole-scene fixture for the screens around the home screen: starts the app from its first
// scene on a given profile (the privacy questions answered in an earlier launch), taps buttons
// with the pointer as a player does, and waits for scene reloads to settle.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/flow/MenuController.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/rewards/RewardSystem.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/platform/FakeKits.h"
#include "tests/game/privacy/ConsentStore.h"

namespace Tarvo {

class SceneStartFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        kits.Install();
        fakes::AnsweredConsentStore(true).Save();
    }

    // Saves p_user as the profile on disk, starts the app and runs until the game scene has
    // started and its fade is over.
    void Launch(const UserData& p_user, SceneOptions p_options = {.presentation = false}) {
        Game::User() = p_user;
        ASSERT_TRUE(Game::SaveUser());
        RegisterGameContent(*world, p_options);
        world->LoadSceneNow("SceneBoot");
        ASSERT_TRUE(backend->RunUntil([&] { return world->ActiveSceneName() == "SceneGame"; }, 600));
        Settle();
    }
    // Runs until no scene load is pending and the overlay has faded away.
    void Settle() {
        backend->Step(2);
        ASSERT_TRUE(backend->RunUntil(
            [&] {
                return !world->SceneLoadPending() && SceneSystem::Instance() &&
                       !SceneSystem::Instance()->Fading();
            },
            240));
        backend->Step(1);
    }
    // Runs until the scene has been loaded again after p_loads, then settles.
    void AwaitReload(int p_loads) {
        ASSERT_TRUE(backend->RunUntil([&] { return world->SceneLoadCount() > p_loads; }, 240));
        Settle();
    }
    // Presses a button the way a player does: a tap of the pointer on its middle.
    void Tap(const std::string& p_name) {
        engine::GameObject* go = world->Find(p_name);
        ASSERT_NE(go, nullptr) << p_name;
        ASSERT_NE(go->GetComponent<engine::UIButton>(), nullptr) << p_name;
        TapMiddleOf(*go);
    }
    // The profile as the file on disk has it (the one in memory is put back).
    UserData Saved() {
        const UserData memory = Game::User();
        Game::User() = UserData{};
        Game::LoadUser();
        UserData disk = Game::User();
        Game::User() = memory;
        return disk;
    }
    MenuController& Menu() { return *MenuController::Instance(); }

    fakes::FakeKits kits;
};

}  // namespace Tarvo
