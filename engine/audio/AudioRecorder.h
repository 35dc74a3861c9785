// The headless output: plays nothing and writes down every request (what, when, how), which is
// what tests read. Voices still run their course on the world's unscaled clock, so "is it still
// playing" answers as a real device would.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string tag;   // the requester's label (a sound key)
    std::string clip;  // the clip's name
    double time = 0;   // game time (Time::Now) of the request; 0 without a world
    float pitch = 1;
    float gain = 1;  // effective, group included
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    bool spatial = false;
    Vec3 position;
};

class AudioRecorder : public AudioBackend {
public:
    static constexpr size_t kMaxEvents = 4096;  // older half dropped beyond this

    VoiceId Play(const VoiceDesc& voice, float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPosition(VoiceId voice, Vec3 position) override;
    [[nodiscard]] bool IsAlive(VoiceId voice) const override;
    void SetListener(Vec3 position, Vec3 forward) override;
    void Update() override;
    void PauseOutput(bool paused) override { _outputPaused = paused; }
    [[nodiscard]] bool OutputPaused() const { return _outputPaused; }

    [[nodiscard]] const std::vector<AudioEvent>& Events() const { return _events; }
    // Tags of the voices started, in order; optionally of one group only.
    [[nodiscard]] std::vector<std::string> PlayedTags() const;
    [[nodiscard]] std::vector<std::string> PlayedTags(AudioGroup group) const;
    [[nodiscard]] Vec3 ListenerPosition() const { return _listener; }
    [[nodiscard]] float Gain(VoiceId voice) const;
    [[nodiscard]] float Pitch(VoiceId voice) const;
    [[nodiscard]] bool Paused(VoiceId voice) const;
    [[nodiscard]] size_t LiveVoices() const { return _voices.size(); }
    void Clear() { _events.clear(); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        std::string tag;
        bool loop;
        float pitch, gain;
        AudioGroup group;
        double played;  // seconds of the clip played at `since`
        double since;   // unscaled clock when last resumed or re-pitched
        bool paused = false;
    };
    [[nodiscard]] static double Clock();
    [[nodiscard]] double Position(const Voice& v) const;
    Voice* Find(VoiceId id);
    [[nodiscard]] const Voice* Find(VoiceId id) const;
    void Record(AudioEvent::Kind kind, const Voice& v);

    std::vector<Voice> _voices;
    std::vector<AudioEvent> _events;
    VoiceId _next = 1;
    Vec3 _listener;
    bool _outputPaused = false;
};

}  // namespace engine
