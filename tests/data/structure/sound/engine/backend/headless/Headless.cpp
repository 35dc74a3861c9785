// Defines an empty function that callers can link to without effect.
void Other() {}
