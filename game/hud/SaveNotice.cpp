#include "game/hud/SaveNotice.h"

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/progression/Game.h"

namespace Tarvo {

std::string SaveNotice::Text(const std::string& p_reason) {
    return "Progress can't be saved (" + p_reason + "). Play on; details in snoutfield.log";
}

void SaveNotice::ResetForTests() {
    s_shown = false;
    s_remaining = 0.0f;
    s_countedFrame = ~uint64_t{0};
}

void SaveNotice::LateUpdate() {
    const std::string& problem = Game::SaveProblem();
    if (!s_shown && !problem.empty()) {
        s_shown = true;
        s_remaining = kShowSeconds;
        if (engine::UILabel* text = m_text.Get()) text->m_text = Text(problem);
    }
    // Real time, so the notice also goes while the game is paused; counted once a frame however
    // many views show it.
    const auto frame = engine::Time::FrameCount();
    if (s_remaining > 0.0f && frame != s_countedFrame) s_remaining -= engine::Time::UnscaledDeltaTime();
    s_countedFrame = frame;
    SetActiveIfChanged(m_panel.Get(), s_remaining > 0.0f);
}

}  // namespace Tarvo
