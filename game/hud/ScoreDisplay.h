// ScoreDisplay: one row of the match's score board, showing the dog at one rank (m_index 0 is the
// leader). Rows appear when the match enters Loading or Starting and follow the ranking 2 seconds
// after each find, so the board changes as the dog comes up out of its hole. The tutorial has no
// board, and a level with fewer opponents drops the rows past its last dog.
//
// Every widget reference is optional; a missing one leaves its part of the row alone.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/UI.h"
#include "game/core/Events.h"
#include "game/presentation/Palette.h"

namespace Tarvo {

class Player;

class ScoreDisplay final : public engine::Component {
public:
    // The leader row's animator state played when a new dog takes the lead.
    static constexpr const char* kUpState = "Up";
    // Row backgrounds: the user's own dog stands out in the accent among the opponents' dark rows,
    // on snow and sand as on grass; each row has a rim that parts it from the ground.
    static constexpr engine::Color kUserBackground = Palette::kAccent;
    static constexpr engine::Color kOpponentBackground = Palette::kHudInk;
    static constexpr engine::Color kUserRim = Palette::kHudRimDark;
    static constexpr engine::Color kOpponentRim = Palette::kHudRimLight;
    // Text on those backgrounds.
    static constexpr engine::Color kUserText = Palette::kAccentInk;
    static constexpr engine::Color kOpponentText = Palette::kHudText;

    int m_index = 0;  // rank shown: 0 is the leader
    engine::Ref<engine::UIImage> m_background;
    engine::Ref<engine::UIImage> m_rim;
    engine::Ref<engine::UIImage> m_image;  // the dog's skin icon
    engine::Ref<engine::UILabel> m_score;
    engine::Ref<engine::UILabel> m_name;
    engine::Ref<engine::Animator> m_animator;  // leader row only
    // The row's contents: clear while the row shows no dog (before the dogs are in play).
    engine::Ref<engine::UIGroup> m_group;

    void HandleEvent(const GameStateUpdateEvent& p_event);
    void HandleEvent(const CollectEvent& p_event);

    // Shows the dog now at this rank (re-sorting the dogs) and refreshes the row.
    void UpdatePlayer();
    [[nodiscard]] Player* ShownPlayer() const;

protected:
    void Awake() override;

private:
    void Refresh(const Player& p_player);

    engine::Ref<Player> _player;
    int _shownScore = -1;  // what m_score says, so an unchanged score is not formatted again
};

}  // namespace Tarvo
