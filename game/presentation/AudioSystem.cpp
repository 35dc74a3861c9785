/*
 * Plays music and effects by key through one live service, which the static calls reach through
 * Instance. Effects pass the EffectsAllowed gate, get a clip from AudioDB and go out as one-shots
 * or loops. Music has one source, whose mute combines the profile's flag with _muteAll. LateUpdate
 * loads the sound set early and drives the engine's audio once per frame.
 */
#include "game/presentation/AudioSystem.h"

#include "engine/Frame.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/core/NotificationSystem.h"
#include "game/presentation/AudioDB.h"
#include "game/progression/Game.h"

namespace Tarvo {

AudioSystem& AudioSystem::Create() {
    engine::GameObject& root = engine::GameObject::Create("AudioSystem");
    auto source = [&](const char* p_name, engine::AudioGroup p_group) -> engine::AudioSource& {
        engine::GameObject& go = engine::GameObject::Create(p_name);
        go.transform().SetParent(&root.transform(), false);
        auto& s = go.AddComponent<engine::AudioSource>();
        s.m_group = p_group;
        return s;
    };
    auto& music = source("Music", engine::AudioGroup::Music);
    music.m_loop = true;
    auto& sfx = source("SFX", engine::AudioGroup::Effects);
    // Awake touches neither source, so the two references can be filled in after the component is
    // added. Start is the first to read m_music.
    auto& system = root.AddComponent<AudioSystem>();
    system.m_music = &music;
    system.m_sfx = &sfx;
    return system;
}

// A second AudioSystem returns before it changes the group gains or is kept across scenes. The
// other callbacks compare against Instance for the same reason, so a spare one stays idle.
void AudioSystem::Awake() {
    if (s_instance && s_instance.Get() != this) return;  // the first one stays the service
    s_instance = this;
    _presentedBefore = engine::Frame::Presented();
    engine::DontDestroyOnLoad(gameObject());
    engine::Audio::SetGroupGain(engine::AudioGroup::Music, m_musicVolume);
    engine::Audio::SetGroupGain(engine::AudioGroup::Effects, m_sfxVolume);
}

void AudioSystem::Start() {
    if (Instance() != this) return;
    if (engine::AudioSource* music = m_music.Get()) music->SetMute(Game::User().m_musicMute || _muteAll);
}

void AudioSystem::LateUpdate() {
    if (Instance() != this) return;
    // The sound set loads once the first frame is on the screen (from the second step where
    // nothing is drawn), rather than at the first sound of a match; a sound asked for before then
    // loads it at once.
    const bool shown = !engine::Frame::Drawing() || engine::Frame::Presented() > _presentedBefore;
    // The first LateUpdate raises _framesSeen to 1 and fails the test, so the second is the
    // earliest that can load. While drawing, it also waits until Presented has grown past the
    // count taken in Awake. Once loaded, the short circuit stops the counting.
    if (!_soundSetLoaded && ++_framesSeen > 1 && shown) {
        (void)AudioDB::Databases();
        _soundSetLoaded = true;
    }
    engine::Audio::Update();
}

// A phone's app in the background makes no sound; it picks up where it was on return.
void AudioSystem::OnApplicationPause(bool p_paused) {
    if (Instance() == this) engine::Audio::PauseOutput(p_paused);
}

// Checked only when a sound is asked for. Setting a mute does not by itself stop an effect that is
// already sounding.
bool AudioSystem::EffectsAllowed() {
    return Instance() && !Instance()->_muteAll && !Game::User().m_sfxMute;
}

void AudioSystem::PlaySFX(const std::string& p_key) {
    if (!EffectsAllowed()) return;
    engine::AudioSource* sfx = Instance()->m_sfx.Get();
    if (!sfx) return;
    if (auto clip = AudioDB::Get(p_key)) sfx->PlayOneShot(clip, p_key);
}

void AudioSystem::PlaySFX(const std::string& p_key, engine::AudioSource* p_source, bool p_override) {
    if (!EffectsAllowed() || !p_source || p_key.empty()) return;
    auto clip = AudioDB::Get(p_key);
    // The override silences the source even when the key has no clip. A refused call returned
    // earlier and leaves the source as it was.
    if (p_override) p_source->StopAll();
    if (clip) p_source->PlayOneShot(clip, p_key);
}

void AudioSystem::PlaySFXLoop(const std::string& p_key, engine::AudioSource* p_source) {
    if (!EffectsAllowed() || !p_source || p_key.empty()) return;
    auto clip = AudioDB::Get(p_key);
    // A loop plays as the source's own clip instead of a one-shot. m_loop stays set on the source
    // afterwards.
    p_source->m_loop = true;
    p_source->m_clip = clip;
    p_source->m_tag = p_key;
    p_source->Play();
}

void AudioSystem::PlayMusic(const std::string& p_music) {
    AudioSystem* self = Instance();
    engine::AudioSource* music = self ? self->m_music.Get() : nullptr;
    if (!music) return;
    // Asking again for the track that is playing does not restart it. After StopMusic the same key
    // does start again, because the name is kept but the source no longer plays.
    if (self->_currentMusic == p_music && music->IsPlaying()) return;
    auto clip = AudioDB::Get(p_music);
    if (!clip) return;  // the music plays on as it was
    // Set only once a clip is found, so CurrentMusic keeps naming the earlier track when a key has
    // none.
    self->_currentMusic = p_music;
    music->m_clip = clip;
    music->m_tag = p_music;
    music->Play();
}

void AudioSystem::StopMusic() {
    if (AudioSystem* self = Instance())
        if (engine::AudioSource* music = self->m_music.Get()) music->Stop();
}
void AudioSystem::PauseMusic() {
    if (AudioSystem* self = Instance())
        if (engine::AudioSource* music = self->m_music.Get()) music->Pause();
}
void AudioSystem::ResumeMusic() {
    if (AudioSystem* self = Instance())
        if (engine::AudioSource* music = self->m_music.Get()) music->UnPause();
}

void AudioSystem::MuteMusic(bool p_mute) {
    AudioSystem* self = Instance();
    if (!self) return;
    // Stored before the event is published, so handlers that read the profile see the new value.
    // With _muteAll set, MuteMusic(false) clears the flag but the source stays muted.
    Game::User().m_musicMute = p_mute;
    if (engine::AudioSource* music = self->m_music.Get()) music->SetMute(p_mute || self->_muteAll);
    NotificationSystem::Publish(AudioMuteEvent{});
}

void AudioSystem::MuteSFX(bool p_mute) {
    Game::User().m_sfxMute = p_mute;
    NotificationSystem::Publish(AudioMuteEvent{});
}

void AudioSystem::MuteAll(bool p_muteAll) {
    AudioSystem* self = Instance();
    if (!self) return;
    // Kept on the service and not in the profile. Lifting it restores the player's own choice:
    // MuteAll(false) leaves the music muted if m_musicMute is set.
    self->_muteAll = p_muteAll;
    if (engine::AudioSource* music = self->m_music.Get())
        music->SetMute(p_muteAll || Game::User().m_musicMute);
}

void AudioSystem::EnableMixer(bool p_enable) {
    AudioSystem* self = Instance();
    if (!self) return;
    if (engine::AudioSource* music = self->m_music.Get())
        music->SetGroup(p_enable ? self->m_mixer : engine::AudioGroup::Direct);
}

void AudioSystem::SetPosition(engine::Vec3 p_position) {
    AudioSystem* self = Instance();
    if (!self) return;
    // The effects source is a child of this object, so moving it carries that source along with
    // the listener.
    self->transform().SetPosition(p_position);
    // Every arena is seen from its south side, so the listener faces +z like the camera.
    engine::Audio::SetListener(p_position, engine::Vec3::Forward());
}

const std::string& AudioSystem::CurrentMusic() {
    // Static, so the returned reference stays valid when there is no service.
    static const std::string none;
    return Instance() ? Instance()->_currentMusic : none;
}

}  // namespace Tarvo
