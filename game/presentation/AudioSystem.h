// AudioSystem: the game's one entry point for music and sound effects, by sound key (AudioDB).
// One lives for the whole run on its own object (built by Create in the first scene): a music
// source and an effects source, the latter at the listener, which the match keeps on the user's
// dog with SetPosition. Effects on other sources (a dog's, a hole's) sound from their place.
//
// The mutes are the profile's: effects are refused while m_sfxMute is set, the music source is
// muted while m_musicMute is. Every operation except PlayMusic, SetPosition and MuteSFX does
// nothing without a live AudioSystem; those three do nothing then either, except that MuteSFX
// still sets the profile's flag.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"

namespace Tarvo {

class AudioSystem : public engine::Component {
public:
    engine::Ref<engine::AudioSource> m_music;
    engine::Ref<engine::AudioSource> m_sfx;
    // The group the music is routed through (EnableMixer); effects always go through Effects.
    engine::AudioGroup m_mixer = engine::AudioGroup::Music;
    // Group levels: the music sits under the effects.
    float m_musicVolume = 0.6f;
    float m_sfxVolume = 1.0f;

    static AudioSystem* Instance() { return s_instance.Get(); }
    // Builds the service on an object of its own, kept across scene loads.
    static AudioSystem& Create();

    static void PlaySFX(const std::string& p_key);
    static void PlaySFX(const std::string& p_key, engine::AudioSource* p_source, bool p_override);
    static void PlaySFXLoop(const std::string& p_key, engine::AudioSource* p_source);
    static void PlayMusic(const std::string& p_music);
    static void StopMusic();
    static void PauseMusic();
    static void ResumeMusic();
    static void MuteMusic(bool p_mute);
    static void MuteSFX(bool p_mute);
    static void MuteAll(bool p_muteAll);
    static void EnableMixer(bool p_enable);
    static void SetPosition(engine::Vec3 p_position);

    [[nodiscard]] static const std::string& CurrentMusic();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool p_paused) override;

private:
    [[nodiscard]] static bool EffectsAllowed();
    static inline engine::Ref<AudioSystem> s_instance;
    std::string _currentMusic;
    bool _muteAll = false;
    bool _soundSetLoaded = false;
    int _framesSeen = 0;
    uint64_t _presentedBefore = 0;  // engine::Frame::Presented() as the service woke
};

}  // namespace Tarvo
