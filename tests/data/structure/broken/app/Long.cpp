// An operator one line over the limit: its name holds a space for ctags.
namespace fixture {

// Holds a running sum that starts at zero and that callers change through += and read back through
// Short. The type matters for its layout as much as its arithmetic: the operator takes 81 lines
// from its signature to its closing brace, so adding or joining lines there changes what the
// fixture measures.
struct Counter {
    int total = 0;
    // The operand has no name and is not read, so each call adds the same fixed amount, the sum of
    // 0 to 77: 77 * 78 / 2 = 3003. From zero, one call leaves 3003 and a second 6006, whatever was
    // passed.
    Counter& operator+=(int) {
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 7;
        total += 8;
        total += 9;
        total += 10;
        total += 11;
        total += 12;
        total += 13;
        total += 14;
        total += 15;
        total += 16;
        total += 17;
        total += 18;
        total += 19;
        total += 20;
        total += 21;
        total += 22;
        total += 23;
        total += 24;
        total += 25;
        total += 26;
        total += 27;
        total += 28;
        total += 29;
        total += 30;
        total += 31;
        total += 32;
        total += 33;
        total += 34;
        total += 35;
        total += 36;
        total += 37;
        total += 38;
        total += 39;
        total += 40;
        total += 41;
        total += 42;
        total += 43;
        total += 44;
        total += 45;
        total += 46;
        total += 47;
        total += 48;
        total += 49;
        total += 50;
        total += 51;
        total += 52;
        total += 53;
        total += 54;
        total += 55;
        total += 56;
        total += 57;
        total += 58;
        total += 59;
        total += 60;
        total += 61;
        total += 62;
        total += 63;
        total += 64;
        total += 65;
        total += 66;
        total += 67;
        total += 68;
        total += 69;
        total += 70;
        total += 71;
        total += 72;
        total += 73;
        total += 74;
        total += 75;
        total += 76;
        total += 77;
        return *this;
    }
    int Short() const { return total; }
};

}  // namespace fixture
