// Tarvo::Game, the app root: holds the profile and the configuration record for the whole run
// of the app and survives every scene load. Everything here is reached statically.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "game/config/GameData.h"
#include "game/progression/UserData.h"

namespace Tarvo {

class Game : public engine::Component {
public:
    static Game* Instance() { return s_instance.Get(); }

    // The profile in memory (exists for the whole process; ResetUser replaces it).
    static UserData& User();
    // The configuration record, loaded on first use.
    static const GameData& Data();
    // Replaces the configuration (tests and tools); the next Data() returns it.
    static void SetData(GameData p_data);

    // Reads the save file over a new profile. A missing or empty file leaves the new profile; a
    // damaged one is logged, copied to "user.dat.bak-<UTC time>" and leaves the new profile too.
    static void LoadUser();
    // Writes the profile; false when the file could not be written (the old file is kept).
    static bool SaveUser();
    // Why progress cannot be saved, in a few words ("No space left on device"): the reason of the
    // last failed save, or, from launch, a profile key that no save can use. Empty once a save
    // succeeds.
    static const std::string& SaveProblem();
    // Saves that failed since launch.
    static int SaveFailures();
    static void ResetUser();
    // The save file's full path: the device's storage folder + "/user.dat".
    static std::string UserPath();
    // Where the designer data lives.
    static const std::string& AssetDir();
    static void SetAssetDir(const std::string& p_dir);

    // Start the next match without the home screen. Process-wide, never stored.
    static inline bool m_forceStartGame = false;

protected:
    void Awake() override;
    void OnApplicationPause(bool p_paused) override;

private:
    static inline engine::Ref<Game> s_instance;
};

}  // namespace Tarvo
