// The card a launch shows when the profile on disk could not be read: the game plays on a new
// profile, and the player learns that their old progress was not thrown away but kept aside under
// the named file (Game::KeptCopy), beside the new one in the storage folder. Shown in each game
// scene of such a launch until the player has read it: OK closes it for the rest of the run.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class KeptCopyCard final : public engine::Component {
public:
    void Close();

protected:
    void Awake() override;

private:
    bool _closed = false;
};

// Opens the card in the current world when this launch kept an unreadable profile aside and the
// player has not been told yet; null otherwise.
KeptCopyCard* ShowKeptCopyCardIfNeeded();

}  // namespace Tarvo
