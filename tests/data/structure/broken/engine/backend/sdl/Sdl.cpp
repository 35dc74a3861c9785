/*
 * Reads a value, uses its double only above 3, then logs both.
 */
#include <cstdio>

void Step() {
    int a = Read();
    int b = a * 2;
    if (b > 3) Use(b);
    Log(a);
    Log(b);
    Done(a, b);
}
