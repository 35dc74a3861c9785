// PersistentData: the consent store. Keeps the player's privacy choices for the whole run, loads
// them from "persistentDataPlayer.dat" in the storage folder when it is created and rewrites the
// whole file (atomically) after every change. The consent screens read and write the four fields
// directly and call the save operations; a direct write reaches the file with the next save.
//
// Two consequences of a choice apply the moment it is saved: the ad kit's consent flag follows
// the personalised-ads save operations (and an accepted choice loaded at launch), and attribution
// tracking follows AnalyticsOn() after every save and after loading, so refusing analytics stops
// tracking at once rather than at the next launch.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/privacy/ConsentFile.h"

namespace Tarvo {

class PersistentData : public engine::Component {
public:
    static PersistentData* Instance() { return s_instance.Get(); }

    // The player allows analytics: a store exists, the consent screens were completed and the
    // analytics choice is on. A choice not yet confirmed never counts as a yes.
    [[nodiscard]] static bool AnalyticsOn();

    // The file's full path: the storage folder + "/persistentDataPlayer.dat".
    [[nodiscard]] static std::string FilePath();
    // Saves that did not reach the disk since the process started (the headless run stops on one).
    [[nodiscard]] static int SaveFailures() { return s_saveFailures; }
    // Back to none, as a fresh process counts (tests).
    static void ResetSaveFailures() { s_saveFailures = 0; }

    // Reads the file; a missing one is created with the current values. A damaged one is logged in
    // one line and moved aside under its own name (".bak-" + UTC time), the defaults are kept and
    // written in its place.
    void Load();
    // Writes the file from the current values; false when it could not be written (logged; the old
    // file stays whole and the choices stay valid in memory).
    bool Save();
    void SaveHasAccepted();
    // Tells the ad kit consent = true / false, sets personalisedAds to match, saves.
    void SavePersonal();
    void SaveNonPersonal();
    void SaveAnalyticsOn();
    void SaveAnalyticsOff();

    // What play on the first window stores: the analytics choice and the ads choice as they stand,
    // then acceptance when the age switch (consentOn) is on. Returns whether it accepted.
    bool StoreChoicesAndAccept();

    // What save on the settings page (reopened later from the menu) stores: the ads choice, sending
    // "Player:Chose:Personalised" or "Player:Chose:NonPersonalised" through the analytics gate,
    // which already reads the analytics switch's new state, then the analytics choice.
    void SaveSettings();

    // The last Load found a readable file (false on a first launch or after a damaged file).
    [[nodiscard]] bool LoadedStoredChoice() const { return _loadedStoredChoice; }

    bool hasAccepted = false;     // the consent screens have been completed
    bool personalisedAds = true;  // ads may be personalised
    bool analyticsOn = true;      // analytics and attribution may collect data
    // The age confirmation switch is on. Never saved. The age switch writes its initial state here
    // before the first frame, and the play button follows this field, so the screen can never
    // offer play while the store would refuse it.
    bool consentOn = false;

protected:
    void Awake() override;

private:
    [[nodiscard]] ConsentFile::PlayerData Choices() const {
        return {hasAccepted, personalisedAds, analyticsOn};
    }

    bool _loadedStoredChoice = false;
    std::string _lastWriteError;  // said once until a save succeeds again
    static inline int s_saveFailures = 0;
    static inline engine::Ref<PersistentData> s_instance;
};

}  // namespace Tarvo
