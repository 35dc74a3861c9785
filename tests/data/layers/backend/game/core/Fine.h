// A lower layer that keeps to itself.
#pragma once

#include "engine/core/Ref.h"
