/*
 * Declares a function callers can use for its int result.
 */
#pragma once
int PrivacyPart();
