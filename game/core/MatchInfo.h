// What the layers below the match controller may ask of the running match: its state and the
// arena's size. The controller registers itself while it lives, so a dog, a brain or the treasure
// field never needs to know the controller. Without a live match the state is Menu, nothing has
// started and the arena has no size.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameState.h"

namespace Tarvo {

class MatchInfo {
public:
    [[nodiscard]] static bool Exists() { return Current() != nullptr; }
    // Inline: every dog's parts ask these several times a frame.
    [[nodiscard]] static GameState State() {
        const MatchInfo* m = Current();
        return m ? m->MatchState() : GameState::Menu;
    }
    // Started or GameOver: the treasures are in play.
    [[nodiscard]] static bool IsGameStarted() {
        GameState s = State();
        return s == GameState::Started || s == GameState::GameOver;
    }
    [[nodiscard]] static bool IsGameOver() { return State() == GameState::GameOver; }
    // Half the side of the fenced square, in metres; 0 without a match.
    [[nodiscard]] static float AreaSize();
    // Margin kept free inside the fence, in metres; 0 without a match.
    [[nodiscard]] static float Offset();

protected:
    virtual ~MatchInfo() = default;
    [[nodiscard]] virtual GameState MatchState() const = 0;
    [[nodiscard]] virtual float MatchAreaSize() const = 0;
    [[nodiscard]] virtual float MatchOffset() const = 0;

    // The owner's handle guards the pointer: once the owner is destroyed, Current() is null.
    static void Register(engine::Component* p_owner, const MatchInfo* p_info);

private:
    [[nodiscard]] static const MatchInfo* Current() { return s_owner.Get() ? s_info : nullptr; }

    static inline engine::Ref<engine::Component> s_owner;
    static inline const MatchInfo* s_info = nullptr;
};

}  // namespace Tarvo
