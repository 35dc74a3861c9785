/*
 * Routes sound calls to one backend held in a function-local state, and keeps beside it what must
 * outlast a change of backend: group gains and mutes, the listener and the clips. Install is the
 * one place the backend is swapped. A device opened on another thread waits in a future until
 * Settle makes it the backend: Play and others that need the final output wait for it, while
 * Update only looks. Voice ids mean something only to the backend that gave them, so the voice
 * table is emptied at each swap.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <future>
// Defined where std::async has real threads; without it OpenDeviceSoon opens the device on the
// caller before returning.
#define SNOUT_AUDIO_OPEN_THREAD 1
#endif
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct VoiceInfo {
    AudioGroup group;
    // The voice's own gain, floored at 0, without the group's share, so a group change can work
    // out the product afresh.
    float gain;
};

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<AudioRecorder>();
    std::unordered_map<VoiceId, VoiceInfo> voices;
    // Indexed by the value of AudioGroup, so a new group needs a longer array here and in
    // groupMuted.
    std::array<float, 3> groupGain{1, 1, 1};
    std::array<bool, 3> groupMuted{false, false, false};
    Vec3 listener;
    Vec3 forward = Vec3::Forward();
    std::vector<std::string> folders;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::set<std::string> missing;
    // Counts Play calls that got past the null clip check since the last Update; the 257th runs
    // Update itself.
    int updatesSincePrune = 0;
#ifdef SNOUT_AUDIO_OPEN_THREAD
    std::future<std::pair<std::unique_ptr<AudioBackend>, std::string>> opening;  // OpenDeviceSoon's
#endif
};

AudioState& State() {
    static AudioState s;
    return s;
}

size_t Index(AudioGroup g) {
    return static_cast<size_t>(g);
}

// A voice at 0.5 in a group at 0.4 plays at 0.2. A mute gives 0 but leaves both factors as they
// were, so unmuting brings back 0.2.
float Effective(const VoiceInfo& v) {
    const AudioState& s = State();
    if (s.groupMuted[Index(v.group)]) return 0.0f;
    return v.gain * s.groupGain[Index(v.group)];
}

// A new backend has heard nothing, so it is told the listener and given every stored clip. Null
// becomes a recorder, which is why callers use the backend pointer without a check.
void Install(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = State();
    s.voices.clear();
    s.backend = backend ? std::move(backend) : std::make_unique<AudioRecorder>();
    s.backend->SetListener(s.listener, s.forward);
    for (const auto& [name, clip] : s.clips) s.backend->Prepare(clip);
}

bool TakeDevice(std::unique_ptr<AudioBackend> al, const std::string& error) {
    if (!al) {
        Log("Audio: " + error + "; the game plays silently");
        Install(std::make_unique<AudioRecorder>());
        return false;
    }
    Install(std::move(al));
    return true;
}

// A device OpenDeviceSoon is opening becomes the output: at once when `wait`, else only once open.
void Settle(bool wait) {
#ifdef SNOUT_AUDIO_OPEN_THREAD
    auto& opening = State().opening;
    // False when no opening was begun and again after get(), so each opening is taken once.
    if (!opening.valid()) return;
    // A zero timeout only asks whether the result is there, so Update does not hold up a frame for
    // a device still opening.
    if (!wait && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    auto [al, error] = opening.get();
    TakeDevice(std::move(al), error);
#else
    (void)wait;
#endif
}

}  // namespace

bool Audio::OpenDevice(const OpenALOptions& options) {
    // An earlier opening is finished first, or its device would arrive later and replace the one
    // opened here.
    Settle(true);
    std::string error;
    std::unique_ptr<AudioBackend> al = OpenOpenAL(options, error);
    return TakeDevice(std::move(al), error);
}

void Audio::OpenDeviceSoon(const OpenALOptions& options) {
#ifdef SNOUT_AUDIO_OPEN_THREAD
    Settle(true);
    // The options are copied because the thread may outlive the caller's reference. The lambda
    // touches nothing in AudioState; its result crosses over through the future and is installed
    // by whichever call settles it.
    State().opening = std::async(std::launch::async, [options] {
        std::string error;
        std::unique_ptr<AudioBackend> al = OpenOpenAL(options, error);
        return std::make_pair(std::move(al), error);
    });
#else
    OpenDevice(options);
#endif
}

void Audio::UseRecorder() {
    Settle(true);
    Install(std::make_unique<AudioRecorder>());
}
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Settle(true);
    Install(std::move(backend));
}
AudioRecorder* Audio::Recorder() {
    Settle(true);
    return dynamic_cast<AudioRecorder*>(State().backend.get());
}
bool Audio::Audible() {
    Settle(true);
    return State().backend->Audible();
}

VoiceId Audio::Play(const VoiceDesc& voice) {
    Settle(true);
    AudioState& s = State();
    if (!voice.clip) return 0;
    VoiceInfo info{voice.group, std::max(0.0f, voice.gain)};
    VoiceId id = s.backend->Play(voice, Effective(info));
    if (id) s.voices[id] = info;
    // A game that never calls Update still must not grow the table without end.
    if (++s.updatesSincePrune > 256) Update();
    return id;
}

void Audio::Stop(VoiceId voice) {
    if (!voice) return;
    State().backend->Stop(voice);
    State().voices.erase(voice);
}
void Audio::SetPaused(VoiceId voice, bool paused) {
    if (voice) State().backend->SetPaused(voice, paused);
}
void Audio::SetPitch(VoiceId voice, float pitch) {
    if (voice) State().backend->SetPitch(voice, pitch);
}
void Audio::SetGain(VoiceId voice, float gain) {
    // A voice that has been stopped or pruned has no entry, so the call does nothing.
    auto it = State().voices.find(voice);
    if (it == State().voices.end()) return;
    it->second.gain = std::max(0.0f, gain);
    State().backend->SetGain(voice, Effective(it->second));
}
void Audio::SetPosition(VoiceId voice, Vec3 position) {
    if (voice) State().backend->SetPosition(voice, position);
}
bool Audio::IsAlive(VoiceId voice) {
    return voice && State().backend->IsAlive(voice);
}

void Audio::SetGroupGain(AudioGroup group, float gain) {
    AudioState& s = State();
    s.groupGain[Index(group)] = std::max(0.0f, gain);
    for (auto& [id, info] : s.voices)
        if (info.group == group) s.backend->SetGain(id, Effective(info));
}
float Audio::GroupGain(AudioGroup group) {
    return State().groupGain[Index(group)];
}
void Audio::SetGroupMuted(AudioGroup group, bool muted) {
    AudioState& s = State();
    s.groupMuted[Index(group)] = muted;
    for (auto& [id, info] : s.voices)
        if (info.group == group) s.backend->SetGain(id, Effective(info));
}
bool Audio::GroupMuted(AudioGroup group) {
    return State().groupMuted[Index(group)];
}

void Audio::SetListener(Vec3 position, Vec3 forward) {
    AudioState& s = State();
    s.listener = position;
    s.forward = forward;
    s.backend->SetListener(position, forward);
}
Vec3 Audio::ListenerPosition() {
    return State().listener;
}

void Audio::PauseOutput(bool paused) {
    // Waits so that the pause reaches the device itself and not the recorder it is about to
    // replace.
    Settle(true);
    State().backend->PauseOutput(paused);
}

void Audio::Update() {
    Settle(false);
    AudioState& s = State();
    s.updatesSincePrune = 0;
    s.backend->Update();
    // Runs after the backend's own Update, which releases finished voices. A paused voice still
    // counts as alive and keeps its entry.
    std::erase_if(s.voices, [&](const auto& kv) { return !s.backend->IsAlive(kv.first); });
}

void Audio::FramePresented() {
    Settle(true);
    State().backend->FramePresented();
}

bool Audio::ClipsReady() {
    Settle(true);
    return State().backend->ClipsReady();
}

void Audio::SetClipFolders(std::vector<std::string> folders) {
    State().folders = std::move(folders);
    // A name not found before may be in the new folders. Clips already loaded stay, even when a
    // new folder has another file of that name.
    State().missing.clear();
}
const std::vector<std::string>& Audio::ClipFolders() {
    return State().folders;
}

std::shared_ptr<const AudioClip> Audio::FindClip(const std::string& name) {
    AudioState& s = State();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    if (name.empty() || s.missing.count(name)) return nullptr;
    for (const std::string& folder : s.folders) {
        std::string path = folder + "/" + name + ".wav";
        std::error_code ec;
        // With an error_code a folder that cannot be read counts as not having the file instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (std::shared_ptr<AudioClip> clip = LoadClip(path)) {
            // LoadClip names a clip by its file stem, so "ui/click" would come back as "click";
            // the name asked for is the key and must be the clip's name too.
            clip->name = name;
            s.clips[name] = clip;
            s.backend->Prepare(clip);
            return clip;
        }
    }
    s.missing.insert(name);
    Log("Audio: no clip \"" + name + "\" in the sound folders");
    return nullptr;
}

void Audio::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    State().backend->Prepare(clip);
    // The key is read before the assignment empties clip, since std::move alone is only a cast. A
    // clip of the same name is replaced, and a name listed as missing is found from now on because
    // clips are looked up first.
    State().clips[clip->name] = std::move(clip);
}
void Audio::ClearClips() {
    State().clips.clear();
    State().missing.clear();
}

void Audio::Reset() {
    // Without this wait a device still opening would take the fresh recorder's place at a later
    // call.
    Settle(true);
    AudioState& s = State();
    Install(std::make_unique<AudioRecorder>());
    s.groupGain = {1, 1, 1};
    s.groupMuted = {false, false, false};
    s.listener = {};
    s.forward = Vec3::Forward();
    s.folders.clear();
    ClearClips();
    s.updatesSincePrune = 0;
}

}  // namespace engine
