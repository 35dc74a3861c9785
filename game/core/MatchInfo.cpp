/*
 * Forwards the static arena queries to the registered match's virtual methods and stores that
 * registration.
 */
#include "game/core/MatchInfo.h"

namespace Tarvo {

float MatchInfo::AreaSize() {
    const MatchInfo* m = Current();
    return m ? m->MatchAreaSize() : 0.0f;
}
float MatchInfo::Offset() {
    const MatchInfo* m = Current();
    return m ? m->MatchOffset() : 0.0f;
}

// Holds one match: a later call replaces the earlier pair.
void MatchInfo::Register(engine::Component* p_owner, const MatchInfo* p_info) {
    s_owner = p_owner;
    s_info = p_info;
}

}  // namespace Tarvo
