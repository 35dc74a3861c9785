// What an audio output does: plays voices (one clip each, once or looping) at a pitch and a gain,
// optionally placed in the world around the listener. engine::Audio owns the one backend in use
// and works out each voice's gain from its group; backends only render.
//
// Coordinates are the engine's (y up, +z forward, +x right); a backend converts to its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec.h"

namespace engine {

// Music and effects are mixed separately so each can be muted or turned down on its own; Direct
// voices bypass both and reach the output as they are.
enum class AudioGroup : uint8_t { Direct, Music, Effects };

using VoiceId = uint32_t;  // 0 is "no voice"

struct VoiceDesc {
    std::shared_ptr<const AudioClip> clip;
    std::string tag;  // who asked, for the recorder (the game passes its sound key)
    bool loop = false;
    float pitch = 1;
    float gain = 1;  // the voice's own gain; Audio multiplies the group's in
    AudioGroup group = AudioGroup::Effects;
    bool spatial = false;  // false: plays at the listener, unattenuated
    Vec3 position;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A clip was loaded: an output that keeps its own copy of the samples takes it from here on,
    // behind the first frame (see FramePresented), so the clip need not keep them and the first
    // play does not wait for them; a clip played before its turn is taken at once.
    virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) { (void)clip; }
    // A frame reached the screen: work put off so that the first one comes sooner may run now, a
    // slice a frame where there are no threads.
    virtual void FramePresented() {}
    // Every clip prepared so far has been taken (decoded behind the first frame, or played).
    [[nodiscard]] virtual bool ClipsReady() const { return true; }
    // Starts a voice with the effective gain; 0 when nothing could play.
    virtual VoiceId Play(const VoiceDesc& voice, float gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPosition(VoiceId voice, Vec3 position) = 0;
    // Playing or paused, not yet finished or stopped.
    [[nodiscard]] virtual bool IsAlive(VoiceId voice) const = 0;
    virtual void SetListener(Vec3 position, Vec3 forward) = 0;
    // Once a frame: finished voices are released here.
    virtual void Update() {}
    // Holds the whole output (the app went to the background) or lets it go on.
    virtual void PauseOutput(bool paused) { (void)paused; }
    // True when sound reaches a device.
    [[nodiscard]] virtual bool Audible() const { return false; }
};

}  // namespace engine
