// Small behaviours designers put on scene objects and interface elements. Each works alone.
//   AutoRotate           spins its node about its own axis (z unless told), m_speed degrees a second
//   AnimateMaterial      runs a value from 0 towards 1 and wraps, m_speed cycles a second, into an
//                        image's texture offset (a scrolling pattern) or any setter
//   RandomOrientation    a random turn about the vertical axis before the first frame
//   OffsetStartAnimation replays the animator's current state from a random point, so copies of
//                        one object animate out of step
//   DestroyAfterDelay    destroys its object m_delay seconds after its first frame
//   EnableDepth          has the camera on its object keep a depth texture
//   Spinner              a wait indicator: its children light up one after another
//   RaycastClaim         an invisible touch catcher (it blocks touches over its rect)
#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"

namespace Tarvo {

class AutoRotate : public engine::Component {
public:
    float m_speed = 90;  // degrees per second
    engine::Vec3 m_axis{0, 0, 1};

protected:
    void Update() override;
};

class AnimateMaterial : public engine::Component {
public:
    float m_speed = 0.25f;  // cycles per second
    engine::Ref<engine::UIImage> m_image;
    std::string m_name = "offsetX";      // "offsetX" or "offsetY" of the image's texture
    std::function<void(float)> m_apply;  // used instead when set
    [[nodiscard]] float Value() const { return _value; }

protected:
    void Update() override;

private:
    float _value = 0;
};

class RandomOrientation : public engine::Component {
protected:
    void Start() override;
};

class OffsetStartAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> m_animator;  // the one on this object when not set
    float m_cycle = 1;                         // seconds the random offset spans

protected:
    void Start() override;
};

class DestroyAfterDelay : public engine::Component {
public:
    float m_delay = 1;  // seconds

protected:
    void Start() override;
};

class EnableDepth : public engine::Component {
protected:
    void Start() override;
};

class Spinner : public engine::Component {
public:
    float m_period = 0.9f;  // seconds for one round of the children

protected:
    void Update() override;

private:
    float _time = 0;
};

using RaycastClaim = engine::UIRaycastTarget;

}  // namespace Tarvo
