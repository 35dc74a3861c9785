// A sound source on a scene object: one main voice (a clip played once or looping, restarted by
// Play) plus any number of one-shots layered over it. Pitch, volume and mute reach every voice of the
// source at once; a spatial source sounds from its object's position, followed each frame.
// Destroying or disabling the source stops all of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> m_clip;
    std::string m_tag;  // label of the main clip, for the recorder
    bool m_loop = false;
    AudioGroup m_group = AudioGroup::Effects;
    bool m_spatial = false;

    AudioSource() { SetLateUpdateIdle(true); }

    // Restarts m_clip from its beginning on the main voice.
    void Play();
    // Over whatever the source plays; the source's pitch, volume and mute apply.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, std::string tag = {}, float volumeScale = 1);
    // Stops the main voice; one-shots ring out (a dig's thud outlives the sniff loop it ends).
    void Stop();
    // Stops the main voice and every one-shot.
    void StopAll();
    void Pause();
    void UnPause();
    // The main voice is sounding (not paused, not finished).
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsPaused() const { return _paused && Audio::IsAlive(_main); }

    void SetPitch(float pitch);
    [[nodiscard]] float Pitch() const { return _pitch; }
    void SetMute(bool mute);
    [[nodiscard]] bool Mute() const { return _mute; }
    void SetGroup(AudioGroup group);

    [[nodiscard]] VoiceId MainVoice() const { return _main; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    [[nodiscard]] float Gain(float scale = 1) const { return _mute ? 0.0f : scale; }
    // With no voice of its own the late step has nothing to follow or tidy: skip it.
    void NoteVoices() { SetLateUpdateIdle(_main == 0 && _shots.empty()); }

    VoiceId _main = 0;
    struct Shot {
        VoiceId id;
        float scale;
    };
    std::vector<Shot> _shots;
    float _pitch = 1;
    bool _mute = false;
    bool _paused = false;
};

}  // namespace engine
