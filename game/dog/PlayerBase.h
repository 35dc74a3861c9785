// Base of every dog component: cached access to the sibling components of the same dog (the
// brain's parts reach each other the same way, through Sibling, from the layer above). An
// accessor looks its sibling up the first time and again whenever the cached one is gone, so a
// destroyed sibling is never returned; it answers null when the dog has no such component.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class Player;
class PlayerInput;
class PlayerMove;
class PlayerDetector;
class PlayerDisplay;
class PlayerSound;

class PlayerBase : public engine::Component {
public:
    Player* m_player() const;
    PlayerInput* m_playerInput() const;
    PlayerMove* m_playerMove() const;
    PlayerDetector* m_playerDetector() const;

protected:
    template <class T>
    T* Sibling(engine::Ref<T>& p_cache) const {
        if (T* cached = p_cache.Get()) return cached;
        return FindSibling(p_cache);
    }

private:
    // Apart from Sibling, so that the cached path, taken many times a frame, needs no stack frame.
    template <class T>
    [[gnu::noinline]] T* FindSibling(engine::Ref<T>& p_cache) const {
        T* found = GetComponent<T>();
        p_cache = found;
        return found;
    }

private:
    mutable engine::Ref<Player> _player;
    mutable engine::Ref<PlayerInput> _playerInput;
    mutable engine::Ref<PlayerMove> _playerMove;
    mutable engine::Ref<PlayerDetector> _playerDetector;
};

}  // namespace Tarvo
