// What every fuzz target's properties go through: a property that does not hold stops the run at
// once, so the fuzzer keeps the input that broke it.
#pragma once

namespace Tarvo::fuzz {

inline void Check(bool p_holds) {
    if (!p_holds) __builtin_trap();
}

}  // namespace Tarvo::fuzz
