// The process-wide audio service: the output backend in use, the music and effects groups, the
// listener and a store of clips by name. Until OpenDevice succeeds the output is the recorder, which
// plays nothing and writes down what would have played (tests and the headless simulation).
//
// Voices are the backend's; the service remembers each live voice's group and own gain so a
// group's gain or mute reaches every voice in it at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/OpenALBackend.h"

namespace engine {

class Audio {
public:
    // Opens the system's default output (OpenAL Soft on desktop). Without one the game carries on
    // silently: one log line, and the recorder stays the output. True when a device opened.
    static bool OpenDevice(const OpenALOptions& options = {});
    // The same, begun on a thread where there are threads so that the window opens meanwhile: the
    // recorder is the output until the device is open, the first Play waits for it, and Update
    // takes it once it is there. Clips found meanwhile are handed to the device as it takes over.
    static void OpenDeviceSoon(const OpenALOptions& options = {});
    // Back to a fresh recorder (closes any device); every live voice is forgotten.
    static void UseRecorder();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recorder when it is the output, else null.
    [[nodiscard]] static AudioRecorder* Recorder();
    [[nodiscard]] static bool Audible();

    // --- voices ----------------------------------------------------------------------------------
    static VoiceId Play(const VoiceDesc& voice);
    static void Stop(VoiceId voice);
    static void SetPaused(VoiceId voice, bool paused);
    static void SetPitch(VoiceId voice, float pitch);
    static void SetGain(VoiceId voice, float gain);  // the voice's own gain
    static void SetPosition(VoiceId voice, Vec3 position);
    [[nodiscard]] static bool IsAlive(VoiceId voice);

    // --- groups and listener --------------------------------------------------------------------
    static void SetGroupGain(AudioGroup group, float gain);
    [[nodiscard]] static float GroupGain(AudioGroup group);
    static void SetGroupMuted(AudioGroup group, bool muted);
    [[nodiscard]] static bool GroupMuted(AudioGroup group);
    static void SetListener(Vec3 position, Vec3 forward = Vec3::Forward());
    [[nodiscard]] static Vec3 ListenerPosition();

    // Holds every voice while the app is in the background, then lets them go on.
    static void PauseOutput(bool paused);

    // Releases finished voices; call it once a frame (the game's audio service does, after the
    // update). Play releases them too every few hundred voices, so a world that never calls it
    // still keeps the table small.
    static void Update();

    // A frame is on the screen (Frame::Step says so at the next step): the output's clips decode
    // from now on, never before the first frame.
    static void FramePresented();
    // The output holds every clip found so far, none left to decode.
    [[nodiscard]] static bool ClipsReady();

    // --- clips by name --------------------------------------------------------------------------
    // Folders searched, in order, for "<name>.wav".
    static void SetClipFolders(std::vector<std::string> folders);
    [[nodiscard]] static const std::vector<std::string>& ClipFolders();
    // Loaded on first use and kept (the header; the output takes the samples when it keeps its own
    // copy); null (one log line per name) when no folder has it.
    static std::shared_ptr<const AudioClip> FindClip(const std::string& name);
    static void AddClip(std::shared_ptr<const AudioClip> clip);
    static void ClearClips();

    // Everything back to its start: recorder output, unit gains, no clips, no folders.
    static void Reset();
};

}  // namespace engine
