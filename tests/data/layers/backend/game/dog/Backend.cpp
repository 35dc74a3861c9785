// Game code that names a backend.
#include "engine/backend/headless/HeadlessBackend.h"
#include "game/core/Events.h"
