// TutorialHints: the tutorial's panel, which teaches the nose one step at a time. It starts with
// the steering hint and moves on as each next thing becomes true for the player's dog:
//   Move   "drag to steer"                          from the start
//   Sniff  "follow your nose: the rings grow..."    once the radar rings first show (a scent)
//   Nose   "the nose points the way..."             once the radar first reads medium (facing it)
//   Dig    "get close and face it..."               once the dog is close (the strongest level, or
//                                                   standing on a treasure facing away), or has dug
// Hints come strictly in that order, each up for at least kReadSeconds, so a lucky early dig
// still walks through every one of them. The tutorial's end waits for the lesson: the hints hold
// the match controller's tutorial end from their start and let it go kDigSeconds after the dig
// hint shows (a find made earlier then ends the match; otherwise the next one does).
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "game/core/Events.h"

namespace Tarvo {

class TutorialHints final : public engine::Component {
public:
    enum class Step : int { Move = 0, Sniff = 1, Nose = 2, Dig = 3 };
    static constexpr int kSteps = 4;
    static constexpr float kReadSeconds = 1.5f;  // least time a hint stays before the next one
    static constexpr float kDigSeconds = 1.0f;   // dig hint up this long before the match may end
    static constexpr const char* kPopState = "Pop";

    engine::Ref<engine::UILabel> m_label;       // the panel's text
    engine::Ref<engine::Animator> m_animator;   // optional: plays kPopState at each new hint
    engine::Ref<engine::GameObject> m_digIcon;  // optional: a small picture beside the dig hint

    [[nodiscard]] Step Current() const { return _step; }
    // Every hint shown so far, in the order shown (Move first).
    [[nodiscard]] const std::vector<Step>& Shown() const { return _shown; }
    [[nodiscard]] static const char* KeyOf(Step p_step);

    // A find by the user's dog proves every step.
    void HandleEvent(const CollectEvent& p_event);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Show(Step p_step);

    Step _step = Step::Move;
    std::vector<Step> _shown;
    bool _due[kSteps] = {true, false, false, false};  // latched: once true, a step stays due
    float _shownFor = 0;                              // seconds the current hint has been up
    bool _holding = false;
};

}  // namespace Tarvo
