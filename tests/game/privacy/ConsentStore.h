// A consent store for tests: created in the current world (the storage folder must be the test's
// own), then given the choices in memory, as if the player had answered the consent screens.
#pragma once

#include "engine/core/GameObject.h"
#include "game/privacy/PersistentData.h"

namespace Tarvo::fakes {

inline PersistentData& AnsweredConsentStore(bool p_analytics) {
    PersistentData& store = engine::GameObject::Create("ConsentStore").AddComponent<PersistentData>();
    store.hasAccepted = true;
    store.analyticsOn = p_analytics;
    return store;
}

}  // namespace Tarvo::fakes
