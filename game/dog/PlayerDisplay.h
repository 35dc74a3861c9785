// PlayerDisplay gives a dog its body: when the match is set up it builds the skin's model under
// m_root, paints the coat, hangs the hat and glasses on their anchors (a hat replaces the ears),
// scales it by the skin size, and from then on drives the model's animation flags and orients the
// footprint trail.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/Events.h"
#include "game/dog/PlayerBase.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace Tarvo {

class PlayerDisplay final : public PlayerBase {
public:
    engine::Ref<engine::GameObject> m_root;  // parent of the model; the dog itself without one
    // The footprint trail; optional. Scaled by the skin when the model is built; each frame its new
    // prints point the way the dog faces, and it prints only while the dog runs.
    engine::Ref<engine::ParticleSystem> m_footprintParticles;
    static constexpr float kPrintsPerSecond = 7;

    void HandleEvent(const GameStateUpdateEvent& p_event);
    // Builds the model now if the dog is dressed and has none yet (the home screen shows the dogs
    // before any state change).
    void Refresh();
    // Drops the model and builds it again for the dog's current dressing (a new skin chosen while
    // the home screen shows the dog).
    void Rebuild();

    [[nodiscard]] engine::GameObject* Model() const { return _model.Get(); }
    [[nodiscard]] engine::GameObject* HatAnchor() const { return _rootHat.Get(); }
    [[nodiscard]] engine::GameObject* GlassesAnchor() const { return _rootGlasses.Get(); }
    [[nodiscard]] engine::GameObject* Ear() const { return _rootHear.Get(); }
    [[nodiscard]] engine::Animator* ModelAnimator() const;
    // The coat texture the model wears ("tex_dog_{0:00}").
    [[nodiscard]] const std::string& CoatTexture() const { return _coat; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Dress();

    engine::Ref<engine::GameObject> _model;
    engine::Ref<engine::GameObject> _rootGlasses, _rootHat, _rootHear;
    std::string _coat;
};

}  // namespace Tarvo
