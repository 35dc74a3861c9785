/*
 * Converts the best score to and from the text kept on disk; text that is not a plain number
 * becomes 0, and neither direction gives a value outside 0 to kMaxBestScore.
 */
#include "game/minigame/BestScore.h"

#include <algorithm>

namespace Tarvo::BestScore {

int Parse(std::string_view p_text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0, end = p_text.size();
    while (begin < end && space(p_text[begin])) ++begin;
    while (end > begin && space(p_text[end - 1])) --end;
    // Leading zeros count as digits: "0042" gives 42, "00042" gives 0.
    if (begin == end || end - begin > 4) return 0;  // more digits than the largest score has
    int value = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = p_text[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return std::min(value, kMaxBestScore);
}

std::string Format(int p_best) {
    return std::to_string(std::clamp(p_best, 0, kMaxBestScore)) + "\n";
}

}  // namespace Tarvo::BestScore
