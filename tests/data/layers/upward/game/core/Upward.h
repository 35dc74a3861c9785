// An include from a lower layer of one above it.
#pragma once

#include "game/config/GameData.h"
#include "game/flow/Scenes.h"
