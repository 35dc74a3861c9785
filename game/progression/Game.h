// Tarvo::Game, the app root: owns the profile, the configuration record and the save state for
// the whole run of the app and survives every scene load. Everything here is reached statically.
//
// The three live in one object. The live root holds it; before the first root and after the last
// one (tests, tools, the moments around start-up) the process keeps it, so a caller sees the same
// profile, data and save state, at the same address, whether a root exists or not.
#pragma once

#include <memory>
#include <optional>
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
    // The file name (no folder) under which this launch kept an unreadable profile before playing
    // on a new one; "" when the profile read fine or no copy could be kept. The window tells the
    // player until they acknowledge it (TellKeptCopy marks it told).
    [[nodiscard]] static const std::string& KeptCopy();
    [[nodiscard]] static bool KeptCopyToTell();
    static void TellKeptCopy();
    static void ResetUser();
    // The save file's full path: the device's storage folder + "/user.dat".
    static std::string UserPath();
    // Where the designer data lives.
    static const std::string& AssetDir();
    static void SetAssetDir(const std::string& p_dir);

    // A new profile, no data loaded, no save problem or failure counted, no forced start: the root's
    // state as a fresh process has it (tests). The asset folder is left as main chose it.
    static void ResetState();

    // Start the next match without the home screen. Process-wide, never stored.
    static inline bool m_forceStartGame = false;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool p_paused) override;

private:
    struct State {
        UserData user;
        std::optional<GameData> data;  // loaded on first use
        std::string saveProblem;
        int saveFailures = 0;
        std::string keptCopy;  // file name of the unreadable profile set aside at launch
        bool keptCopyTold = false;
    };
    // The one place the state is reached through: the live root's, else the process's.
    static State& Root();
    static bool SaveFailed(std::string p_why);

    std::unique_ptr<State> _state;  // held while this is the live root
    static inline std::unique_ptr<State> s_unowned;
    static inline engine::Ref<Game> s_instance;
};

}  // namespace Tarvo
