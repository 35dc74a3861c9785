#include "game/progression/Game.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "game/match/GameDataLoader.h"

namespace Tarvo {
namespace {
UserData& UserStorage() {
    static UserData user;
    return user;
}
std::optional<GameData>& DataStorage() {
    static std::optional<GameData> data;
    return data;
}
std::string& StorageDirValue() {
    static std::string dir;
    return dir;
}
std::string& AssetDirValue() {
    static std::string dir = SNOUT_ASSET_DIR;
    return dir;
}
}  // namespace

UserData& Game::User() { return UserStorage(); }

const GameData& Game::Data() {
    auto& data = DataStorage();
    if (!data) data = LoadGameData(AssetDir());
    return *data;
}

void Game::SetData(GameData p_data) { DataStorage() = std::move(p_data); }

void Game::LoadUser() {}

bool Game::SaveUser() { return false; }

void Game::ResetUser() {
    UserStorage() = UserData{};
    SaveUser();
}

const std::string& Game::StorageDir() {
    std::string& dir = StorageDirValue();
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            dir = std::string(xdg) + "/snoutfield";
        else if (const char* home = std::getenv("HOME"); home && *home)
            dir = std::string(home) + "/.local/share/snoutfield";
        else
            dir = "./snoutfield-data";
    }
    return dir;
}
void Game::SetStorageDir(const std::string& p_dir) { StorageDirValue() = p_dir; }
const std::string& Game::AssetDir() { return AssetDirValue(); }
void Game::SetAssetDir(const std::string& p_dir) { AssetDirValue() = p_dir; }

void Game::Awake() {
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s_instance = this;
    engine::Time::SetTargetFrameRate(60);
    engine::DontDestroyOnLoad(gameObject());
    User() = UserData{};
    LoadUser();
}

void Game::OnApplicationPause(bool) {}

}  // namespace Tarvo
