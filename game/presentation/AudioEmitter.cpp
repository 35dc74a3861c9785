/*
 * Passes a key to AudioSystem, choosing the call by whether the emitter has its own source and
 * whether it loops.
 */
#include "game/presentation/AudioEmitter.h"

#include "game/core/NotificationSystem.h"
#include "game/presentation/AudioDB.h"
#include "game/presentation/AudioSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

void AudioEmitter::OnEnable() {
    if (m_playWhenEnabled) Trigger();
}

void AudioEmitter::Start() {
    // Without a source there is no loop to pause, so no subscription is made.
    if (m_audioSource) NotificationSystem::Subscribe(this);
}

void AudioEmitter::Trigger() {
    engine::AudioSource* source = m_audioSource.Get();
    if (!source) {
        AudioSystem::PlaySFX(m_key);
        return;
    }
    // The shared source has already returned above, so its pitch is left alone.
    if (m_randomPitch) source->SetPitch(AudioRandom().Range(m_minPitch, m_maxPitch));
    if (m_playOnLoop)
        AudioSystem::PlaySFXLoop(m_key, source);
    else
        AudioSystem::PlaySFX(m_key, source, false);
}

void AudioEmitter::TriggerSFX(const std::string& p_key) {
    // The true stops what the source is playing first; Trigger passes false.
    if (engine::AudioSource* source = m_audioSource.Get())
        AudioSystem::PlaySFX(p_key, source, true);
    else
        AudioSystem::PlaySFX(p_key);
}

void AudioEmitter::HandleEvent(const AudioMuteEvent&) {
    engine::AudioSource* source = m_audioSource.Get();
    if (!source || !source->m_loop) return;
    // The event is only a signal, published for music mutes too, so the flag is read from the
    // profile.
    if (Game::User().m_sfxMute)
        source->Pause();
    else
        source->UnPause();
}

}  // namespace Tarvo
