/*
 * Declares one argument-free function whose definition must return an int.
 */
#pragma once
int LocalisationPart();
