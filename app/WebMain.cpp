// Snoutfield's entry point in the browser. The page (app/web/) has mounted the storage folder and
// loaded it from IndexedDB before main runs; main builds the World, starts the frame loop and
// returns, and the page calls snout_web_start when the player taps the start screen.
#include <emscripten/emscripten.h>

#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/web/WebBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UIRenderer.h"
#include "game/core/GameState.h"
#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"
#include "game/flow/Scenes.h"
#include "game/match/GameController.h"
#include "game/progression/Game.h"
#include "game/progression/ProfileFile.h"
#include "game/treasure/TreasureController.h"

// clang-format off
// Queues a copy of the storage folder to IndexedDB (the page coalesces overlapping requests).
EM_JS(void, snout_sync_storage, (), {
    if (Module.snoutSyncStorage) Module.snoutSyncStorage();
});
// clang-format on

namespace {

constexpr const char* kStorageDir = "/snoutfield";  // the IndexedDB-backed folder the page mounts

engine::World* g_world = nullptr;

// Saves stay atomic (temporary file, then rename); the rename is the moment a save is complete,
// so that is when the folder goes to IndexedDB.
void SyncAfterEverySave() {
    Tarvo::ProfileFile::FileOps ops = Tarvo::ProfileFile::DefaultFileOps();
    auto rename = ops.rename;
    ops.rename = [rename](const std::string& p_from, const std::string& p_to, std::string& p_error) {
        if (!rename(p_from, p_to, p_error)) return false;
        snout_sync_storage();
        return true;
    };
    Tarvo::ProfileFile::SetFileOps(std::move(ops));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void snout_web_start() {
    engine::StartWeb();
}

// What a browser test checks between taps: the match state, the user's dog and the saved profile.
// The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* snout_web_probe() {
    static std::string text;
    nlohmann::json j;
    j["state"] = Tarvo::GameStateName(Tarvo::GameController::State());
    if (Tarvo::Player* user = Tarvo::GameController::UserPlayer()) {
        engine::Vec3 at = user->transform().Position();
        j["dog"] = {at.x, at.z};
        Tarvo::PlayerDetector* d = user->m_playerDetector();
        j["score"] = d ? d->Score() : 0;
        j["digs"] = d ? d->DigCount() : 0;
    }
    nlohmann::json treasures = nlohmann::json::array();
    for (const engine::Ref<engine::GameObject>& t : Tarvo::TreasureController::List())
        if (engine::GameObject* o = t.Get())
            treasures.push_back({o->transform().Position().x, o->transform().Position().z});
    j["treasures"] = treasures;
    const Tarvo::UserData& profile = Tarvo::Game::User();
    j["gameCount"] = profile.m_gameCount;
    j["xp"] = profile.m_xp;
    j["level"] = profile.m_level;
    j["profilePath"] = Tarvo::Game::UserPath();
    text = j.dump();
    return text.c_str();
}

}  // extern "C"

int main() {
    engine::Device::SetStorageDir(kStorageDir);
    SyncAfterEverySave();
    engine::Random::InitState(static_cast<int>(std::time(nullptr)));

    g_world = new engine::World();  // lives as long as the page
    engine::World& world = *g_world;
    world.AddSubsystem(std::make_unique<engine::SceneRenderer>(world));
    world.AddSubsystem(std::make_unique<engine::UIRenderer>(world));
    Tarvo::RegisterGameContent(world, Tarvo::SceneOptions{});
    world.LoadSceneNow("SceneBoot");
    if (!engine::RunWeb(world)) return 1;
    return 0;
}
