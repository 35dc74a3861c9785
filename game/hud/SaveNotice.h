// Tells the player, once per run, that progress cannot be saved and why (a full disk, a folder
// without write permission, no usable profile key), then gets out of the way: the game plays on.
// The notice outlives a scene load (the game scene is rebuilt for every match), so a save that
// fails at the end of a match is still read on the next one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class SaveNotice : public engine::Component {
public:
    static constexpr float kShowSeconds = 7.0f;

    engine::Ref<engine::GameObject> m_panel;
    engine::Ref<engine::UILabel> m_text;

    // The line shown for a reason ("Progress can't be saved: ...").
    [[nodiscard]] static std::string Text(const std::string& p_reason);
    // Forget that the notice was shown (tests).
    static void ResetForTests();

protected:
    void LateUpdate() override;

private:
    friend struct SaveNoticeTestAccess;
    static inline bool s_shown = false;                    // once per run
    static inline float s_remaining = 0.0f;                // seconds left on screen, across scene loads
    static inline uint64_t s_countedFrame = ~uint64_t{0};  // the frame whose time was last taken off
};

}  // namespace Tarvo
