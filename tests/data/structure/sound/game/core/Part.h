/*
 * Declares one function without pulling in any other layer's header.
 */
#pragma once
int CorePart();
