/*
 * Declares one argument-free function, with no includes of its own.
 */
#pragma once
int PrivacyPart();
