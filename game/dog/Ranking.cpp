/*
 * Answers who leads among the dogs in play, from the score and last dig that each one's
 * PlayerDetector holds. Both the counting in Ordinal and the sort in Ranked go through
 * RanksBefore, so they agree on every position; DiffFirst compares scores alone.
 */
#include "game/dog/Ranking.h"

#include <algorithm>

#include "game/dog/Player.h"
#include "game/dog/PlayerDetector.h"

namespace Tarvo::Ranking {
namespace {
int Score(const Player* p) {
    const PlayerDetector* d = p ? p->m_playerDetector() : nullptr;
    return d ? d->Score() : 0;
}
int LastDig(const Player* p) {
    const PlayerDetector* d = p ? p->m_playerDetector() : nullptr;
    return d ? d->LastDigTS() : 0;
}
}  // namespace

// Both pointers must be non-null: a tie on score and last dig ends in Index().
bool RanksBefore(const Player* p_a, const Player* p_b) {
    int sa = Score(p_a), sb = Score(p_b);
    if (sa != sb) return sa > sb;
    int ta = LastDig(p_a), tb = LastDig(p_b);
    if (ta != tb) return ta > tb;
    return p_a->Index() < p_b->Index();
}

Player* Ordinal(int p_position) {
    if (p_position < 0) return nullptr;
    for (const auto& candidateRef : Player::AllActivePlayers) {
        Player* candidate = candidateRef.Get();
        if (!candidate) continue;
        int ahead = 0;
        for (const auto& otherRef : Player::AllActivePlayers) {
            const Player* other = otherRef.Get();
            // With scores 5, 9 and 7 the dog on 7 has one dog ahead of it, so it holds position 1.
            if (other && other != candidate && RanksBefore(other, candidate)) ++ahead;
        }
        if (ahead == p_position) return candidate;
    }
    return nullptr;
}

int DiffFirst(const Player* p_player) {
    int best = 0;
    for (const auto& ref : Player::AllActivePlayers) best = std::max(best, Score(ref.Get()));
    return best - Score(p_player);
}

void Ranked(std::vector<Player*>& p_out) {
    p_out.clear();
    for (const auto& ref : Player::AllActivePlayers)
        if (Player* p = ref.Get()) p_out.push_back(p);
    std::sort(p_out.begin(), p_out.end(), RanksBefore);
}

}  // namespace Tarvo::Ranking
