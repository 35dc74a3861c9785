/*
 * Declares an int-returning function, guarded against being included twice.
 */
#pragma once
int PlatformPart();
