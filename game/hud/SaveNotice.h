// Tells the player, once per run, that progress cannot be saved and why, in plain words (a full
// disk, a folder the game may not write to, a folder that cannot be made, no usable profile key),
// then gets out of the way: the game plays on. It sits on a canvas of its own over every popup,
// and it is gone entirely once its time is up. The notice outlives a scene load (the game scene is
// rebuilt for every match), so a save that fails at the end of a match is still read on the next
// one, with its words.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class SaveNotice : public engine::Component {
public:
    static constexpr float kShowSeconds = 7.0f;
    static constexpr int kSortOrder = 90;  // over the menus and popups, under the video card and fade

    engine::Ref<engine::GameObject> m_panel;
    engine::Ref<engine::UILabel> m_text;

    // The text key saying why, for a save's raw failure text (a system error message or the key
    // holder's problem).
    [[nodiscard]] static const char* ReasonKey(const std::string& p_problem);
    // The notice for a failure, in the current language: what failed, why, and that play goes on.
    [[nodiscard]] static std::string Text(const std::string& p_problem);
    // Forget that the notice was shown (tests).
    static void ResetForTests();

protected:
    void LateUpdate() override;

private:
    friend struct SaveNoticeTestAccess;
    static inline bool s_shown = false;                    // once per run
    static inline float s_remaining = 0.0f;                // seconds left on screen, across scene loads
    static inline uint64_t s_countedFrame = ~uint64_t{0};  // the frame whose time was last taken off
    static inline std::string s_problem;                   // what failed, for a view built later
};

}  // namespace Tarvo
