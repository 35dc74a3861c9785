/*
 * Keeps voice ids and passes each change of pitch, mute or pause on to the main voice and the
 * one-shots alike. Whatever starts or drops a voice ends in NoteVoices, which decides whether
 * LateUpdate has to run. LateUpdate in turn forgets finished one-shots and moves the voices of a
 * spatial source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
    Audio::Stop(_main);
    _main = 0;
    _paused = false;
    if (!m_clip) return;
    VoiceDesc d;
    d.clip = m_clip;
    d.tag = m_tag.empty() ? m_clip->name : m_tag;
    d.loop = m_loop;
    d.pitch = _pitch;
    d.gain = Gain();
    d.group = m_group;
    d.spatial = m_spatial;
    d.position = transform().Position();
    _main = Audio::Play(d);
    NoteVoices();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, std::string tag, float volumeScale) {
    if (!clip) return;
    // Finished one-shots are dropped here too, before the new one joins the list.
    std::erase_if(_shots, [](const Shot& s) { return !Audio::IsAlive(s.id); });
    VoiceDesc d;
    // The tag may fall back to the clip's name, so it is set before `clip` is moved from.
    d.tag = tag.empty() ? clip->name : std::move(tag);
    d.clip = std::move(clip);
    d.pitch = _pitch;
    d.gain = Gain(volumeScale);
    d.group = m_group;
    d.spatial = m_spatial;
    d.position = transform().Position();
    // The scale is kept beside the id so that SetMute can restore it: a shot at 0.5 goes to 0 and
    // back to 0.5.
    if (VoiceId id = Audio::Play(d)) _shots.push_back({id, volumeScale});
    NoteVoices();
}

void AudioSource::Stop() {
    Audio::Stop(_main);
    _main = 0;
    _paused = false;
    NoteVoices();
}

void AudioSource::StopAll() {
    Stop();
    for (const Shot& s : _shots) Audio::Stop(s.id);
    _shots.clear();
    // Stop made this call while the one-shots were still listed; only now can the source go idle.
    NoteVoices();
}

void AudioSource::Pause() {
    _paused = true;
    Audio::SetPaused(_main, true);
    for (const Shot& s : _shots) Audio::SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    _paused = false;
    Audio::SetPaused(_main, false);
    for (const Shot& s : _shots) Audio::SetPaused(s.id, false);
}

bool AudioSource::IsPlaying() const {
    return !_paused && Audio::IsAlive(_main);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    Audio::SetPitch(_main, pitch);
    for (const Shot& s : _shots) Audio::SetPitch(s.id, pitch);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    Audio::SetGain(_main, Gain());
    for (const Shot& s : _shots) Audio::SetGain(s.id, Gain(s.scale));
}

void AudioSource::SetGroup(AudioGroup group) {
    // Takes effect from the next voice; a playing one keeps the group it started in.
    m_group = group;
}

void AudioSource::LateUpdate() {
    if (!_shots.empty()) std::erase_if(_shots, [](const Shot& s) { return !Audio::IsAlive(s.id); });
    NoteVoices();
    // Positions are sent only for a spatial source that still has a voice.
    if (!m_spatial || (!_main && _shots.empty())) return;
    Vec3 p = transform().Position();
    Audio::SetPosition(_main, p);
    for (const Shot& s : _shots) Audio::SetPosition(s.id, p);
}

void AudioSource::OnDisable() {
    StopAll();
}

}  // namespace engine
