// Defines a function with an empty body, so calling it does nothing.
void Other() {}
