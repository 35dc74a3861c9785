#include "game/core/MatchInfo.h"

namespace Tarvo {

GameState MatchInfo::State() {
    const MatchInfo* m = Current();
    return m ? m->MatchState() : GameState::Menu;
}
bool MatchInfo::IsGameStarted() {
    GameState s = State();
    return s == GameState::Started || s == GameState::GameOver;
}
bool MatchInfo::IsGameOver() {
    return State() == GameState::GameOver;
}
float MatchInfo::AreaSize() {
    const MatchInfo* m = Current();
    return m ? m->MatchAreaSize() : 0.0f;
}
float MatchInfo::Offset() {
    const MatchInfo* m = Current();
    return m ? m->MatchOffset() : 0.0f;
}

void MatchInfo::Register(engine::Component* p_owner, const MatchInfo* p_info) {
    s_owner = p_owner;
    s_info = p_info;
}

}  // namespace Tarvo
