/*
 * Declares a single function taking no arguments and returning an int.
 */
#pragma once
int LocalisationPart();
