/*
 * Reads and writes the best score's file through StorageFile, leaving the text itself to Parse and
 * Format. Load turns every read failure into 0 and Save turns a write failure into false, so a
 * caller can carry on without the file.
 */
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/minigame/BestScore.h"
#include "game/platform/StorageFile.h"

// The file steps, apart from the reader so that the fuzz target builds the reader alone.
namespace Tarvo::BestScore {

std::string Path() {
    return engine::Device::StorageDir() + "/" + kFileName;
}

int Load() {
    std::string text, error;
    switch (StorageFile::ReadBounded(Path(), kMaxFileBytes, text, error)) {
        case StorageFile::ReadStatus::Read:
            return Parse(text);
        // Not logged, unlike the two failures below: there is no file until a first score is
        // saved.
        case StorageFile::ReadStatus::Missing:
            return 0;
        case StorageFile::ReadStatus::TooLarge:
            engine::Log("Mini-game: " + Path() + " is too large for a best score; starting from 0");
            return 0;
        case StorageFile::ReadStatus::Failed:
            engine::Log("Mini-game: could not read " + Path() + ": " + error + "; starting from 0");
            return 0;
    }
    return 0;
}

bool Save(int p_best) {
    std::string error;
    if (StorageFile::WriteAtomic(Path(), Format(p_best), error)) return true;
    engine::Log("Mini-game: could not write " + Path() + ": " + error);
    return false;
}

}  // namespace Tarvo::BestScore
