/*
 * Simulates playback with arithmetic instead of sound: a voice is a clip, a start reading of the
 * unscaled clock and a pitch, and its progress is worked out whenever someone asks. Play, stop,
 * pause and resume each append an event that copies the voice's state at that moment, so the log
 * outlives the voices. Finished voices leave the list in Update.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

double AudioRecorder::Clock() {
    return World::HasCurrent() ? World::Current().Time().unscaledTime : 0.0;
}

// Seconds of clip consumed: the total banked in `played` plus the time since `since`, scaled by
// pitch. With 2 banked and 3 seconds gone at pitch 0.5 it gives 3.5. A negative pitch counts as 0,
// so the voice stands still.
double AudioRecorder::Position(const Voice& v) const {
    if (v.paused) return v.played;
    return v.played + (Clock() - v.since) * std::max(0.0f, v.pitch);
}

AudioRecorder::Voice* AudioRecorder::Find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}
const AudioRecorder::Voice* AudioRecorder::Find(VoiceId id) const {
    for (const Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioRecorder::Record(AudioEvent::Kind kind, const Voice& v) {
    // At 4096 events the oldest 2048 go in one erase, so the log holds 2049 after this push and
    // the shift is rare.
    if (_events.size() >= kMaxEvents) _events.erase(_events.begin(), _events.begin() + kMaxEvents / 2);
    AudioEvent e;
    e.kind = kind;
    e.voice = v.id;
    e.tag = v.tag;
    e.clip = v.clip ? v.clip->name : std::string();
    e.time = World::HasCurrent() ? World::Current().Time().time : 0.0;
    e.pitch = v.pitch;
    e.gain = v.gain;
    e.loop = v.loop;
    e.group = v.group;
    _events.push_back(std::move(e));
}

VoiceId AudioRecorder::Play(const VoiceDesc& d, float gain) {
    if (!d.clip) return 0;
    Voice v{_next++, d.clip, d.tag, d.loop, d.pitch, gain, d.group, 0.0, Clock()};
    Record(AudioEvent::Kind::Play, v);
    // Voice carries no spatial data, so it is written onto the event Record has just appended.
    _events.back().spatial = d.spatial;
    _events.back().position = d.position;
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void AudioRecorder::Stop(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == _voices.end()) return;
    Record(AudioEvent::Kind::Stop, *it);
    _voices.erase(it);
}

void AudioRecorder::SetPaused(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v || v->paused == paused) return;
    // Bank the position before `paused` flips, since Position reads that flag. On resume it
    // returns `played` unchanged, and the new `since` keeps the paused time from counting.
    v->played = Position(*v);
    v->since = Clock();
    v->paused = paused;
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, *v);
}

void AudioRecorder::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) {
        // Bank what was played at the old pitch first, or the new pitch would apply to time
        // already past.
        v->played = Position(*v);
        v->since = Clock();
        v->pitch = pitch;
    }
}
void AudioRecorder::SetGain(VoiceId id, float gain) {
    if (Voice* v = Find(id)) v->gain = gain;
}
void AudioRecorder::SetPosition(VoiceId, Vec3) {}

bool AudioRecorder::IsAlive(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return false;
    // The same test as Update, so a finished voice reads as dead even before Update removes it.
    return v->loop || v->paused || Position(*v) < v->clip->Length();
}

void AudioRecorder::SetListener(Vec3 position, Vec3 /*forward*/) {
    _listener = position;
}

void AudioRecorder::Update() {
    std::erase_if(_voices,
                  [&](const Voice& v) { return !v.loop && !v.paused && Position(v) >= v.clip->Length(); });
}

std::vector<std::string> AudioRecorder::PlayedTags() const {
    std::vector<std::string> tags;
    for (const AudioEvent& e : _events)
        if (e.kind == AudioEvent::Kind::Play) tags.push_back(e.tag);
    return tags;
}
std::vector<std::string> AudioRecorder::PlayedTags(AudioGroup group) const {
    std::vector<std::string> tags;
    for (const AudioEvent& e : _events)
        if (e.kind == AudioEvent::Kind::Play && e.group == group) tags.push_back(e.tag);
    return tags;
}

float AudioRecorder::Gain(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->gain : 0.0f;
}
float AudioRecorder::Pitch(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->pitch : 0.0f;
}
bool AudioRecorder::Paused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

}  // namespace engine
