#include "game/progression/Game.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/config/GameDataLoader.h"
#include "game/localisation/LanguageManager.h"
#include "game/platform/Kits.h"
#include "game/platform/StorageFile.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/ProfileFile.h"

namespace Tarvo {
namespace {
std::string& AssetDirValue() {
    static std::string dir = SNOUT_ASSET_DIR;
    return dir;
}

// Reports the app's activation, initialising the kit first when needed.
void ActivateSocial() {
    SocialKit& social = Kits::Social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init([&social] { social.ActivateApp(); });
}
}  // namespace

Game::State& Game::Root() {
    if (Game* root = s_instance.Get(); root && root->_state) return *root->_state;
    if (!s_unowned) s_unowned = std::make_unique<State>();
    return *s_unowned;
}

bool Game::SaveFailed(std::string p_why) {
    Root().saveProblem = std::move(p_why);
    ++Root().saveFailures;
    return false;
}

void Game::LogSaveFailure(const std::string& p_line) {
    if (Root().loggedFailure == p_line) return;
    Root().loggedFailure = p_line;
    engine::Log(p_line);
}

UserData& Game::User() {
    return Root().user;
}

const GameData& Game::Data() {
    std::optional<GameData>& data = Root().data;
    if (!data) data = LoadGameData(AssetDir());
    return *data;
}

void Game::SetData(GameData p_data) {
    Root().data = std::move(p_data);
}

std::string Game::UserPath() {
    return engine::Device::StorageDir() + "/" + ProfileFile::kFileName;
}

void Game::LoadUser() {
    State& root = Root();
    // A later load decides afresh; a key problem found at launch stays the save problem.
    if (!root.saveRefusal.empty() && root.saveProblem == root.saveRefusal) root.saveProblem.clear();
    root.saveRefusal.clear();
    root.unreadableCopy.clear();
    root.keptCopyTold = false;
    // Nothing may replace the file this run: said once here, each refused save then stays quiet.
    auto refuse = [&root](const std::string& p_logLine, std::string p_why) {
        engine::Log(p_logLine + "; it is left as it is and nothing is saved this run");
        root.saveRefusal = std::move(p_why);
        root.saveProblem = root.saveRefusal;
    };

    const std::string path = UserPath();
    std::string text, error;
    switch (StorageFile::ReadBounded(path, ProfileFile::kMaxFileBytes, text, error)) {
        case StorageFile::ReadStatus::Missing:
            return;
        case StorageFile::ReadStatus::Failed:
            // Its bytes cannot be had, so no copy can be made: saving would replace the only one.
            refuse("Save: could not read " + path + ": " + error, "the profile could not be read: " + error);
            return;
        case StorageFile::ReadStatus::TooLarge:  // damaged, never parsed: kept aside below
        case StorageFile::ReadStatus::Read:
            break;
    }
    if (text.empty() && error.empty()) return;

    const CryptoSystem& crypto = CryptoSystem::Instance();
    // Without a usable key the file is not damaged, only unreadable for now: leave it alone.
    if (!crypto.HasValidKey()) {
        engine::Log("Save: " + path + " not read: no usable profile key");
        return;
    }
    ProfileFile::ReadResult result =
        error.empty() ? ProfileFile::Parse(text, crypto) : ProfileFile::ReadResult{{}, error, {}};
    if (!result.Ok()) {
        // The next save replaces this file: its bytes must be kept first, under a name of their own.
        ProfileFile::KeptCopy kept = ProfileFile::KeepUnreadable(path, std::time(nullptr));
        const std::string unread = "Save: could not read " + path + " (" + result.error + ")";
        if (!kept.Ok()) {
            refuse(unread + " nor keep a copy of it: " + kept.error,
                   "the profile could not be read nor copied: " + kept.error);
            return;
        }
        root.unreadableCopy = kept.path;
        engine::Log(
            unread +
            (kept.existing ? "; a copy of the same bytes is already kept as " : "; a copy is kept as ") +
            kept.path + "; playing on a new profile, which the next save writes to " + path);
        // Routine, so the terminal keeps its one line about the profile.
        for (const std::string& dropped : kept.dropped)
            engine::LogInfo("Save: removed " + dropped +
                            ", a kept copy of an unreadable profile, to stay within " +
                            std::to_string(ProfileFile::kKeptCopies) + " copies and " +
                            std::to_string(ProfileFile::kKeptCopyBytes >> 20) + " MiB");
        return;
    }
    for (const std::string& line : result.skipped) engine::Log("Save: " + path + ": " + line);
    User() = std::move(result.user);
}

bool Game::SaveUser() {
    // Said once when the profile was loaded; the file it protects is not touched.
    if (!Root().saveRefusal.empty()) return SaveFailed(Root().saveRefusal);
    const CryptoSystem& crypto = CryptoSystem::Instance();
    // The configuration error was logged when the key was set; never write what cannot be read.
    if (!crypto.HasValidKey()) return SaveFailed(crypto.KeyProblem());
    const std::string path = UserPath();
    const std::string json = ProfileFile::ToJson(User());
    CodecResult content = crypto.Encryption(json);
    if (content.Ok()) {
        CodecResult back = crypto.Decryption(content.value);
        if (!back.Ok() || back.value != json) content = {{}, "the enciphered profile does not read back"};
    }
    if (!content.Ok()) {
        LogSaveFailure("Save: could not write " + path + ": " + content.error);
        return SaveFailed(content.error);
    }
    std::string error;
    if (!ProfileFile::WriteAtomic(path, content.value, error)) {
        LogSaveFailure("Save: could not write " + path + ": " + error);
        return SaveFailed(error);
    }
    Root().saveProblem.clear();
    Root().loggedFailure.clear();
    return true;
}

const std::string& Game::SaveProblem() {
    return Root().saveProblem;
}

const std::string& Game::SaveRefusal() {
    return Root().saveRefusal;
}

const std::string& Game::UnreadableProfileCopy() {
    return Root().unreadableCopy;
}

int Game::SaveFailures() {
    return Root().saveFailures;
}

std::string Game::KeptCopy() {
    return std::filesystem::path(Root().unreadableCopy).filename().string();
}
bool Game::KeptCopyToTell() {
    return !Root().unreadableCopy.empty() && !Root().keptCopyTold;
}
void Game::TellKeptCopy() {
    Root().keptCopyTold = true;
}

void Game::ResetUser() {
    User() = UserData{};
    SaveUser();
}

const std::string& Game::AssetDir() {
    return AssetDirValue();
}
void Game::SetAssetDir(const std::string& p_dir) {
    // Call this before the first CryptoSystem::Instance() and Data(): each reads the folder once,
    // and a later change does not reach the key or configuration already loaded.
    AssetDirValue() = p_dir;
    LanguageManager::SetAssetDir(p_dir);  // the language tables live in the same folder
}

void Game::ResetState() {
    Root() = State{};
    m_forceStartGame = false;
}

void Game::Awake() {
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    ActivateSocial();
    Kits::Analytics().Initialize();
    // The root takes the state over, in place: what callers hold of it stays valid.
    _state = s_unowned ? std::move(s_unowned) : std::make_unique<State>();
    s_instance = this;
    engine::Time::SetTargetFrameRate(60);
    engine::DontDestroyOnLoad(gameObject());
    // Configure the key holder now, so a key problem shows in the log at launch.
    // The player is told at once when no save can work.
    if (const CryptoSystem& crypto = CryptoSystem::Instance(); !crypto.HasValidKey())
        Root().saveProblem = crypto.KeyProblem();
    User() = UserData{};
    LoadUser();
}

void Game::OnDestroy() {
    // Handed back to the process, so the profile outlives its last root as it did before it.
    if (s_instance.Get() == this && _state) s_unowned = std::move(_state);
}

void Game::OnApplicationPause(bool p_paused) {
    // Each return to the foreground is reported too, and this initialises the kit first if that
    // has not happened yet.
    if (!p_paused) ActivateSocial();
}

}  // namespace Tarvo
