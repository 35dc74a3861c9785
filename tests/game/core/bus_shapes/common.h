// Shared by the handler-shape snippets: two message types and a list of them.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "game/core/NotificationSystem.h"

struct Ping {};
struct Pong {};
using Events = Tarvo::TypeList<Ping, Pong>;
