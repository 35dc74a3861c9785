// The tutorial's steering hint: a hand showing the drag, until the player really steers (the
// joystick's direction longer than 0.5). Then it fires "Disappear" on its animator, fades out and
// destroys its object 2 seconds later. It reacts once.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"

namespace Tarvo {

class Hint final : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::UIRect> m_hand;    // swept left and right to show the drag; optional
    engine::Ref<engine::UIGroup> m_group;  // faded out on the way; optional

    [[nodiscard]] bool Interacted() const { return _interaction; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _interaction = false;
    float _time = 0;
    float _fade = 1;
    float _handX = 0;
};

}  // namespace Tarvo
