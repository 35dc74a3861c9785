// AudioEmitter: a keyed sound placed in the world, played from its own source when it has one
// (optionally looping, optionally at a random pitch), else on the shared effects source. A looping
// emitter pauses while effects are muted and resumes where it was when they come back.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/Events.h"

namespace Tarvo {

class AudioEmitter final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> m_audioSource;
    std::string m_key;
    bool m_playWhenEnabled = false;
    bool m_playOnLoop = false;
    bool m_randomPitch = false;
    float m_minPitch = 0.95f, m_maxPitch = 1.05f;

    void Trigger();
    void TriggerSFX(const std::string& p_key);
    void HandleEvent(const AudioMuteEvent& p_event);

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace Tarvo
