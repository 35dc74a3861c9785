/*
 * Keeps the player's consent answers in memory and in step with one file on disk. Load fills the
 * three saved fields at start-up and runs again whenever it is called. Each save operation sets
 * its field and then goes through Save, which rewrites the whole file from memory. Load and Save
 * both end by letting attribution follow the analytics choice, directly or through one another.
 * Awake must register the instance before loading, because AnalyticsOn answers through it.
 */
#include "game/privacy/PersistentData.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/platform/Kits.h"
#include "game/platform/StorageFile.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/privacy/Attribution.h"

namespace Tarvo {

bool PersistentData::AnalyticsOn() {
    const PersistentData* store = Instance();
    // On a first launch analyticsOn is already true by default, but hasAccepted is false, so the
    // answer is still no.
    return store && store->hasAccepted && store->analyticsOn;
}

std::string PersistentData::FilePath() {
    return engine::Device::StorageDir() + "/" + ConsentFile::kFileName;
}

void PersistentData::Awake() {
    // A second store leaves before Load, so it neither rereads the file nor replaces the
    // registered instance.
    if (s_instance && s_instance.Get() != this) {
        engine::Destroy(*this);
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Load();
    // An answer from an earlier launch goes back to the ad kit before anything can show an ad.
    if (hasAccepted) Kits::Ads().SetConsent(personalisedAds);
}

void PersistentData::Load() {
    // Cleared first, so each early return below reports that no stored choice was loaded.
    _loadedStoredChoice = false;
    const std::string path = FilePath();
    std::string bytes, error;
    switch (StorageFile::ReadBounded(path, ConsentFile::kMaxBytes, bytes, error)) {
        case StorageFile::ReadStatus::Missing:
            // Save also updates attribution, so this path needs no call of its own.
            Save();
            return;
        case StorageFile::ReadStatus::Failed:
            // Unreadable is not damaged: leave the file alone; the next save tries to replace it.
            engine::Log("Consent: could not read " + path + ": " + error + "; using the defaults");
            Attribution::FollowAnalyticsChoice();
            return;
        case StorageFile::ReadStatus::TooLarge:
        case StorageFile::ReadStatus::Read:
            break;
    }
    engine::LogInfo("Consent: loading " + path);
    // An error text left by the read becomes the refusal itself, and the bytes are then not
    // parsed.
    ConsentFile::ReadResult result =
        error.empty() ? ConsentFile::Parse(bytes) : ConsentFile::ReadResult{{}, error};
    if (!result.Ok()) {
        std::string keepError;
        const std::string kept = StorageFile::KeepAside(path, engine::clock::UtcNow(), keepError);
        engine::Log("Consent: refused " + path + " (" + result.error + "); " +
                    (kept.empty() ? "could not keep it aside: " + keepError : "kept it as " + kept) +
                    "; using the defaults");
        // Write a new file only once the refused one has been moved away; otherwise the save would
        // overwrite its only copy.
        if (!kept.empty())
            Save();
        else
            Attribution::FollowAnalyticsChoice();
        return;
    }
    // The fields change only after the whole file was accepted, so a refused file never leaves a
    // mix of old and new choices.
    hasAccepted = result.data.hasAccepted;
    personalisedAds = result.data.personalisedAds;
    analyticsOn = result.data.analyticsOn;
    _loadedStoredChoice = true;
    Attribution::FollowAnalyticsChoice();
}

bool PersistentData::Save() {
    engine::LogInfo("saved data path: " + engine::Device::StorageDir());
    std::string error;
    const bool ok = StorageFile::WriteAtomic(FilePath(), ConsentFile::Serialize(Choices()), error);
    if (!ok) {
        // Counts each failed save, even when its log line is held back: two failures in a row with
        // the same reason give a count of 2 and one line.
        ++s_saveFailures;
        // One line per new reason: every later save of a folder that cannot be written fails alike.
        if (error != _lastWriteError) engine::Log("Consent: could not write " + FilePath() + ": " + error);
        _lastWriteError = error;
    } else {
        _lastWriteError.clear();
    }
    // The choice in memory is the player's, whether or not the disk took it.
    Attribution::FollowAnalyticsChoice();
    return ok;
}

void PersistentData::SaveHasAccepted() {
    hasAccepted = true;
    Save();
}

void PersistentData::SavePersonal() {
    // The ad kit hears the choice before the file is written, so a failed write does not delay it.
    Kits::Ads().SetConsent(true);
    personalisedAds = true;
    Save();
}

void PersistentData::SaveNonPersonal() {
    Kits::Ads().SetConsent(false);
    personalisedAds = false;
    Save();
}

void PersistentData::SaveAnalyticsOn() {
    analyticsOn = true;
    Save();
}

void PersistentData::SaveAnalyticsOff() {
    analyticsOn = false;
    Save();
}

void PersistentData::SaveSettings() {
    if (personalisedAds)
        SavePersonal();
    else
        SaveNonPersonal();
    AnalyticsSystem::NewDesignEvent(personalisedAds ? "Player:Chose:Personalised"
                                                    : "Player:Chose:NonPersonalised");
    if (analyticsOn)
        SaveAnalyticsOn();
    else
        SaveAnalyticsOff();
}

// Both choices are stored before the age switch is looked at, so a false return still leaves them
// in the file, with hasAccepted as it was. True means the player accepted, not that the disk took
// the write.
bool PersistentData::StoreChoicesAndAccept() {
    if (analyticsOn)
        SaveAnalyticsOn();
    else
        SaveAnalyticsOff();
    if (personalisedAds)
        SavePersonal();
    else
        SaveNonPersonal();
    if (!consentOn) return false;
    SaveHasAccepted();
    return true;
}

}  // namespace Tarvo
