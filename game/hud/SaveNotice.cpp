#include "game/hud/SaveNotice.h"

#include <string_view>

#include "engine/core/World.h"
#include "game/core/Utils.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/progression/Game.h"

namespace Tarvo {

const char* SaveNotice::ReasonKey(const std::string& p_problem) {
    // The system's words for errno values (strerror and std::error_code share them), and the key
    // holder's own.
    struct Reason {
        std::string_view words;
        const char* key;
    };
    static constexpr Reason kReasons[] = {
        {"No space left", keys::kSaveWhyFull},     {"Disk quota", keys::kSaveWhyFull},
        {"File too large", keys::kSaveWhyFull},    {"Permission denied", keys::kSaveWhyDenied},
        {"Read-only", keys::kSaveWhyDenied},       {"Operation not permitted", keys::kSaveWhyDenied},
        {"Not a directory", keys::kSaveWhyFolder}, {"No such file or directory", keys::kSaveWhyFolder},
        {"Is a directory", keys::kSaveWhyFolder},  {"profile key", keys::kSaveWhyKey},
        {"enciphered profile", keys::kSaveWhyKey},
    };
    for (const Reason& r : kReasons)
        if (p_problem.find(r.words) != std::string::npos) return r.key;
    return keys::kSaveWhyOther;
}

std::string SaveNotice::Text(const std::string& p_problem) {
    return LanguageManager::GetStringForKey(keys::kSaveFailed) + " " +
           LanguageManager::GetStringForKey(ReasonKey(p_problem)) + " " +
           LanguageManager::GetStringForKey(keys::kSavePlayOn);
}

void SaveNotice::ResetForTests() {
    s_shown = false;
    s_remaining = 0.0f;
    s_countedFrame = ~uint64_t{0};
    s_problem.clear();
}

void SaveNotice::LateUpdate() {
    const std::string& problem = Game::SaveProblem();
    if (!s_shown && !problem.empty()) {
        s_shown = true;
        s_remaining = kShowSeconds;
        s_problem = problem;
    }
    // Real time, so the notice also goes while the game is paused; counted once a frame however
    // many views show it.
    const auto frame = engine::Time::FrameCount();
    if (s_remaining > 0.0f && frame != s_countedFrame) s_remaining -= engine::Time::UnscaledDeltaTime();
    s_countedFrame = frame;
    const bool show = s_remaining > 0.0f;
    // A view built after a scene load writes the words too (in the language of the moment).
    if (engine::UILabel* text = m_text.Get(); text && show) text->m_text = Text(s_problem);
    SetActiveIfChanged(m_panel.Get(), show);
}

}  // namespace Tarvo
