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

    // Reads the save file over a new profile. A missing or empty file leaves the new profile. One
    // that is there but does not read (damaged, another key) is copied to "user.dat.bak-<UTC time>"
    // (or found among the copies already kept) and leaves the new profile too, in one log line. One
    // whose bytes cannot be read at all (permission denied, an I/O error), or that could not be
    // copied, is left as it is: the new profile plays on, but no save of this run touches the file
    // (SaveRefusal), said once in the log and in SaveProblem.
    static void LoadUser();
    // Writes the profile; false when the file could not be written (the old file is kept) or saves
    // are refused.
    static bool SaveUser();
    // Why every save of this run is refused ("the profile could not be read: Permission denied"),
    // set by LoadUser; empty while saves may go ahead.
    static const std::string& SaveRefusal();
    // Where LoadUser found the bytes of the profile that did not read kept: the copy it made or the
    // one that already held them; empty when the profile read, or none could be kept.
    static const std::string& UnreadableProfileCopy();
    // Why progress cannot be saved, in a few words ("No space left on device"): the reason of the
    // last failed save, or, from launch, a profile key that no save can use. Empty once a save
    // succeeds.
    static const std::string& SaveProblem();
    // Saves that failed since launch.
    static int SaveFailures();
    // The file name (no folder) under which this launch kept an unreadable profile before playing
    // on a new one; "" when the profile read fine or no copy could be kept. The window tells the
    // player until they acknowledge it (TellKeptCopy marks it told).
    [[nodiscard]] static std::string KeptCopy();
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
        // The last failed save's line: every later save of the same folder fails alike, and the
        // player is told once (until a save works again or the reason changes).
        std::string loggedFailure;
        std::string saveRefusal;
        std::string unreadableCopy;
        bool keptCopyTold = false;  // the player has closed the card naming unreadableCopy
    };
    // The one place the state is reached through: the live root's, else the process's.
    static State& Root();
    static bool SaveFailed(std::string p_why);
    static void LogSaveFailure(const std::string& p_line);

    std::unique_ptr<State> _state;  // held while this is the live root
    static inline std::unique_ptr<State> s_unowned;
    static inline engine::Ref<Game> s_instance;
};

}  // namespace Tarvo
