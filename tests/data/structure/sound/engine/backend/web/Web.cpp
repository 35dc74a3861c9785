/*
 * Doubles a value read, so 2 passes the test as 4.
 */
#include <string>

void Tick() {
    int a = Read();
    int b = a * 2;
    if (b > 3) Use(b);

    {}
    Log(a);
    Log(b);
    Other(a, b);
}
