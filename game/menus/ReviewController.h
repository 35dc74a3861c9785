// The rating prompt: one popup with two panels, the like question and the rating request, chosen
// by the profile when it starts (the rating request once the player has said they like the game).
// Every answer is saved and closes the popup by reloading the game scene; the first answer is the
// only one taken, so a second tap while the screen fades changes nothing.
//
// Yes on the like question: m_like set, m_askLike + 1. Yes on the rating request: the store page
// opens through the store-review kit, after the profile (which knows it was asked) is saved. No on
// either: m_askLike + 3.
//
// Objects (by name): "ReviewLike" with "ReviewLikeYes" and "ReviewLikeNo", "ReviewRate" with
// "ReviewRateYes" and "ReviewRateNo".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tarvo {

inline constexpr const char* kReviewScreen = "Review";

class ReviewController final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_like;  // the like question, with a yes and a no button
    engine::Ref<engine::GameObject> m_rate;  // the rating request, with a yes and a no button

    void Yes();
    void No();

    // The like question is the one shown.
    [[nodiscard]] bool AskLike() const { return _askLike; }
    [[nodiscard]] bool Answered() const { return _answered; }

protected:
    void Start() override;

private:
    // False when an answer was already taken.
    bool TakeAnswer();

    bool _askLike = true;
    bool _answered = false;
};

// Registers the "Review" popup template in p_world.
void RegisterReviewTemplate(engine::World& p_world);

}  // namespace Tarvo
