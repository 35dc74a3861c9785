/*
 * Declares an int-returning function and includes no other header.
 */
#pragma once
int ConfigPart();
