/*
 * Declares CorePart and brings in ConfigPart through the config header.
 */
#pragma once
#include "game/config/Part.h"
int CorePart();
