// The ranking of the dogs in play (Player::AllActivePlayers): higher score first, then the later
// last dig, then the lower index. The order is strict, so every dog has one position. Queries
// never reorder the shared list and allocate nothing: with a handful of dogs, counting who ranks
// ahead is cheaper than sorting a copy every frame.
#pragma once

#include <vector>

namespace Tarvo {

class Player;

namespace Ranking {

[[nodiscard]] bool RanksBefore(const Player* p_a, const Player* p_b);
// The dog at a 0-based position, or null for a position outside the dogs in play.
[[nodiscard]] Player* Ordinal(int p_position);
// Best score among the dogs in play minus this dog's score (0 for the leader).
[[nodiscard]] int DiffFirst(const Player* p_player);
// The dogs in play, leader first, written into p_out.
void Ranked(std::vector<Player*>& p_out);

}  // namespace Ranking
}  // namespace Tarvo
