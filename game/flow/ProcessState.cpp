/*
 * Puts the game's process-wide state back to its starting values in one call, so that one test's
 * leftovers do not reach the next.
 */
#include "game/flow/ProcessState.h"

#include <any>

#include "game/core/NotificationSystem.h"
#include "game/dog/Player.h"
#include "game/hud/SaveNotice.h"
#include "game/localisation/LanguageManager.h"
#include "game/platform/Kits.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/Popup.h"
#include "game/privacy/PersistentData.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {

void ResetGameProcessState() {
    Game::ResetState();
    // The reset above leaves the asset folder alone, so the path built here still holds.
    CryptoSystem::Instance().ConfigureFromSetting(Game::AssetDir() + "/Settings/crypto.json");
    Kits::Reset();
    PersistentData::ResetSaveFailures();
    LanguageManager::SetAssetDir(Game::AssetDir());  // forgets every table too
    AudioDB::Reload();
    AudioRandom().Seed(kAudioRandomSeed);
    RewardSystem::ClearGrants();
    // Set directly, so no popup hide event goes out to subscribers.
    Popup::count = 0;
    SaveNotice::ResetForTests();
    Player::AllActivePlayers.clear();
    // Replaces any hook a test installed, whose captures may no longer exist.
    NotificationSystem::HandlerResultProcessing = [](void*, const std::any&) {};
}

}  // namespace Tarvo
