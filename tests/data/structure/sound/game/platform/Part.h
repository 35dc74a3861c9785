/*
 * Declares one int-returning function and depends on no other header.
 */
#pragma once
int PlatformPart();
